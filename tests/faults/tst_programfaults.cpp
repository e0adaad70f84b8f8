// SPDX-License-Identifier: MIT
#include "tests/faults/childprocess.h"
#include "tests/faults/opening.h"
#include "tests/faults/systemcalls.h"
#include "tests/support/amount.h"
#include "tests/support/filecontents.h"
#include "tests/support/temporarydir.h"
#include "tests/support/testmain.h"
#include "tests/support/toolkitdifferences.h"
#include "tools/nuv-apps-config/commands/program.h"
#ifndef NUV_SANITIZED // a sanitizer brings its own malloc()
#include "tests/faults/allocations.h"
#endif

#include <QSet>

#include <new>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char broken[] =
    "{\n"
    "    \"Global\": { \"Version\": 1, \"RemoteInspectorPort\": 9222, },\n"
    "    \"Applications\": [\n"
    "        { 'Tag': \"tv\", \"url\": \"http://tv.example/\", \"Scale\": 1.5 },\n"
    "        { \"Tag\": \"menu\", \"Url\": \"http://me:secret@tv.example/\", \"WindowOpacity\": "
    "255 }\n"
    "    ]\n"
    "}\n";
const char crooked[] = "{ \"Global\": { \"Version\": 1,\n \"RemoteInspectorPort\": 9222 },\n"
                       "\"Applications\": [ { \"Tag\": \"tv\", \"Url\": \"http://tv.example/\" },\n"
                       "{ \"Tag\": \"menu\", \"Url\": \"http://me:secret@tv.example/\" } ] }";

const int NoMemory = 20; // std::bad_alloc
const int NotReached = 21; // no allocation failed

/// What a process and its parent both see.
struct Shared {
    int calls;
    char suffered[16];
    bool isInToolkit; ///< where it bears no exception
};

Shared *shared = nullptr;

void beginOpening(const QString &)
{
    shared->isInToolkit = true;
}

void endOpening()
{
    shared->isInToolkit = false;
}

} // namespace

// Instead of the destructor of QRegExp, which keeps what it has compiled in a list. Qt 6 has none.
extern "C" __attribute__((weak)) void __real__ZN7QRegExpD1Ev(void *expression);
extern "C" void __wrap__ZN7QRegExpD1Ev(void *expression)
{
    shared->isInToolkit = true;
    __real__ZN7QRegExpD1Ev(expression);
    shared->isInToolkit = false;
}

namespace {

void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

int runProgram(const QByteArray &call)
{
    Output output;
    return Program::run(
        (QLatin1String("nuv-apps-config ") + QLatin1String(call)).split(QLatin1Char(' ')), output);
}

void redirect(const QString &file, int descriptor)
{
    ::dup2(::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
           descriptor);
}

} // namespace

/// Faults from outside while nuv-apps-config works: calls of the system that fail, come short or are the
/// last ones, and allocations that fail. No file is lost, and nothing else is taken for success.
class tst_ProgramFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void eachCallOfTheSystemMayGoWrong_data();
    void eachCallOfTheSystemMayGoWrong();
#ifndef NUV_SANITIZED
    void eachAllocationMayFail_data();
    void eachAllocationMayFail();
#endif

private:
    int run(const std::function<int()> &work) const;
    int callsOf(const QByteArray &call) const;
    int statusWith(SystemCalls::Fault fault, int n, const QByteArray &call) const;
    void checkFault(SystemCalls::Fault fault, int n, const QByteArray &call);
#ifndef NUV_SANITIZED
    int statusWithout(long n, Allocations::Duration duration, const QByteArray &call) const;
    long allocationsOf(const QByteArray &call) const;
    void checkAllocation(long n, Allocations::Duration duration, const QByteArray &call);
#endif
    bool hasLeftovers() const;

    QByteArray said(const char *where) const
    {
        return fileContents(m_said.filePath(QLatin1String(where)));
    }

    TemporaryDir m_folder;
    TemporaryDir m_said;
    QSet<QByteArray> m_suffered; ///< the names of the calls that went wrong
    int m_status = 0; ///< of a call without faults
    QByteArray m_output;
    QByteArray m_after; ///< what it makes of the file
    long m_allocations = 0;
};

void tst_ProgramFaults::initTestCase()
{
    QVERIFY(QDir::setCurrent(m_folder.path()));
    qunsetenv("NUV_APPS_CONFIG_FILE");
    void *const memory =
        ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    QVERIFY(memory != MAP_FAILED);
    shared = static_cast<Shared *>(memory);
    Opening::before = beginOpening;
    Opening::behind = endOpening;
    qInstallMessageHandler(dropMessage); // as main() does
}

void tst_ProgramFaults::init()
{
    m_folder.write(QLatin1String("broken.json"), broken);
    m_folder.write(QLatin1String("crooked.json"), crooked);
    QCOMPARE(::chmod("broken.json", 0640), 0);
    QCOMPARE(::chmod("crooked.json", 0640), 0);
}

int tst_ProgramFaults::run(const std::function<int()> &work) const
{
    *shared = Shared {};
    return ChildProcess([&] {
               redirect(m_said.filePath(QLatin1String("output")), STDOUT_FILENO);
               redirect(m_said.filePath(QLatin1String("errors")), STDERR_FILENO);
               return work();
           })
        .wait();
}

bool tst_ProgramFaults::hasLeftovers() const
{
    return !QDir()
                .entryList(QStringList(QLatin1String("*.json.*")), QDir::Files | QDir::Hidden)
                .isEmpty();
}

int tst_ProgramFaults::statusWith(SystemCalls::Fault fault, int n, const QByteArray &call) const
{
    const QByteArray folder = QFile::encodeName(QDir::currentPath());
    return run([&] {
        SystemCalls::plan(fault, n, folder.constData());
        const int status = runProgram(call);
        shared->calls = SystemCalls::count();
        qstrncpy(shared->suffered, SystemCalls::suffered(), sizeof shared->suffered);
        return status;
    });
}

void tst_ProgramFaults::eachCallOfTheSystemMayGoWrong_data()
{
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<QByteArray>("file");
    for (const char *call : { "fmt --write crooked.json", "fmt --sort --write crooked.json",
                              "check --fix broken.json", "check --fix --format json broken.json" })
        QTest::newRow(call) << QByteArray(call) << QByteArray(call).split(' ').last();
}

void tst_ProgramFaults::checkFault(SystemCalls::Fault fault, int n, const QByteArray &call)
{
    const QByteArray file = call.split(' ').last();
    init();
    const QByteArray before = fileContents(QString::fromLatin1(file));
    const int status = statusWith(fault, n, call);
    const QByteArray after = fileContents(QString::fromLatin1(file));
    const QByteArray place =
        QByteArray::number(n) + ' ' + QByteArray(shared->suffered) + ": " + said("errors");
    if (fault == SystemCalls::Kill || fault == SystemCalls::KillInside) {
        QVERIFY2(status == -SIGKILL, place.constData());
        QVERIFY2(after == before || after == m_after, place.constData());
        for (const QString &name : QDir().entryList(QStringList(QLatin1String("*.json.*"))))
            QFile::remove(name);
        return;
    }
    // An error of reading or writing may be gone at the next attempt, and the mode is set twice.
    const QByteArray suffered = shared->suffered;
    m_suffered.insert(suffered);
    const bool isHarmless =
        suffered != "fsync" && suffered != "rename" && status == m_status && after == m_after;
    const bool isRefused = fault == SystemCalls::Fail && !isHarmless;
    QVERIFY2(status == (isRefused ? int(Trouble) : m_status), place.constData());
    QVERIFY2(after == (isRefused ? before : m_after), place.constData());
    QVERIFY2(isRefused ? (said("errors") + said("output")).contains("Input/output error")
                       : said("errors").isEmpty(),
             place.constData());
    QVERIFY2(!hasLeftovers(), place.constData());
    struct stat found;
    QCOMPARE(::stat(file.constData(), &found), 0);
    QCOMPARE(int(found.st_mode & 07777), 0640);
}

void tst_ProgramFaults::eachCallOfTheSystemMayGoWrong()
{
    QFETCH(QByteArray, call);
    QFETCH(QByteArray, file);
    m_suffered.clear();
    m_status = statusWith(SystemCalls::None, 0, call);
    m_after = fileContents(QString::fromLatin1(file));
    const int calls = shared->calls;
    QVERIFY2(m_status < int(Trouble) && calls >= 5, QByteArray::number(calls).constData());
    for (const SystemCalls::Fault fault :
         { SystemCalls::Kill, SystemCalls::KillInside, SystemCalls::Fail, SystemCalls::Interrupt,
           SystemCalls::Shorten }) {
        for (int n = 1; n <= calls; ++n) {
            checkFault(fault, n, call);
            if (QTest::currentTestFailed())
                return;
        }
    }
    for (const char *needed : { "read", "write", "fsync", "rename" }) // and nothing is left out
        QVERIFY2(m_suffered.contains(needed), needed);
}

#ifndef NUV_SANITIZED

int tst_ProgramFaults::statusWithout(long n, Allocations::Duration duration,
                                     const QByteArray &call) const
{
    return run([&] {
        Allocations::failAt(n, duration);
        int status = NoMemory;
        try {
            status = runProgram(call);
        } catch (const std::bad_alloc &) {
        }
        return Allocations::succeed() ? status : NotReached;
    });
}

// By halves: what is tried is a tenth of a second altogether.
long tst_ProgramFaults::allocationsOf(const QByteArray &call) const
{
    long reached = 1;
    long beyond = 1L << 22;
    while (beyond - reached > 1) {
        const long middle = reached + (beyond - reached) / 2;
        (statusWithout(middle, Allocations::Once, call) == NotReached ? beyond : reached) = middle;
    }
    return reached;
}

void tst_ProgramFaults::eachAllocationMayFail_data()
{
    QTest::addColumn<QByteArray>("call");
    for (const char *call :
         { "check crooked.json", "check broken.json", "check --format sarif broken.json",
           "check --fix broken.json", "check --diff broken.json", "fmt crooked.json",
           "fmt --write crooked.json", "show --file crooked.json",
           "show --format json -f broken.json", "keys crooked.json" })
        QTest::newRow(call) << QByteArray(call);
}

// Without memory the toolkit ends the process in the constructor of its settings, and in the destructor
// of a regular expression; Qt 6 in other places as well.
void tst_ProgramFaults::checkAllocation(long n, Allocations::Duration duration,
                                        const QByteArray &call)
{
    const QByteArray file = call.split(' ').last();
    init();
    const QByteArray before = fileContents(QString::fromLatin1(file));
    const int status = statusWithout(n, duration, call);
    const QByteArray after = fileContents(QString::fromLatin1(file));
    const QByteArray output = said("output");
    if (status == NotReached && n > m_allocations * 9 / 10)
        return; // their number is not the same each time
    const QByteArray place = QByteArray::number(int(n)) + ": " + QByteArray::number(status) + '\n'
        + said("errors") + output;
    QVERIFY2(after == before || after == m_after, place.constData());
    if (status < 0 && (shared->isInToolkit || ToolkitDifferences::endsWithoutMemory()))
        return;
    QVERIFY2(status == m_status || status == int(Trouble) || status == NoMemory, place.constData());
    QVERIFY2(status == m_status ? output == m_output : m_output.startsWith(output),
             place.constData());
    QVERIFY2(status != m_status || after == m_after, place.constData());
    QVERIFY2(!hasLeftovers(), place.constData());
}

void tst_ProgramFaults::eachAllocationMayFail()
{
    QFETCH(QByteArray, call);
    m_status = statusWithout(1L << 40, Allocations::Once, call);
    QCOMPARE(m_status, NotReached);
    m_output = said("output");
    m_after = fileContents(QString::fromLatin1(call.split(' ').last()));
    init();
    m_status = run([&] { return runProgram(call); });
    init();
    m_allocations = allocationsOf(call);
    const long tried = Amount::given("NUV_ALLOCATIONS", 30);
    qDebug("%s: %ld allocations", call.constData(), m_allocations);
    for (long i = 0; i < qMin(m_allocations, tried); ++i) {
        for (const Allocations::Duration duration :
             { Allocations::Once, Allocations::FromThenOn }) {
            checkAllocation(1 + i * m_allocations / qMin(m_allocations, tried), duration, call);
            if (QTest::currentTestFailed())
                return;
        }
    }
}

#endif

NUV_TEST_MAIN(tst_ProgramFaults)

#include "tst_programfaults.moc"
