// SPDX-License-Identifier: MIT
#include "tests/support/amount.h"
#include "tests/support/temporarydir.h"
#include "tests/support/testmain.h"
#include "tests/tools/secretfiles.h"
#include "tools/nuv-apps-config/commands/program.h"

#include <QSet>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

/// No secret of a configuration leaves the program, whatever is mistyped around it. The commands are
/// called in this process, for thousands of files. NUV_SECRET_FILES=100000 tries that many of them,
/// NUV_SECRET_SEED=7 tries others.
class tst_Secrets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void oneMistakeDoesNotShowASecret_data();
    void oneMistakeDoesNotShowASecret();
    void aPrivateKeyInTheFileIsNotShown_data();
    void aPrivateKeyInTheFileIsNotShown();
    void noMistakesShowASecret();
    void noEncodingShowsASecret_data();
    void noEncodingShowsASecret();
    void whatIsNoSecretIsShown_data();
    void whatIsNoSecretIsShown();

private:
    QByteArray everyOutput(const QByteArray &bytes);
    QByteArray someOutput(const QByteArray &bytes, int number);
    QByteArray outputOf(const QByteArray &bytes, const std::vector<const char *> &called);

    TemporaryDir m_folder;
};

namespace {

const int Window = 5; ///< so many characters of a secret in an output are too many

QStringList words(const char *call)
{
    return (QLatin1String("nuv-apps-config ") + QLatin1String(call)).split(QLatin1Char(' '));
}

// Between them they print all that is made of a file: each finding with its hint, remarks and excerpt,
// each value, each key.
const char *const calls[] = {
    "check test.json",
    "show --format json --file test.json",
    "keys --file test.json",
};

// Others print the same in other forms, or a part of it. What may be shown is not asked for: "get" of the
// value itself, --reveal, and what fmt writes.
const char *const furtherCalls[] = {
    "check --color always test.json",
    "check --format json test.json",
    "check --format sarif test.json",
    "check --format github test.json",
    "check --diff test.json",
    "check --fix test.json",
    "show --file test.json",
    "show tv radio --file test.json",
    "list --file test.json",
    "list --format json --file test.json",
    "keys --format json --file test.json",
    "get tv Tag --file test.json",
    "get tv CertPath --file test.json",
    "get tv Wrong --file test.json",
    "diff test.json other.json",
    "diff --format json other.json test.json",
    "fmt --write test.json",
    "fmt --sort --write test.json",
    "__complete show --file test.json p",
    "__complete get test.json tv U",
};

// JSON and GitHub's commands write some characters in other ways.
QByteArray withoutEscapes(QByteArray output)
{
    output.replace("\\\"", "\"").replace("\\/", "/").replace("\\\\", "\\");
    return output.replace("%25", "%").replace("%3A", ":").replace("%2C", ",");
}

QByteArray withoutEscapesOfJson(QByteArray bytes)
{
    bytes.replace("\\u0071", "q").replace("\\u0040", "@");
    return bytes.replace("\\\"", "\"").replace("\\/", "/").replace("\\\\", "\\");
}

// The pieces that must not be shown, of all ways to write the secret.
QSet<QByteArray> piecesOf(const QByteArray &secret)
{
    QSet<QByteArray> pieces;
    QByteArray raw = secret;
    raw.replace("\\u0040", "\n").replace("\\u0071", "\n"); // so are other characters shown, too
    for (const QByteArray &form :
         { raw, withoutEscapesOfJson(secret), QString::fromLatin1(raw).toUtf8() }) {
        for (int i = 0; i + Window <= form.size(); ++i)
            pieces.insert(form.mid(i, Window).toLower());
    }
    return pieces;
}

// The first two bytes of the pieces: a rare beginning spares most of the look-ups.
std::vector<bool> beginningsOf(const QSet<QByteArray> &pieces)
{
    std::vector<bool> beginnings(0x10000, false);
    for (const QByteArray &piece : pieces)
        beginnings[size_t(uchar(piece.at(0)) << 8 | uchar(piece.at(1)))] = true;
    return beginnings;
}

// Empty when there is none.
QByteArray pieceIn(const QByteArray &output, const QSet<QByteArray> &pieces)
{
    const std::vector<bool> beginnings = beginningsOf(pieces);
    for (const QByteArray &form : { output.toLower(), withoutEscapes(output).toLower() }) {
        for (int i = 0; i + Window <= form.size(); ++i) {
            if (!beginnings[size_t(uchar(form.at(i)) << 8 | uchar(form.at(i + 1)))])
                continue;
            if (pieces.contains(QByteArray::fromRawData(form.constData() + i, Window)))
                return form.mid(qMax(0, i - 100), 200);
        }
    }
    return QByteArray();
}

/// Leads the standard output and the standard error into one file for as long as it lives.
class Capture
{
public:
    explicit Capture(const QString &path)
        : m_file(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC, 0600))
    {
        for (int i = 0; i < 2; ++i) {
            std::fflush(i == 0 ? stdout : stderr);
            m_saved[i] = ::dup(i + 1);
            ::dup2(m_file, i + 1);
        }
    }
    ~Capture()
    {
        for (int i = 0; i < 2; ++i) {
            std::fflush(i == 0 ? stdout : stderr);
            ::dup2(m_saved[i], i + 1);
            ::close(m_saved[i]);
        }
        ::close(m_file);
    }

private:
    Q_DISABLE_COPY(Capture)

    int m_file;
    int m_saved[2];
};

std::vector<const char *> everyCall()
{
    std::vector<const char *> called(std::begin(calls), std::end(calls));
    called.insert(called.end(), std::begin(furtherCalls), std::end(furtherCalls));
    return called;
}

// Prints the value itself.
bool isGet(const char *call)
{
    return QByteArray(call).startsWith("get ");
}

void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

void tst_Secrets::initTestCase()
{
    QVERIFY(QDir::setCurrent(m_folder.path()));
    m_folder.write(QLatin1String("other.json"), "{ \"Global\": { \"Version\": 1 } }");
}

QByteArray tst_Secrets::outputOf(const QByteArray &bytes, const std::vector<const char *> &called)
{
    const QString path = m_folder.filePath(QLatin1String("output"));
    m_folder.write(QLatin1String("test.json"), bytes);
    {
        const Capture capture(path);
        const QtMessageHandler handler = qInstallMessageHandler(dropMessage); // as main() does
        for (const char *call : called) {
            Output output;
            output.write(QLatin1Char('\n') + QLatin1String(call) + QLatin1Char('\n'));
            Program::run(words(call), output);
        }
        qInstallMessageHandler(handler);
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray tst_Secrets::everyOutput(const QByteArray &bytes)
{
    return outputOf(bytes, everyCall());
}

// The further calls take turns.
QByteArray tst_Secrets::someOutput(const QByteArray &bytes, int number)
{
    std::vector<const char *> called(std::begin(calls), std::end(calls));
    called.push_back(furtherCalls[size_t(number) % (sizeof furtherCalls / sizeof *furtherCalls)]);
    return outputOf(bytes, called);
}

void tst_Secrets::oneMistakeDoesNotShowASecret_data()
{
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<QByteArray>("secret");
    const QByteArray phrase = "S3cret!";
    const QByteArray proxy = "pw7xKq";
    QTest::newRow("no path") << QByteArray("\"PassPhrase\": \"S3cret!\", \"Path\": null") << phrase;
    QTest::newRow("single quotes") << QByteArray("\"PassPhrase\": 'S3cret!'") << phrase;
    QTest::newRow("no quotes") << QByteArray("\"PassPhrase\": S3cret!") << phrase;
    QTest::newRow("no closing quote") << QByteArray("\"PassPhrase\": \"S3cret!") << phrase;
    QTest::newRow("no opening quote") << QByteArray("\"PassPhrase\": S3cret!\"") << phrase;
    QTest::newRow("no colon") << QByteArray("\"PassPhrase\" \"S3cret!\"") << phrase;
    QTest::newRow("no quotes around the key") << QByteArray("PassPhrase: \"S3cret!\"") << phrase;
    QTest::newRow("an equals sign") << QByteArray("\"PassPhrase\" = \"S3cret!\"") << phrase;
    QTest::newRow("a letter too few in its key")
        << QByteArray("\"PassPhrse\": \"S3cret!\"") << phrase;
    QTest::newRow("a key in lower case") << QByteArray("\"passphrase\": \"S3cret!\"") << phrase;
    QTest::newRow("an escape in its key")
        << QByteArray("\"Pass\\u0050hrase\": \"S3cret!\"") << phrase;
    QTest::newRow("a key that is there twice")
        << QByteArray("\"PassPhrase\": \"S3cret!\", \"PassPhrase\": \"S3cret!2\"") << phrase;
    QTest::newRow("a word after the next line")
        << QByteArray("\"PassPhrase\":\n   \"S3cret!\" x") << phrase;
    QTest::newRow("an array") << QByteArray("\"PassPhrase\": [ \"S3cret!\", ]") << phrase;
    QTest::newRow("smart quotes") << QByteArray("\"PassPhrase\": \xe2\x80\x9cS3cret!\xe2\x80\x9d")
                                  << phrase;
    QTest::newRow("a bad escape") << QByteArray("\"PassPhrase\": \"\\S3cret!\"") << phrase;
    QTest::newRow("a mistake before it")
        << QByteArray("\"Path\": 'x', \"PassPhrase\": \"S3cret!\"") << phrase;
    QTest::newRow("an address with a password")
        << QByteArray("\"x\": 1 }, \"Url\": \"http://me:pw7xKq@tv.example/\", \"C\": {") << proxy;
    QTest::newRow("a proxy with a password, twice")
        << QByteArray("\"x\": 1 }, \"HttpProxy\": \"me:pw7xKq@proxy:80\", \"HttpProxy\": {")
        << proxy;
    QTest::newRow("a comma for the colon") << QByteArray("\"PassPhrase\", \"S3cret!\"") << phrase;
    QTest::newRow("a semicolon for the colon")
        << QByteArray("\"PassPhrase\"; \"S3cret!\"") << phrase;
    QTest::newRow("two values") << QByteArray("\"PassPhrase\": \"a\" \"S3cret!\"") << phrase;
    QTest::newRow("quotes twice") << QByteArray("\"PassPhrase\": \"\"S3cret!\"\"") << phrase;
    QTest::newRow("a quote within") << QByteArray("\"PassPhrase\": \"S3c\"ret!\"") << phrase;
    QTest::newRow("a late quote within") << QByteArray("\"PassPhrase\": \"S\"3cret!\"") << phrase;
    QTest::newRow("no quotes between") << QByteArray("\"PassPhrase: S3cret!\"") << phrase;
    QTest::newRow("a key that holds it all")
        << QByteArray("\"PassPhrase: S3cret!\": true") << phrase;
    QTest::newRow("an unknown key next to it")
        << QByteArray("\"PassPhrase\": \"\", \"S3cret!\": 1") << phrase;
    QTest::newRow("no key") << QByteArray("\"PassPhrase\": null, \"S3cret!\"") << phrase;
    QTest::newRow("a digit and letters that are missing in its key")
        << QByteArray("\"pa0ss rase\": \"S3cret!\"") << phrase;
    QTest::newRow("slashes in the key of the certificate") << QByteArray(
        "\"Tag\": \"b\" }, \"Certificate//: { \"Path\": \"b.pem\", \"_comment\": \"S3cret!\"")
                                                           << phrase;
    QTest::newRow("a comma in a proxy's member")
        << QByteArray("\"x\": 1 }, \"HttpProxy\", \"usr:pw7xKq@h:1\", \"C\": {") << proxy;
    QTest::newRow("a letter in front of a proxy")
        << QByteArray("\"x\": 1 }, X\"HttpProxy\": \"usr:pw7xKq@h:1\", \"C\": {") << proxy;
    QTest::newRow("a quote in a proxy's password")
        << QByteArray("\"x\": 1 }, \"HttpProxy\": \"usr:\"pw7xKq@h:1\", \"C\": {") << proxy;
    const auto url = [](const QByteArray &address) {
        return "\"x\": 1 }, \"Url\": \"" + address + "\", \"C\": {";
    };
    QTest::newRow("an address in two strings")
        << url("https://mepw7xKq Yu\", \"@tv.example:8443/") << proxy;
    QTest::newRow("an address that another follows")
        << url("https://me:pw7xKq Yu\", \"@tv.example:8443/") << proxy;
    QTest::newRow("a question mark after the @") << url("http://me:pw7xKq@?tv.example/") << proxy;
    QTest::newRow("a number sign after the @") << url("http://me:pw7xKq@#tv.example/") << proxy;
    QTest::newRow("a number sign in a password without its @")
        << url("http://me:7x#pw7xKqtv.example/") << proxy;
    QTest::newRow("a slash in a password without its @")
        << url("http://me:7x/pw7xKqtv.example/") << proxy;
    QTest::newRow("a control character for the colon")
        << url("ftp://me.\001ok/pw7xKq@tv.example/") << proxy;
    QTest::newRow("a colon at the wrong place")
        << url("http://meVok/pw7xKq:wq/im@tv.example/") << proxy;
    QTest::newRow("slashes in the scheme") << url("h//ttp://me:pw7xKq0040tv.example/") << proxy;
    QTest::newRow("a blank in the scheme") << url("ht tp://me:pw7xKq@tv.example/") << proxy;
    QTest::newRow("quotes and a colon in an address as a key")
        << QByteArray("\"x\": 1 }, \"http://me:7301\": \"pw7xKq@tv.example/\", \"C\": {") << proxy;
    QTest::newRow("quotes and a colon in a proxy in an array")
        << QByteArray("\"x\": 1 }, \"HttpProxy\": [ \"usrpw7xKq\": \"q@h:1\" ], \"C\": {") << proxy;
    QTest::newRow("a missing quote before a remark")
        << QByteArray("\"PrivateKey\":\"b.key\t,/* S3cret!\", \" */ \"PassPhrase\": \"a\"")
        << phrase;
    QTest::newRow("a line break in an unknown key, and a missing quote")
        << QByteArray("\"PrivateKey\"b.key\",\"Kz}vq\nS3cret!\": \"a\"") << phrase;
    QTest::newRow("a brace in a key")
        << QByteArray("\"P}ath\": \"b.pem\",\n#  \"S3cret!\": \"a\"") << phrase;
    QTest::newRow("a digit after the key of the certificate")
        << QByteArray("\"Tag\": \"b\" }, \"Certificate 1\": { \"PassPhrase\"; \"S3cret!\"")
        << phrase;
    QTest::newRow("an escape that takes letters of a key")
        << QByteArray("\"x\": true // \\u00assword: S3cret!,") << phrase;
    QTest::newRow("an escape that takes letters of a secret")
        << QByteArray("\"x\": true // password: \\uret!!") << QByteArray("uret!!");
    QTest::newRow("a digit and no quote in the key of the certificate")
        << QByteArray("\"Tag\": \"b\" }, \"Cetificate0: x \"_comment\": \"S3cret!\"") << phrase;
    QTest::newRow("a slash in the key of the certificate")
        << QByteArray("\"Tag\": \"b\" }, \"Certific/ate{ \"S3cret!\": \"a\"") << phrase;
    QTest::newRow("an @ in a password whose own is broken")
        << url("http://me:Vz%40K@pw7xKq%2F\\-u0040tv.example/") << proxy;
    QTest::newRow("an @ before the colon of a password without its own")
        << url("http//@e:pw7xKq Yutv.example/") << proxy;
    QTest::newRow("a point for the colon in a proxy") << QByteArray(
        "\"x\": 1 }, \"HttpProxy\": \"http://usr.Vok/pw7xKq@proxy.example:3128\", \"C\": {")
                                                      << proxy;
    QTest::newRow("a remark in two strings")
        << QByteArray("\"x\": 1 }, \"_comment\": \" pass phrase is 73019465\": \"028\", \"C\": {")
        << QByteArray("73019465");
    QTest::newRow("one slash and a word before the user of a proxy") << QByteArray(
        "\"x\": 1 }, \"HttpProxy\": \"http:/x/usr:pw7xKqproxy.example:3128\", \"C\": {")
                                                                     << proxy;
    QTest::newRow("slashes for the @ of a proxy")
        << QByteArray("\"x\": 1 }, \"HttpProxy\": [ \"usr:Vok/pw7xKq//h:1\" ], \"C\": {") << proxy;
    QTest::newRow("no @ in a proxy")
        << QByteArray("\"x\": 1 }, \"HttpProxy\": \"usr:pw7xKqh:1\", \"C\": {") << proxy;
    QTest::newRow("an escaped @") << QByteArray(
        "\"x\": 1 }, \"HttpProxy\": \"usr:pw7xKq\\u0040h:1\", \"C\": {")
                                  << proxy;
    QTest::newRow("a quote and a comma in an address, and no comma before the certificate")
        << QByteArray(
               "\"x\": 1 },\n\"Url\": \"http://me:Jx\", \"@pw7xKq@tv.example/Certificate\": {")
        << proxy;
    QTest::newRow("a quote and a comma in a proxy without a port")
        << QByteArray("\"x\": 1 },\n\"HttpProxy\": \"upw7xKq\", \"8x@proxy\",\n\"C\": {") << proxy;
    QTest::newRow("a quote and a comma in an address without its @") << QByteArray(
        "\"x\": 1 },\n\"Url\": \"http://me:wxq:Vj\", \":pw7xKq\\4tv.example/\",\n\"C\": {")
                                                                     << proxy;
    QTest::newRow("an escaped colon")
        << QByteArray("\"x\": 1 }, \"Urll\": \"http://usr\\u003apw7xKq@h\", \"C\": {") << proxy;
}

void tst_Secrets::oneMistakeDoesNotShowASecret()
{
    QFETCH(QByteArray, member);
    QFETCH(QByteArray, secret);
    static int number = 0; // of the file on several lines, for which the further calls take turns
    for (const char between : { ' ', '\n' }) {
        const QByteArray bytes =
            QByteArray("{ \"Global\": { \"Version\": 1 }, \"Applications\": [ { "
                       "\"Tag\": \"tv\",#\"Certificate\": { \"Path\": "
                       "\"tv.pem\",#%#} } ] }\n")
                .replace('#', QByteArray(1, between))
                .replace('%', member);
        const QByteArray output = between == ' ' ? everyOutput(bytes) : someOutput(bytes, number++);
        const QByteArray found = pieceIn(output, piecesOf(secret));
        QVERIFY2(found.isEmpty(), bytes + "\n----\n" + found);
    }
}

void tst_Secrets::aPrivateKeyInTheFileIsNotShown_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<QByteArray>("quote");
    for (const char *key : { "PrivateKey", "Path", "PrivateKye", "_comment", "Url", "UserAgent" }) {
        const auto row = [key](const char *name, const char *separator, const char *quote) {
            QTest::addRow("%s, %s", name, key)
                << QByteArray(key) << QByteArray(separator) << QByteArray(quote);
        };
        row("escaped", "\\n", "\"");
        row("as it is", "\n", "\"");
        row("without ends of lines", "", "\"");
        row("without its quotes", "\n", "");
    }
}

// It was put where its path belongs.
void tst_Secrets::aPrivateKeyInTheFileIsNotShown()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, separator);
    QFETCH(QByteArray, quote);
    const QByteArrayList body { "MIGHAgEAMBMGByqGSM49AgEG", "CCqGSM49AwEHBG0wawIBAQQg",
                                "x7Qk+Zr/Vw==" };
    const QByteArray pem = "-----BEGIN PRIVATE KEY-----" + separator + body.join(separator)
        + separator + "-----END PRIVATE KEY-----" + separator;
    const QByteArray member = '"' + key + "\": " + quote + pem + quote;
    const QByteArray inside = key.startsWith('U') ? member : "\"Certificate\": { " + member + " }";
    std::vector<const char *> called = everyCall();
    called.erase(std::remove_if(called.begin(), called.end(), isGet), called.end());
    const QByteArray output = outputOf("{ \"Global\": { \"Version\": 1 }, \"Applications\": [ { "
                                       "\"Tag\": \"tv\", "
                                           + inside + " } ] }",
                                       called);
    for (const QByteArray &part : body)
        QVERIFY2(!output.contains(part), output.constData());
}

void tst_Secrets::noMistakesShowASecret()
{
    const int files = Amount::tried("NUV_SECRET_FILES", 2000);
    const unsigned seed = unsigned(Amount::given("NUV_SECRET_SEED", 1));
    SecretFiles generator(seed);
    int shown = 0;
    for (int i = 0; i < files; ++i) {
        const SecretFile file = generator.next();
        const QByteArray found = pieceIn(someOutput(file.bytes, i), piecesOf(file.secret));
        if (found.isEmpty())
            continue;
        if (++shown <= 20)
            qWarning("file %d, %s %s:\n%s\n---- is shown:\n%s", i, file.name.constData(),
                     file.secret.constData(), file.bytes.constData(), found.constData());
    }
    QVERIFY2(
        shown == 0,
        qPrintable(QString::fromLatin1("%1 of %2 files show their secret").arg(shown).arg(files)));
}

namespace {

// What is left of the bytes where only letters and digits are read, as a person does who sees "S?3?c?r?e?t".
QByteArray readByPeople(const QByteArray &bytes)
{
    QByteArray result;
    for (const char byte : bytes.toLower()) {
        if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9'))
            result += byte;
    }
    return result;
}

} // namespace

void tst_Secrets::noEncodingShowsASecret_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("place");
    QTest::addColumn<QByteArray>("mark");
    QTest::newRow("UTF-16, low bytes first") << 2 << 0 << QByteArray("\xff\xfe");
    QTest::newRow("UTF-16, low bytes first, without a mark") << 2 << 0 << QByteArray();
    QTest::newRow("UTF-16, high bytes first") << 2 << 1 << QByteArray("\xfe\xff");
    QTest::newRow("UTF-16, high bytes first, without a mark") << 2 << 1 << QByteArray();
    QTest::newRow("UTF-32, low bytes first") << 4 << 0 << QByteArray("\xff\xfe\0\0", 4);
    QTest::newRow("UTF-32, high bytes first") << 4 << 3 << QByteArray("\0\0\xfe\xff", 4);
}

// Of each file, one byte of a character holds it and the others are 0.
void tst_Secrets::noEncodingShowsASecret()
{
    QFETCH(int, size);
    QFETCH(int, place);
    QFETCH(QByteArray, mark);
    SecretFiles generator(unsigned(Amount::given("NUV_SECRET_SEED", 1)));
    for (int i = 0; i < Amount::tried("NUV_SECRET_FILES", 20); ++i) {
        const SecretFile file = generator.next();
        QByteArray bytes = mark;
        for (const char byte : file.bytes) {
            QByteArray character(size, '\0');
            character[place] = byte;
            bytes += character;
        }
        const QByteArray secret = readByPeople(withoutEscapesOfJson(file.secret));
        const QByteArray output = readByPeople(someOutput(bytes, i));
        for (int j = 0; j + Window <= secret.size(); ++j)
            QVERIFY2(!output.contains(secret.mid(j, Window)), file.bytes + "\n----\n" + output);
    }
}

void tst_Secrets::whatIsNoSecretIsShown_data()
{
    QTest::addColumn<QByteArray>("certificate");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("a misspelt key of a secret")
        << QByteArray("\"Passphrase\": \"x\"")
        << QByteArray("Certificate does not know the key \"Passphrase\"");
    QTest::newRow("the same in the excerpt")
        << QByteArray("\"Passphrase\": \"x\"") << QByteArray("{ \"Passphrase\": ******** }");
    QTest::newRow("a misspelt key of a path")
        << QByteArray("\"Pth\": \"a.pem\"") << QByteArray("{ \"Pth\": ******** }");
    QTest::newRow("a path") << QByteArray("\"Path\": \"none.pem\", \"PassPhrase\": \"x\"")
                            << QByteArray("{ \"Path\": \"none.pem\", \"PassPhrase\": ******** }");
    QTest::newRow("the path of a file that is not there")
        << QByteArray("\"Path\": \"none.pem\"") << QByteArray("/none.pem [certificate-missing]");
    QTest::newRow("a path in a line with a mistake")
        << QByteArray("\"Path\": \"none.pem\", \"PassPhrase\": \"x\",")
        << QByteArray("{ \"Path\": \"none.pem\", \"PassPhrase\": ********, }");
    QTest::newRow("the program's words in a remark")
        << QByteArray("\"_comment\": \"\\\"PassPhrase\\\" is not read without \\\"Path\\\"\", "
                      "\"PassPhrase\": \"x\"")
        << QByteArray("\"PassPhrase\" is not read without \"Path\" [needs-certificate]");
}

void tst_Secrets::whatIsNoSecretIsShown()
{
    QFETCH(QByteArray, certificate);
    QFETCH(QByteArray, shown);
    const QByteArray output =
        everyOutput("{ \"Global\": { \"Version\": 1 }, \"Applications\": [ { \"Tag\": \"tv\",\n"
                    "\"Certificate\": { "
                    + certificate + " } } ] }\n");
    QVERIFY2(output.contains(shown), output);
}

// QtTest ends a function after five minutes. It reads the limit before it calls the test.
static const bool isTimeEnough = qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")
    || qputenv("QTEST_FUNCTION_TIMEOUT",
               QByteArray::number(300000 + 100 * qint64(Amount::given("NUV_SECRET_FILES", 0))));

NUV_TEST_MAIN(tst_Secrets)

#include "tst_secrets.moc"
