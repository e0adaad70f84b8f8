// SPDX-License-Identifier: MIT
// Runs the commands of nuv-apps-config on files that grow in one direction, for callgrind to count:
//
//   valgrind --tool=callgrind commandgrowth FOLDER DIRECTION
//
// Each direction has files of three sizes, twice as large each time. After each call the counts are
// dumped under "DIRECTION COMMAND SIZE". Without arguments the directions are printed.

#include "tools/nuv-apps-config/commands/program.h"

#include <QFile>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

namespace {

const char Begin[] = "{ \"Global\": { \"Version\": 1 },\n\"Applications\": [\n";
const char End[] = "] }\n";

QByteArray tagged(int number)
{
    return "{ \"Tag\": \"app" + QByteArray::number(number) + "\",";
}

// Ones that differ, as far as they should.
QByteArray repeated(int size, const QByteArray &before, const QByteArray &after)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes += before + QByteArray::number(i) + after;
    return bytes;
}

QByteArray applications(int size)
{
    return Begin
        + repeated(size, "{ \"Tag\": \"app",
                   "\", \"Url\": \"http://tv.example/\", \"Scale\": 1.5,\n\"UseWebGL\": true },\n")
        + tagged(size) + " \"Url\": \"http://tv.example/\" }" + End;
}

QByteArray findings(int size)
{
    return Begin + tagged(0) + repeated(size, "\"Unknown", "\": 1,\n")
        + "\"Url\": \"http://tv.example/\" }" + End;
}

// So many that none is left out: after a hundred the reader stops, after fifty it repairs no more. They are
// all over a file that grows.
QByteArray syntaxErrors(int size)
{
    const int errors = 40;
    QByteArray bytes = Begin;
    for (int i = 0; i < size; ++i) {
        const bool isWrong = i * errors / size != (i + 1) * errors / size;
        bytes += tagged(i) + (isWrong ? " \"Scale\" 1.5," : " \"Scale\": 1.5,")
            + "\n\"Url\": \"http://tv.example/\" },\n";
    }
    return bytes + tagged(size) + "\"Url\": \"http://tv.example/\" }" + End;
}

QByteArray onOneLine(QByteArray bytes)
{
    return bytes.replace('\n', ' ');
}

QByteArray lineOfFindings(int size)
{
    return onOneLine(findings(size));
}

QByteArray lineOfSyntaxErrors(int size)
{
    return onOneLine(syntaxErrors(size));
}

QByteArray lineOfApplications(int size)
{
    return onOneLine(applications(size));
}

QByteArray depth(int size)
{
    return Begin + tagged(0) + "\"Url\": \"http://tv.example/\", \"_comment\": "
        + QByteArray("{\"a\":").repeated(size) + "1" + QByteArray(size, '}') + "}" + End;
}

QByteArray equalKeys(int size)
{
    return Begin + tagged(0) + QByteArray("\"Scale\": 1.5,\n").repeated(size)
        + "\"Url\": \"http://tv.example/\" }" + End;
}

QByteArray equalTags(int size)
{
    return Begin + QByteArray("{ \"Tag\": \"app0\", \"Scale\": 1.5 },\n").repeated(size) + tagged(0)
        + "\"Url\": \"http://tv.example/\" }" + End;
}

QByteArray longString(int size)
{
    return Begin + tagged(0) + "\"Url\": \"http://tv.example/"
        + QByteArray("x\\\"y ").repeated(size) + "\" }" + End;
}

QByteArray secrets(int size)
{
    return Begin
        + repeated(size, "{ \"Tag\": \"app",
                   "\", \"Url\": \"http://me:word@tv.example/\",\n"
                   "\"Certificate\": { \"PassPhrase\": \"geheim\" } },\n")
        + tagged(size) + " \"Url\": \"http://tv.example/\" }" + End;
}

// What one change each mends.
QByteArray repairs(int size)
{
    return Begin
        + repeated(size, "{ \"Tag\": \"app",
                   "\", \"url\": \"http://tv.example/\",\n\"UseWebGL\": \"true\" },\n")
        + tagged(size) + " \"Url\": \"http://tv.example/\" }" + End;
}

struct Direction {
    const char *name;
    int size; ///< the smallest
    QByteArray (*make)(int size);
};

const Direction directions[] = {
    { "applications", 30, applications },
    { "line-of-applications", 30, lineOfApplications },
    { "findings", 80, findings },
    { "line-of-findings", 100, lineOfFindings },
    { "syntax-errors", 50, syntaxErrors },
    { "line-of-syntax-errors", 50, lineOfSyntaxErrors },
    { "depth", 300, depth },
    { "equal-keys", 80, equalKeys },
    { "equal-tags", 50, equalTags },
    { "long-string", 2000, longString },
    { "secrets", 25, secrets },
    { "repairs", 25, repairs },
};

const char *const commands[] = { "check",
                                 "check --format json",
                                 "check --format sarif",
                                 "check --diff",
                                 "show -f",
                                 "show --format json -f",
                                 "list -f",
                                 "get app0 Url -f",
                                 "keys -f",
                                 "diff",
                                 "fmt" };

void write(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("%s cannot be written", qPrintable(name));
}

void call(const QStringList &arguments)
{
    Output output;
    Program::run(QStringList(QLatin1String("nuv-apps-config")) + arguments, output);
}

void count(const char *direction, const char *command, int size, const QStringList &arguments)
{
    CALLGRIND_ZERO_STATS;
    call(arguments);
    const QByteArray name = QByteArray(direction) + '/' + command + '/' + QByteArray::number(size);
    CALLGRIND_DUMP_STATS_AT(name.constData());
}

// The toolkit keeps what it read by the name of a file, so each call has its own.
void grow(const Direction &direction, const QString &folder)
{
    int number = 0;
    for (const char *command : commands) {
        for (const int size : { 1, direction.size, 2 * direction.size, 4 * direction.size }) {
            const QString path =
                folder + QLatin1Char('/') + QString::number(++number) + QLatin1String(".json");
            write(path, direction.make(size));
            QStringList arguments = QString(QLatin1String(command)).split(QLatin1Char(' '));
            arguments.append(path);
            if (qstrcmp(command, "diff") == 0)
                arguments.append(path);
            if (size == 1)
                call(arguments); // what is done once in a process is not counted
            else
                count(direction.name, command, size, arguments);
            QFile::remove(path);
        }
    }
}

void growExplained()
{
    for (const int size : { 1, 500, 1000, 2000 }) {
        const QStringList arguments = { QLatin1String("explain"), QString(size, QLatin1Char('x')) };
        if (size == 1)
            call(arguments);
        else
            count("long-name", "explain", size, arguments);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        for (const Direction &direction : directions)
            std::printf("%s\n", direction.name);
        std::printf("long-name\n");
        return 0;
    }
    ::dup2(::open("/dev/null", O_WRONLY), STDOUT_FILENO);
    ::dup2(STDOUT_FILENO, STDERR_FILENO);
    if (qstrcmp(argv[2], "long-name") == 0)
        growExplained();
    for (const Direction &direction : directions) {
        if (qstrcmp(argv[2], direction.name) == 0)
            grow(direction, QFile::decodeName(argv[1]));
    }
    return 0;
}
