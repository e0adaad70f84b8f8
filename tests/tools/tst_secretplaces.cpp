// SPDX-License-Identifier: MIT
#include "tests/support/amount.h"
#include "tests/support/testmain.h"
#include "tests/tools/secretfiles.h"

#include "json/jsonlexer.h"
#include "tools/nuv-apps-config/reading/documentreader.h"
#include "tools/nuv-apps-config/secrets/decodedtext.h"
#include "tools/nuv-apps-config/secrets/secretnames.h"
#include "tools/nuv-apps-config/secrets/secrets.h"

#include <random>

/// Which bytes of a file are secret, and what is left of a sentence about them. In the rows an apostrophe
/// is a double quote, and *** is what is hidden.
class tst_SecretPlaces : public QObject
{
    Q_OBJECT

private slots:
    void escapesAreReadAsTheLibraryReadsThem();
    void brokenEscapesAreText_data();
    void brokenEscapesAreText();
    void namesAreFoundWithTheirMistakes();
    void keysAreKnown_data();
    void keysAreKnown();
    void rangesAreInOrderAndAnswerForEachByte();
    void linesHideWhatMayBeASecret_data();
    void linesHideWhatMayBeASecret();
    void aLongLineHidesItsSecretWhereverItIsCut();
    void membersHideTheirSecrets_data();
    void membersHideTheirSecrets();
    void aLongTextHidesItsSecretWhereverItIsCut();
    void aLongTextHidesItsPrivateKeys();
    void sentencesHideWhatTheyRepeat_data();
    void sentencesHideWhatTheyRepeat();
    void valuesAreHiddenByTheirPath_data();
    void valuesAreHiddenByTheirPath();
};

namespace {

QByteArray quoted(const char *text)
{
    return QByteArray(text).replace('\'', '"');
}

// The file with three stars for each range.
QByteArray hidden(const QByteArray &bytes, const Secrets &secrets)
{
    QByteArray result;
    int at = 0;
    for (const Range &range : secrets.ranges().all()) {
        result += bytes.mid(at, range.begin - at) + "***";
        at = range.end;
    }
    return result + bytes.mid(at);
}

Document documentOf(const QByteArray &bytes)
{
    Document document;
    Findings findings;
    readDocument(SourceText(QLatin1String("test.json"), bytes), document, findings);
    return document;
}

} // namespace

// Each character of the text is what the library makes of the bytes between its offset and the next one.
void tst_SecretPlaces::escapesAreReadAsTheLibraryReadsThem()
{
    const char *const pieces[] = { "a",       "u",       "\xe4",    "\x01",    "/",       "\\n",
                                   "\\b",     "\\f",     "\\r",     "\\t",     "\\\"",    "\\/",
                                   "\\q",     "\\\\",    "\\u00",   "\\u41",   "\\u0041", "\\u20aC",
                                   "\\uz1x2", "\\u+1-2", "\\u 1 a", "\\u0x1z", "\\u" };
    std::mt19937 random(1);
    int compared = 0;
    for (int i = Amount::tried("NUV_SECRET_TEXTS", 5000); i > 0; --i) {
        QByteArray bytes = "\"";
        for (auto j = random() % 6; j > 0; --j)
            bytes += pieces[random() % std::size(pieces)];
        bytes += '"';
        JsonLexer lexer(bytes);
        if (lexer.nextToken() != T_STRING || lexer.pos() != bytes.size())
            continue;
        ++compared;
        const DecodedText decoded(bytes, 1, bytes.size() - 1);
        QCOMPARE(decoded.text(), lexer.value().toString());
        for (int at = 0; at <= decoded.text().size(); ++at)
            QCOMPARE(DecodedText(bytes, 1, decoded.offset(at)).text(), decoded.text().left(at));
        QCOMPARE(decoded.offset(decoded.text().size()), bytes.size() - 1);
    }
    QVERIFY(compared > 0);
}

void tst_SecretPlaces::brokenEscapesAreText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("a backslash at the end") << QByteArray("ab\\") << "ab\\";
    QTest::newRow("three digits at the end") << QByteArray("\\u123") << "u123";
    QTest::newRow("four at the end") << QByteArray("a\\u0041") << "aA";
    QTest::newRow("a NUL after the backslash")
        << QByteArray("\\\0a", 3) << QString(QChar(0)) + QLatin1Char('a');
}

void tst_SecretPlaces::brokenEscapesAreText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(DecodedText(bytes, 0, bytes.size()).text(), text);
}

namespace {

struct Name {
    const char *letters;
    int mistakes;
};

// Where the first of the names ends, found the slow way.
int endOfFirst(const std::vector<Name> &names, const QByteArray &text)
{
    QByteArray letters;
    for (int end = 1; end <= text.size(); ++end) {
        const char lower = char(text.at(end - 1) | 0x20);
        if (lower < 'a' || lower > 'z')
            continue;
        letters += lower;
        for (const Name &name : names) {
            if (SecretFiles::mistakesIn(letters, name.letters) <= name.mistakes)
                return end;
        }
    }
    return -1;
}

} // namespace

void tst_SecretPlaces::namesAreFoundWithTheirMistakes()
{
    const std::vector<Name> secrets = { { "passphrase", 2 }, { "password", 1 }, { "passcode", 1 },
                                        { "passp", 0 },      { "passw", 0 },    { "phrase", 0 } };
    const std::vector<Name> certificates = { { "certificate", 3 } };
    const char insertions[] = "aAepPrsSzZ09 -_@[`{\xe4";
    std::mt19937 random(1);
    for (int i = Amount::tried("NUV_SECRET_NAMES", 5000); i > 0; --i) {
        const std::vector<Name> &names = random() % 4 == 0 ? certificates : secrets;
        QByteArray text = QByteArray("ab").left(int(random() % 3));
        text += names[random() % names.size()].letters;
        for (auto j = random() % 6; j > 0 && !text.isEmpty(); --j) {
            const int at = int(random() % unsigned(text.size()));
            const char other = insertions[random() % (sizeof insertions - 1)];
            text.replace(at, int(random() % 2), QByteArray(int(random() % 2), other));
        }
        const QString key = QString::fromLatin1(text);
        QCOMPARE(SecretNames::endOfSecretName(key), endOfFirst(secrets, text));
        QCOMPARE(SecretNames::isSecret(key), endOfFirst(secrets, text) >= 0);
        QCOMPARE(SecretNames::endOfCertificateName(key), endOfFirst(certificates, text));
        QCOMPARE(SecretNames::isCertificate(key), endOfFirst(certificates, text) >= 0);
    }
}

void tst_SecretPlaces::keysAreKnown_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("kinds");
    const auto row = [](const char *key, const char *kinds) {
        QTest::newRow(*key ? key : "(none)")
            << QString(QLatin1String(key)) << QString(QLatin1String(kinds));
    };
    row("", "");
    row("true", "known");
    row("false", "known");
    row("null", "known");
    row("_comment", "known");
    row("$schema", "known");
    row("True", "");
    row("Tag", "known");
    row("HttpProxy", "known proxy");
    row("httpproxy", "proxy");
    row("Http Proxy", "proxy");
    row("HtpProx", "proxy");
    row("HtpProyx", "proxy");
    row("HtpProyxx", "");
    row("HttpProx1", "proxy");
    row("PassPhrase", "known meant");
    row("CertPassPhrase", "known meant");
    row("pass phrase", "meant");
    row("passphr", "");
    row("passphra", "meant");
    row("Path", "known meant");
    row("Pth", "meant");
    row("Pt", "");
    row("PrivateKey", "known meant");
    row("private-key", "meant");
    row("PrivatKy", "meant");
    row("PrivtKy", "");
    row("CertPath", "known meant");
    row("CertPth", "meant");
    row("CrtPth", "");
    row("CertPrivateKey", "known meant");
    row("CrtPrivatKey", "meant");
    row("CertPassPhras", "meant");
    row("CrtPasPhrse", "");
    row("Certificate", "known meant");
    row("Certificat", "meant");
    row("Certifict", "meant");
    row("Certifct", "meant");
    row("Crtifct", "");
    row("Password", "meant");
    row("Passcode", "meant");
    row("Passw", "meant");
    row("phrase", "meant");
    row("P_a-t h", "meant");
    row("Pa1t2h", "meant");
    row("Pa1t2h3", "");
}

void tst_SecretPlaces::keysAreKnown()
{
    QFETCH(QString, key);
    QStringList found;
    if (SecretNames::isKnown(key))
        found << QLatin1String("known");
    if (SecretNames::isMeant(key))
        found << QLatin1String("meant");
    if (SecretNames::isProxy(key))
        found << QLatin1String("proxy");
    QTEST(found.join(QLatin1Char(' ')), "kinds");
}

void tst_SecretPlaces::rangesAreInOrderAndAnswerForEachByte()
{
    SecretFiles files(1);
    for (int i = Amount::tried("NUV_SECRET_RANGES", 100); i > 0; --i) {
        const QByteArray bytes = files.next().bytes;
        const Secrets secrets(bytes, documentOf(bytes), true);
        std::vector<bool> isSecret(size_t(bytes.size()) + 1, false);
        int before = -1;
        for (const Range &range : secrets.ranges().all()) {
            QVERIFY(before < range.begin && range.begin < range.end && range.end <= bytes.size());
            std::fill(isSecret.begin() + range.begin, isSecret.begin() + range.end, true);
            before = range.end;
        }
        for (int at = 0; at <= bytes.size(); ++at) {
            const Range *const range = secrets.ranges().at(at);
            QCOMPARE(range != nullptr, bool(isSecret[size_t(at)]));
            QVERIFY(!range || (range->begin <= at && at < range->end));
            for (const int length : { 0, 1, 2, 9 }) {
                const int end = qMin(at + qMax(1, length), bytes.size());
                const auto first = isSecret.begin() + at;
                const bool touches = at < end
                    && std::find(first, isSecret.begin() + end, true) != isSecret.begin() + end;
                QCOMPARE(secrets.areIn(at, length), touches);
            }
        }
    }
}

void tst_SecretPlaces::linesHideWhatMayBeASecret_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("left");
    const auto row = [](const char *name, const char *bytes, const char *left) {
        QTest::newRow(name) << quoted(bytes) << quoted(left);
    };
    row("a value", "'PassPhrase': 'ab'", "'PassPhrase': ***");
    row("known members around it", "'Path': 'a.pem', 'PassPhrase': 'ab', 'PrivateKey': 'a.key'",
        "'Path': 'a.pem', 'PassPhrase': ***, 'PrivateKey': 'a.key'");
    row("a number and keywords around it",
        "'Scale': 2, 'UseWebGL': true, 'PassPhrase': 'ab', 'Tag': null",
        "'Scale': 2, 'UseWebGL': true, 'PassPhrase': ***, 'Tag': null");
    row("a value that is no number", "'Scale': 2x, 'PassPhrase': 'ab'",
        "'Scale': ***, 'PassPhrase': ***");
    row("two marks or one that are no word", "'PassPhrase': -- 'ab' ! 'ab'",
        "'PassPhrase': -- *** ! ***");
    row("three marks", "'PassPhrase': ---", "'PassPhrase': ***");
    row("a letter and a mark", "'PassPhrase': x- y -0", "'PassPhrase': *** *** ***");
    row("a misspelt key", "'PassPhrse': 'ab', 'Pth': 'a.pem', 'Adress': 'x'",
        "'PassPhrse': ***, 'Pth': ***, ***: ***");
    row("a misspelt key before an equals sign", "'PassPhrse' = 'ab'", "'PassPhrse' = ***");
    row("a misspelt key that nothing follows", "'PassPhrase': 'ab', 'PassPhrse'",
        "'PassPhrase': ***, ***");
    row("a misspelt key before a comma", "'PassPhrse', 'ab'", "***, ***");
    row("a misspelt key with a sign", "'Pass@Phrase': 'ab'", "***: ***");
    row("tabs and a carriage return", "'PassPhrase':\t'ab',\t'Tag':\t'tv'\r\n",
        "'PassPhrase':\t***,\t'Tag':\t'tv'\r\n");
    row("an unknown key", "'Xyz': 1, 'PassPhrase': 'ab'", "***: ***, 'PassPhrase': ***");
    row("a comment key", "'_comment': 'it is ab', 'PassPhrase': 'ab'",
        "'_comment': ***, 'PassPhrase': ***");
    row("a value that names a secret", "'Tag': 'password', 'PassPhrase': 'ab'",
        "'Tag': ***, 'PassPhrase': ***");
    row("a value with a sign", "'Tag': 'me@home', 'PassPhrase': 'ab'",
        "'Tag': ***, 'PassPhrase': ***");
    row("an address with a port", "'Url': 'http://tv:80/', 'PassPhrase': 'ab'",
        "'Url': ***, 'PassPhrase': ***");
    row("an address without a port", "'Url': 'http://tv/', 'PassPhrase': 'ab'",
        "'Url': 'http://tv/', 'PassPhrase': ***");
    row("an address and a sign", "'Url': 'http://tv/', 'PassPhrase': 'a@b'",
        "'Url': ***, 'PassPhrase': ***");
    row("an address of one slash and a sign", "'Url': 'http:/tv/', 'PassPhrase': 'a@b'",
        "'Url': ***, 'PassPhrase': ***");
    row("a path and a sign", "'Url': '/tv:80/', 'PassPhrase': 'a@b'",
        "'Url': '/tv:80/', 'PassPhrase': ***");
    row("a proxy", "'HttpProxy': 'tv:80', 'PassPhrase': 'ab'",
        "'HttpProxy': ***, 'PassPhrase': ***");
    row("a value with a brace", "'Url': 'a}', 'PassPhrase': 'ab'", "'Url': ***, 'PassPhrase': ***");
    row("a value with the begin of a remark", "'Url': 'a/*b', 'PassPhrase': 'ab'",
        "'Url': ***, 'PassPhrase': ***");
    row("a value with a slash", "'Url': 'a/b', 'PassPhrase': 'ab'",
        "'Url': 'a/b', 'PassPhrase': ***");
    row("a value with a comma", "'Url': 'a,b', 'PassPhrase': 'ab'",
        "'Url': ***, 'PassPhrase': ***");
    row("a value with an opening bracket", "'Url': 'a[b', 'PassPhrase': 'ab'",
        "'Url': ***, 'PassPhrase': ***");
    row("a value with a closing bracket", "'Url': 'a]b', 'PassPhrase': 'ab'",
        "'Url': ***, 'PassPhrase': ***");
    row("a value with an opening brace", "'Url': 'a{b', 'PassPhrase': 'ab'",
        "'Url': ***, 'PassPhrase': ***");
    row("a number as a string", "'Scale': '2', 'PassPhrase': 'ab'",
        "'Scale': '2', 'PassPhrase': ***");
    row("a keyword as a value that is no key's", "'Tag': 'tv' true, 'PassPhrase': 'ab'",
        "'Tag': *** true, 'PassPhrase': ***");
    row("a member without a comma", "'Tag': 'tv' 'PassPhrase': 'ab'",
        "'Tag': 'tv' 'PassPhrase': ***");
    row("a member without a comma before an unknown one", "'Tag': 'tv' 'Xyz', 'PassPhrase': 'ab'",
        "'Tag': *** ***, 'PassPhrase': ***");
    row("a member before a brace", "'PassPhrase': 'ab', 'Tag': 'tv'}",
        "'PassPhrase': ***, 'Tag': 'tv'}");
    row("a member before a bracket", "'PassPhrase': 'ab', 'Tag': 'tv']",
        "'PassPhrase': ***, 'Tag': 'tv']");
    row("a member before an opening brace", "'PassPhrase': 'ab', 'Tag': 'tv'{",
        "'PassPhrase': ***, 'Tag': ***{");
    row("a member before a colon",
        "'PassPhrase': 'ab', 'Tag': 'tv':", "'PassPhrase': ***, 'Tag': ***:");
    row("a member at the end", "'PassPhrase': 'ab', 'Tag': 'tv'", "'PassPhrase': ***, 'Tag': 'tv'");
    row("a key at the end", "'PassPhrase': 'ab', 'Tag':", "'PassPhrase': ***, 'Tag':");
    row("a member with a comma for its colon", "'PassPhrase': 'ab', 'Tag', 'tv'",
        "'PassPhrase': ***, 'Tag', ***");
    row("a key without quotes", "'PassPhrase': 'ab', Tag: 'tv'", "'PassPhrase': ***, Tag: ***");
    row("an open string", "'PassPhrase': 'ab, 'Tag': 'tv", "'PassPhrase': ***Tag***");
    row("an open string at the end", "'Tag': 'tv', 'PassPhrase': 'ab",
        "'Tag': 'tv', 'PassPhrase': ***");
    row("an escaped quote", "'PassPhrase': 'a\\'b', 'Tag': 'tv'", "'PassPhrase': ***, 'Tag': 'tv'");
    row("a backslash before the quote", "'PassPhrase': 'a\\\\', 'Tag': 'tv'",
        "'PassPhrase': ***, 'Tag': 'tv'");
    row("the next line too", "'PassPhrase':\n'ab'\n'cd'", "'PassPhrase':\n***\n'cd'");
    row("the next line that is not blank", "'PassPhrase':\n\n \t\r\n'ab'\n'cd'",
        "'PassPhrase':\n\n \t\r\n***\n'cd'");
    row("an array of lines", "'PassPhrase': [\n'ab',\n'cd'\n],\n'ef'\n'gh'",
        "'PassPhrase': [\n***,\n***\n],\n'ef'\n'gh'");
    row("arrays in arrays", "'PassPhrase': [ [\n'ab',\n'cd'\n],\n'ef'\n],\n'gh'\n'ij'",
        "'PassPhrase': [ [\n***,\n***\n],\n***\n],\n'gh'\n'ij'");
    row("an object of lines", "'PassPhrase': {\n'ab',\n'cd'\n},\n'ef'\n'gh'",
        "'PassPhrase': {\n***,\n***\n},\n'ef'\n'gh'");
    row("an array that ended before", "[\n'xy',\n'PassPhrase':\n'ab'\n'cd'\n]\n'ef'",
        "[\n'xy',\n'PassPhrase':\n***\n'cd'\n]\n'ef'");
    row("an open string of lines", "'PassPhrase': 'ab\ncd\nef'\ngh\nij",
        "'PassPhrase': ***\n***\n***\ngh\nij");
    row("a key without its quote", "'PassPhrase\n'ab'\n'cd'\nef", "'PassPhrase\n***\n'cd'\nef");
    row("a sound line in between", "'PassPhrase': 'ab\n'Tag': 'tv'\n'cd': 'ef'",
        "'PassPhrase': ***\n'Tag': 'tv'\n'cd': 'ef'");
    row("a line break in the key", "'Pass\nPhrase': 'ab'\n'cd'", "'Pass\n***\n***");
    row("a line break after the name", "'PassPhra\nse': 'ab'\n'cd'", "***\n***\n'cd'");
    row("a line break far in the key", "x'CertPassPhra\nse': 'ab'\n'cd'", "***\n***\n'cd'");
    row("a blank line in the key", "'Pass\n\nPhrase': 'ab'\n'cd'", "'Pass\n\n***\n***");
    row("no line break in the key", "'Pass', 'x' 'y'\n'Phras': 'ab'\n'cd'",
        "'Pass', 'x' 'y'\n'Phras': 'ab'\n'cd'");
    row("an escape in the key", "'Pass\\u0050hrase': 'ab'", "'Pass\\u0050hrase': ***");
    row("escapes for letters of the key", "'P\\u0061\\u0073\\u0073\\u0050\\u0068rase': 'ab'",
        "'P\\u0061\\u0073\\u0073\\u0050\\u0068rase': ***");
    row("an escape that takes letters of the key", "pass\\ucode 'ab'", "*** ***");
    row("an escape that takes letters of a proxy's password", "'HttpProxy' 'me:\\ncode'",
        "'HttpProxy' ***");
    row("a proxy without a colon and a password of a letter", "'HttpProxy' 'me:p'",
        "'HttpProxy' ***");
    row("a comment before", "// ab cd\n'PassPhrase': 'ef'", "// *** ***\n'PassPhrase': ***");
    row("a comment of a number sign before", "# ab cd\n'PassPhrase': 'ef'",
        "# *** ***\n'PassPhrase': ***");
    row("a comment of a star before", "/* ab\n * cd\n'PassPhrase': 'ef'",
        "/* ***\n * ***\n'PassPhrase': ***");
    row("a comment of a page before", "<!-- ab\n'PassPhrase': 'ef'", "*** ***\n'PassPhrase': ***");
    row("two comments before", "# ab\n// cd\n'PassPhrase': 'ef'",
        "# ***\n// ***\n'PassPhrase': ***");
    row("a comment and a line before", "# ab\n'Scale': 1,\n'PassPhrase': 'ef'",
        "# ab\n'Scale': 1,\n'PassPhrase': ***");
    row("a comment before the comment", "# ab\n# pass phrase: cd\n# ef\n# gh\n'Scale': 1",
        "# ***\n# *** phrase: ***\n# ***\n# gh\n'Scale': 1");
    row("no comment before", "ab cd\n'PassPhrase': 'ef'", "ab cd\n'PassPhrase': ***");
    row("a slash before", "/ ab\n'PassPhrase': 'ef'", "/ ab\n'PassPhrase': ***");
    row("a certificate", "'Certificate': { 'ab': 'cd' }, 'Tag': 'tv'\n'ef': 'gh'",
        "'Certificate': { ***: *** }, 'Tag': 'tv'\n'ef': 'gh'");
    row("a certificate of lines", "'Certificate': {\n'ab': 'cd'\n},\n'Tag': 'tv'\n'ef': 'gh'",
        "'Certificate': {\n***: ***\n},\n'Tag': 'tv'\n'ef': 'gh'");
    row("a certificate and a sound line after it", "'Certificate': {\n'Path': 'cd'\n},\n'ef': 'gh'",
        "'Certificate': {\n'Path': 'cd'\n},\n'ef': 'gh'");
    row("a mistake in a certificate", "'Certificate': {\n'Path' 'cd'\n},\n'ef': 'gh'\n'ij': 'kl'",
        "'Certificate': {\n'Path' ***\n},\n***: ***\n***: ***");
    row("a brace in a certificate",
        "'Certificate': {\n'ab': { 'cd': 1 },\n'ef': 2\n},\n'gh': 'ij'\n'kl': 1",
        "'Certificate': {\n***: { ***: *** },\n***: ***\n},\n'gh': 'ij'\n'kl': 1");
    row("a brace too many in a certificate",
        "'Certificate': {\n},\n'ab': 'cd'\n},\n'ef': 'gh'\n'ij': 1",
        "'Certificate': {\n},\n***: ***\n},\n'ef': 'gh'\n'ij': 1");
    row("two braces too many in a certificate",
        "'Certificate': {\n}}\n'ab': 'cd'\n},\n'ef': 'gh'\n'ij': 1",
        "'Certificate': {\n}}\n'ab': 'cd'\n},\n'ef': 'gh'\n'ij': 1");
    row("a certificate without its brace",
        "'Certificate': \n'ab': 'cd'\n},\n'ef': 'gh'\n},\n'ij': 1\n'kl': 1",
        "'Certificate': \n***: ***\n},\n***: ***\n},\n'ij': 1\n'kl': 1");
    row("a brace in a string of a certificate",
        "'Certificate': {\n'ab': '}',\n'ef': 2\n},\n'gh': 'ij'\n'kl': 1",
        "'Certificate': {\n***: ***,\n***: ***\n},\n'gh': 'ij'\n'kl': 1");
    row("an opening brace in a string of a certificate",
        "'Certificate': {\n'ab': '{',\n'ef': 2\n},\n'gh': 'ij'\n},\n'kl': 1\n'mn': 1",
        "'Certificate': {\n***: ***,\n***: ***\n},\n***: ***\n},\n'kl': 1\n'mn': 1");
    row("a brace before a certificate", "}, 'Certificate': {\n'ab': 'cd'\n},\n'ef': 'gh'\n'ij': 1",
        "}, 'Certificate': {\n***: ***\n},\n'ef': 'gh'\n'ij': 1");
    row("a certificate in a certificate",
        "'Certificate': {\n'Certificate': { 'ab': 1 },\n'cd': 1\n},\n'ef': 1\n'gh': 1",
        "'Certificate': {\n'Certificate': { ***: *** },\n***: ***\n},\n'ef': 1\n'gh': 1");
    row("a second certificate",
        "'Certificate': { 'ab': 'cd' },\n'ef': 'gh',\n'Certificate': {\n'ij': 'kl'\n},\n'mn': "
        "'op'\n'qr': 1",
        "'Certificate': { ***: *** },\n'ef': 'gh',\n'Certificate': {\n***: ***\n},\n'mn': "
        "'op'\n'qr': 1");
    row("the file of a certificate", "'Path': 'certificate.pem', 'x': 'y'\n'ab': 'cd'",
        "'Path': 'certificate.pem', 'x': 'y'\n'ab': 'cd'");
    row("the file of a certificate in a folder", "'Path': 'certificate/a.pem'\n'ab': 'cd'",
        "'Path': 'certificate/a.pem'\n'ab': 'cd'");
    row("a slash in the certificate's key",
        "'Certific/ate': {\n'ab': 'cd'\n},\n'ef': 'gh'\n'ij': 1",
        "'Certific/ate': {\n***: ***\n},\n'ef': 'gh'\n'ij': 1");
    row("a line break in the certificate's key",
        "'Certifi\ncate': {\n'ab': 'cd'\n},\n'ef': 'gh'\n'ij': 1",
        "'Certifi\n***\n***: ***\n},\n'ef': 'gh'\n'ij': 1");
    row("a line break after the certificate's key",
        "'Certificate\n': {\n'ab': 'cd'\n},\n'ef': 'gh'\n'ij': 1",
        "'Certificate\n***\n***: ***\n},\n'ef': 'gh'\n'ij': 1");
    row("blanks after the bare key of a certificate",
        "Certificate          \n{\n'ab': 'cd'\n},\n'ef': 'gh'\n'ij': 1",
        "Certificate          \n{\n***: ***\n},\n'ef': 'gh'\n'ij': 1");
    row("letters after the certificate's key",
        "'Certificates': {\n'ab': 'cd'\n},\n'ef': 'gh'\n'ij': 1",
        "'Certificates': {\n***: ***\n},\n'ef': 'gh'\n'ij': 1");
    row("a digit after the certificate's key",
        "'Certificate 1': {\n'ab': 'cd'\n},\n'ef': 'gh'\n'ij': 1",
        "'Certificate 1': {\n***: ***\n},\n'ef': 'gh'\n'ij': 1");
    row("a word after the certificate's key", "# a certificate of ours, {\n'ab': 'cd'\n'ef': 'gh'",
        "# a certificate of ours, {\n'ab': 'cd'\n'ef': 'gh'");
    row("a certificate in a comment", "# a certificate\n'ab': 'cd'\n'ef': 'gh'",
        "# *** ***\n***: ***\n***: ***");
    row("no line with a secret", "'ab': 'cd', 'Tag': 'tv'\nx y z",
        "'ab': 'cd', 'Tag': 'tv'\nx y z");
    row("an address", "'Url': 'http://me:pw@tv/'", "'Url': 'http://me:***@tv/'");
    row("an address in an unknown key", "'Xyz': 'http://me:pw@tv/'", "'Xyz': 'http://me:***@tv/'");
    row("a proxy with a password", "'HttpProxy': 'me:pw@tv'", "'HttpProxy': 'me:***@tv'");
    row("a proxy with a user", "'HttpProxy': 'me@tv'", "'HttpProxy': '***@tv'");
    row("an address with a user", "'Url': 'http://me@tv/'", "'Url': 'http://***@tv/'");
    row("a sign in a known value", "'Tag': 'me@tv'", "'Tag': 'me@tv'");
    row("a sign in an unknown value", "'Xyz': 'me@tv'", "***: ***");
    row("a sign in an element", "'Url': [ 'me@tv' ]", "'Url': [ *** ]");
    row("a sign in a key", "'me@tv': 'ab'", "***: ***");
    row("a sign in a bare word", "'Url': me@tv", "'Url': ***");
    row("an address that is open", "'Url': 'http://me:pw@tv/", "'Url': ***");
    row("an open address without its scheme", "'Url': '//me:pwx", "'Url': '//me:***");
    row("a misspelt proxy that is open", "'HttpPrxy': 'me:pwx", "'HttpPrxy': 'me:***");
    row("an address in two strings", "'Url': 'http://me:p', 'w@tv/'", "'Url': ***, ***");
    row("an address in two words", "'Url': 'http://me:p' 'w@tv/'", "'Url': *** ***");
    row("an address in two words without a sign", "'Url': 'http://me:p' 'wtv/'", "'Url': *** ***");
    row("an address in two strings without a sign", "'Url': 'http://me:p', 'wtv/'",
        "'Url': ***, ***");
    row("an address in an array of strings", "'Url': ['http://me:p', 'wtv/']",
        "'Url': ['http://me:***', 'wtv/']");
    row("a proxy in two strings", "'HttpProxy': 'me:p', 'wtv'", "'HttpProxy': ***, ***");
    row("a proxy in two strings, all digits", "'HttpProxy': 'tv:80', '80'",
        "'HttpProxy': ***, ***");
    row("a proxy without a colon", "'HttpProxy' 'me:pw'", "'HttpProxy' ***");
    row("a proxy without quotes at the begin of a line", "HttpProxy me:pw\nx",
        "HttpProxy ***:***\nx");
    row("a proxy without a colon and a port", "'HttpProxy' 'tv:80'", "'HttpProxy' 'tv:80'");
    row("a proxy without a colon, in a bracket", "'HttpProxy' [{'tv:80' }],",
        "'HttpProxy' [{'tv:80' }],");
    row("two colons", "'HttpProxy':: 'me:pw'", "'HttpProxy':: ***");
    row("a colon after a colon and a value", "'Url': 'http': 'me:pw://x:y'", "'Url': ***: ***");
    row("equal signs", "'Url' = 'http://me:pw/'", "'Url' = ***");
    row("a semicolon", "'Url': 'http://me:pw/'; 'x'", "'Url': ***; ***");
    row("a port", "'Url' = 'http://tv:80/'", "'Url' = 'http://tv:80/'");
    row("a colon before an address", ": 'me@tv'", ": ***");
    row("a sign in one of two members", "'Tag': 'me@tv', 'Scale': 1", "'Tag': 'me@tv', 'Scale': 1");
    row("a sign and a lone string at the end", "'Tag': 'me@tv', 'x'", "'Tag': ***, ***");
    row("a sign and a key that follows", "'Tag': 'me@tv', 'Url': 'x'",
        "'Tag': 'me@tv', 'Url': 'x'");
    row("a sign and strings in an array", "'Url': 'http://me@tv/', 'a': ['b', 'c']",
        "'Url': 'http://***@tv/', 'a': ['b', 'c']");
    row("strings without a key", "'ab', 'cd'", "'ab', 'cd'");
    row("a lone string among members", "'Tag': 'tv', 'http://me:pw/', 'Scale': 1",
        "'Tag': 'tv', ***, 'Scale': 1");
    row("a password in a bare word", "Url http://me:pw/", "Url ***:***:***");
    QTest::newRow("a NUL") << QByteArray("\"Tag\": \"tv\", \"x\0y\"", 18)
                           << QByteArray("\"Tag\": \"tv\", ***");
}

void tst_SecretPlaces::linesHideWhatMayBeASecret()
{
    QFETCH(QByteArray, bytes);
    QTEST(hidden(bytes, Secrets(bytes, Document(), true)), "left");
}

// The secret is near each place where a line of 65,536 bytes, or half of it, ends.
void tst_SecretPlaces::aLongLineHidesItsSecretWhereverItIsCut()
{
    const QByteArray member = "\"PassPhrase\": \"Zq7kVwx9Lm\"";
    const int step = Amount::tried("NUV_SECRET_CUTS", 8);
    for (const char *filler : { "\"x\": 1, ", "xxxxx yyy" }) {
        const QByteArray row = QByteArray(filler).repeated(8000);
        for (int shift = -40; shift < 10; shift += 11 - step) {
            for (int at : { 32768 + shift, 65536 + shift }) {
                const QByteArray bytes = row.left(at) + member + ", " + row.left(65600 - at);
                const QByteArray left = hidden(bytes, Secrets(bytes, Document(), true));
                for (int i = 0; i < 6; ++i)
                    QVERIFY(!left.contains(member.mid(member.size() - 11 + i, 5)));
            }
        }
    }
}

void tst_SecretPlaces::membersHideTheirSecrets_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("left");
    const auto row = [](const char *name, const char *bytes, const char *left) {
        QTest::newRow(name) << quoted(bytes) << quoted(left);
    };
    row("a pass phrase", "{ 'PassPhrase': 'ab', 'Tag': 'tv' }",
        "{ 'PassPhrase': ***, 'Tag': 'tv' }");
    row("a number", "{ 'PassPhrase': 12 }", "{ 'PassPhrase': *** }");
    row("an array", "{ 'PassPhrase': [ 'ab', 1 ], 'Tag': 'tv' }",
        "{ 'PassPhrase': ***, 'Tag': 'tv' }");
    row("an object", "{ 'PassPhrase': { 'ab': 1 }, 'Tag': 'tv' }",
        "{ 'PassPhrase': ***, 'Tag': 'tv' }");
    row("a misspelt key", "{ 'Pass phrse': 'ab' }", "{ 'Pass phrse': *** }");
    row("a key with more than a name", "{ 'the password is ab': 1 }", "{ ***: *** }");
    row("known keys of a certificate",
        "{ 'Certificate': { 'Path': 'a.pem', 'PrivateKey': 'a.key', 'PassPhrase': 'ab' } }",
        "{ 'Certificate': { 'Path': 'a.pem', 'PrivateKey': 'a.key', 'PassPhrase': *** } }");
    row("an unknown key of a certificate", "{ 'Certificate': { 'ab': 'cd', 'Pth': 'a.pem' } }",
        "{ 'Certificate': { ***: ***, 'Pth': *** } }");
    row("a remark in a certificate", "{ 'Certificate': { '_comment': 'ab' } }",
        "{ 'Certificate': { '_comment': *** } }");
    row("an object in a certificate", "{ 'Certificate': { 'Path': { 'ab': 'cd' } }, 'ab': 'cd' }",
        "{ 'Certificate': { 'Path': { ***: *** } }, 'ab': 'cd' }");
    row("an array in a certificate", "{ 'Certificate': { 'Path': [ 'ab', 1, [ 'cd' ] ] } }",
        "{ 'Certificate': { 'Path': [ ***, ***, [ *** ] ] } }");
    row("an array as a certificate", "{ 'Certificate': [ 'ab', null, { 'cd': 'ef' } ] }",
        "{ 'Certificate': [ ***, ***, { ***: *** } ] }");
    row("a string as a certificate", "{ 'Certificate': 'a.pem' }", "{ 'Certificate': 'a.pem' }");
    row("a pass phrase that is missing", "{ 'PassPhrase':", "{ 'PassPhrase':");
    row("a key that is missing in a certificate", "{ 'Certificate': { : 'ab', 1 } }",
        "{ 'Certificate': { : ***, *** } }");
    row("a misspelt certificate", "{ 'Certifcate': { 'ab': 'cd' } }",
        "{ 'Certifcate': { ***: *** } }");
    row("a certificate of an application", "[ { 'Certificate': { 'ab': 'cd' } }, { 'ab': 'cd' } ]",
        "[ { 'Certificate': { ***: *** } }, { 'ab': 'cd' } ]");
    row("an address", "{ 'Url': 'http://me:pw@tv/' }", "{ 'Url': 'http://me:***@tv/' }");
    row("an address of an unknown key", "{ 'Xyz': 'http://me:pw@tv/' }",
        "{ 'Xyz': 'http://me:***@tv/' }");
    row("an address in an array", "[ 'http://me:pw@tv/', 'tv' ]", "[ 'http://me:***@tv/', 'tv' ]");
    row("an escape in an address", "{ 'Url': 'http://me:p\\u0077@t\\u0076/' }",
        "{ 'Url': 'http://me:***@t\\u0076/' }");
    row("a proxy", "{ 'HttpProxy': 'me:pw@tv:80' }", "{ 'HttpProxy': 'me:***@tv:80' }");
    row("a proxy without its sign", "{ 'HttpProxy': 'me:pwtv' }", "{ 'HttpProxy': 'me:***' }");
    row("a misspelt proxy", "{ 'HttpPrxy': 'me:pwtv' }", "{ 'HttpPrxy': 'me:***' }");
    row("no proxy", "{ 'Tag': 'me:pwtv' }", "{ 'Tag': 'me:pwtv' }");
    row("proxies in an array", "{ 'HttpProxy': [ 'me:pwtv', [ 'me:pw' ] ], 'Tag': 'me:pwtv' }",
        "{ 'HttpProxy': [ 'me:***', [ 'me:***' ] ], 'Tag': 'me:pwtv' }");
    row("a proxy in an object", "{ 'HttpProxy': { 'Tag': 'me:pwtv', 'Xyz': 'me:pw' } }",
        "{ 'HttpProxy': { 'Tag': 'me:***', 'Xyz': 'me:***' } }");
    row("an array of text", "[ 'me:pwtv' ]", "[ 'me:pwtv' ]");
    row("a sign in a key", "{ 'a@b': 1 }", "{ ***: 1 }");
    row("an address as a key", "{ 'http://me:pw/': 1 }", "{ 'http://me:***': 1 }");
    row("an address without a password as a key", "{ 'http://tv/': 'me' }",
        "{ 'http://tv/': 'me' }");
    row("an address in a key and its value", "{ 'http://me:p': 'w@tv' }", "{ ***: *** }");
    row("an address in a key and one in its value", "{ 'http://tv': 'http://w@tv' }",
        "{ 'http://tv': 'http://***@tv' }");
    row("an address in a key and a number", "{ 'http://tv': 1 }", "{ 'http://tv': 1 }");
    row("a key without slashes and its value", "{ 'http': 'w@tv' }", "{ 'http': 'w@tv' }");
    row("a known key and a sign", "{ 'Tag': 'w@tv' }", "{ 'Tag': 'w@tv' }");
    row("a member in a value", "{ 'Url': 'x\\', password\\': \\'ab' }", "{ 'Url': *** }");
    row("a colon after a name in a value", "{ 'Url': 'the pass phrase of us: ab' }",
        "{ 'Url': *** }");
    row("an apostrophe after a name in a value", "{ 'Url': 'password`ab' }",
        "{ 'Url': 'password`ab' }");
    row("a name in a value", "{ 'Url': 'http://tv/reset-password' }",
        "{ 'Url': 'http://tv/reset-password' }");
    row("a name in a value and a mark", "{ 'Url': 'password=ab:' }", "{ 'Url': 'password=ab:' }");
    row("a name in a remark", "{ '_comment': 'the password ab' }", "{ '_comment': *** }");
    row("a name in a value of an unknown key", "{ 'Xyz': 'the password ab' }", "{ 'Xyz': *** }");
    row("a name in an element", "[ 'the password ab' ]", "[ *** ]");
    row("an open string", "{ 'Url': 'http://me:pw@tv/ }", "{ 'Url': 'http://me:***@tv/ }");
    row("an address without quotes", "{ 'Url': http://me:pw@tv/ }", "{ 'Url': http://me:***@tv/ }");
    row("a value that is missing", "{ 'Url': , 'Tag': 'tv' }", "{ 'Url': , 'Tag': 'tv' }");
    row("a key of a number", "{ 1: 'tv' }", "{ 1: 'tv' }");
    row("a key with an escape", "{ 'Pass\\u0050hrase': 'ab' }", "{ 'Pass\\u0050hrase': *** }");
    row("a private key and an address",
        "{ 'Url': '-----BEGIN PRIVATE\\u0020KEY-----\\nab\\n-----END PRIVATE KEY----- me:pw@tv' }",
        "{ 'Url': '-----BEGIN PRIVATE\\u0020KEY-----***-----END PRIVATE KEY----- me:***@tv' }");
    row("nothing", "", "");
}

void tst_SecretPlaces::membersHideTheirSecrets()
{
    QFETCH(QByteArray, bytes);
    QTEST(hidden(bytes, Secrets(bytes, documentOf(bytes), false)), "left");
}

// The name of the secret is near each place where a text is cut.
void tst_SecretPlaces::aLongTextHidesItsSecretWhereverItIsCut()
{
    const int step = Amount::tried("NUV_SECRET_CUTS", 8);
    for (int shift = -80; shift < 10; shift += 11 - step) {
        for (int at : { 65536 - 64 + shift, 65536 + shift }) {
            const QByteArray text = QByteArray(at, 'x') + "password is zq" + QByteArray(100, 'x');
            const QByteArray bytes = "{ \"Xyz\": \"" + text + "\" }";
            const QByteArray left = hidden(bytes, Secrets(bytes, documentOf(bytes), false));
            QCOMPARE(left, QByteArray("{ \"Xyz\": *** }"));
        }
    }
}

// No piece of the text but the first knows that it is in a key.
void tst_SecretPlaces::aLongTextHidesItsPrivateKeys()
{
    const QByteArray begin = "-----BEGIN PRIVATE KEY-----";
    const QByteArray end = "-----END PRIVATE KEY-----";
    const QByteArray body = QByteArray("MIIE\\n").repeated(30000);
    const QByteArray key = begin + body + end;
    const QByteArray hiddenKey = begin + "***" + end;
    const QByteArray bytes = "{ \"Url\": \"" + key + "\", \"" + key + "\": [ \"" + key + "\" ] }";
    const QByteArray left =
        "{ \"Url\": \"" + hiddenKey + "\", \"" + hiddenKey + "\": [ \"" + hiddenKey + "\" ] }";
    QCOMPARE(hidden(bytes, Secrets(bytes, documentOf(bytes), false)), left);
}

void tst_SecretPlaces::sentencesHideWhatTheyRepeat_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<bool>("isAboutSecret");
    QTest::addColumn<QString>("left");
    const auto row = [](const char *name, const char *secret, const char *sentence,
                        bool isAboutSecret, const char *left) {
        QTest::newRow(name) << "{ \"PassPhrase\": \"" + quoted(secret) + "\" }"
                            << QString::fromUtf8(quoted(sentence)) << isAboutSecret
                            << QString::fromUtf8(quoted(left));
    };
    row("no secret", "Zq7kVwx9", "the key 'Xyz' is unknown", false, "the key 'Xyz' is unknown");
    row("five characters", "Zq7kVwx9", "it is 'aq7kVw9' here", false, "it is 'a***9' here");
    row("four characters", "Zq7kVwx9", "it is 'aq7kV9' here", false, "it is 'aq7kV9' here");
    row("another case", "Zq7kVwx9", "it is 'ZQ7KVWX9' here", false, "it is '***' here");
    row("the begin and the end", "Zq7kVwx9", "Zq7kV and Vwx9x 7kVwx", false, "*** and Vwx9x ***");
    row("twice", "Zq7kVwx9", "Zq7kVwx9,Zq7kVwx9", false, "***,***");
    row("about the secret", "Zq7kVwx9", "the key 'Xyz' is 'unknown'", true,
        "the key '***'***'***'");
    row("about the secret, a known word", "Zq7kVwx9", "'PassPhrase' is 'ab'", true,
        "'PassPhrase'***'***'");
    row("about the secret, a key that is meant", "Zq7kVwx9", "'PassPhrse' is 'ab'", true,
        "'PassPhrse'***'***'");
    row("about the secret, marks", "Zq7kVwx9", "'{' is '@!' or '1'", true, "'{'***'@!'***'***'");
    row("about the secret, an open quote", "Zq7kVwx9", "it is 'ab", true, "it is 'ab");
    row("about the secret, nothing quoted", "Zq7kVwx9", "ab is Zq7k", true, "ab is Zq7k");
    row("own words", "ab the door is open", "the door is open, said 'the door is' or so: the door",
        false, "the door is open, said '***' or so: the door");
    row("own words about known ones", "ab the door is open", "if 'Tag' the door is 'Url' open",
        false, "if 'Tag' the door is 'Url' open");
    row("words of a user", "ab the door is open", "if 'Tag' the door is 'Xyz' open", false,
        "if 'Tag'***'Xyz' open");
    row("own words with marks", "ab the door; is. open: now, x", "the door; is. open: now, x",
        false, "the door; is. open: now, x");
    row("words with a digit", "ab the d00r is open", "the d00r is open", false, "the ***is open");
    row("words with a capital letter", "ab the Door is open", "the Door is open", false,
        "the ***is open");
    row("a known word", "xPassPhrasex", "'PassPhrase' and PassPhrase", false,
        "'PassPhrase' and ***");
    row("a known word and a secret", "xPassPhrasex", "'PassPhrase' and 'PassPhras'", false,
        "'PassPhrase' and '***'");
    row("an address", "Zq7kVwx9", "see http://me:pw@tv/ now", false, "see http://me:***@tv/ now");
    row("a secret with an escape", "Zq7\\u006bVwx9", "Zq7kVwx9 Zq7\\u006bVwx9", false, "*** ***");
    row("a secret in UTF-8", "Zqa\xc3\xa4x\xc3\xa4", "Zqa\xc3\xa4x\xc3\xa4 Zqa\xc3\xa4x\xc3\xa4",
        false, "*** ***");
    row("a secret of five bytes", "abcde", "it: abcde, 1abcde", false, "it: abcde, 1***");
    row("a secret of four", "abcd", "it: abcd, 1abcd", false, "it: abcd, 1abcd");
    row("an empty secret", "", "it: abcd, 1abcd", false, "it: abcd, 1abcd");
    row("blanks", "a b c d e", "A a b c d e, 'a b c d e' x", false, "A a b c d e, '***' x");
}

void tst_SecretPlaces::sentencesHideWhatTheyRepeat()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, sentence);
    QFETCH(bool, isAboutSecret);
    const Secrets secrets(bytes, documentOf(bytes), false);
    QString left = secrets.sentence(sentence, isAboutSecret ? bytes.indexOf(':') : 0, 4);
    QTEST(left.replace(Secrets::mask(), QLatin1String("***")), "left");
}

void tst_SecretPlaces::valuesAreHiddenByTheirPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("left");
    const auto row = [](const char *path, const QVariant &value, const char *left) {
        QTest::newRow(path) << QString(QLatin1String(path)) << value << QString::fromUtf8(left);
    };
    row("Tag", "tv", "Tag = tv");
    row("PassPhrase", "ab", "PassPhrase = ***");
    row("PassPhrase/1", 7, "PassPhrase/1 = ***");
    row("CertPassPhrase", QVariant(), "CertPassPhrase = ");
    row("Certificate/Path", "a.pem", "Certificate/Path = a.pem");
    row("Certificate/Xyz", "ab", "Certificate/Xyz = ***");
    row("Certificate/_comment", "ab", "Certificate/_comment = ***");
    row("_comment", "ab", "_comment = ab");
    row("a/Certificate/Path/Xyz", 1, "a/Certificate/Path/Xyz = ***");
    row("Xyz/Certificate", "ab", "Xyz/Certificate = ab");
    row("Xyz/Path", "ab", "Xyz/Path = ab");
    row("PassPhrase/Tag", "ab", "PassPhrase/Tag = ***");
    row("Url", "http://me:pw@tv/", "Url = http://me:***@tv/");
    row("HttpProxy", "me:pwtv", "HttpProxy = me:***");
    row("HttpProxy/1", "me:pwtv", "HttpProxy/1 = me:***");
    row("Xyz", "me:pwtv", "Xyz = me:pwtv");
    row("Url/x", "xZq7k/Vwx9", "Url/x = x***");
    row("Url ", "xZq7k/Vwx9", "Url  = x***");
    row("Global/Url", "xZq7k/Vwx9", "Global/Url = xZq7k/Vwx9");
    row("_comment/x", "xZq7k/Vwx9", "_comment/x = x***");
    row("x/_comment", "xZq7k/Vwx9", "x/_comment = x***");
    row("7k/Vwx9/Tag", 1, "***/Tag = 1");
    row("xq7k/Vwx9y", true, "x***y = true");
    row("Vwx9/Zq7k", QVariant(), "Vwx9/Zq7k = ");
    row("Zq7k/Vwx9", QVariant(), "*** = ");
    row("me:pw@tv", 1, "me:***@tv = 1");
    row("me:p/w@tv", 1, "me:***@tv = 1");
    row("Xyz/1", QStringList(QLatin1String("ab")), "Xyz/1 = ab");
}

void tst_SecretPlaces::valuesAreHiddenByTheirPath()
{
    QFETCH(QString, path);
    QFETCH(QVariant, value);
    const QByteArray bytes = "{ \"PassPhrase\": \"Zq7k/Vwx9\" }";
    const Secrets secrets(bytes, documentOf(bytes), false);
    const QVariant left = secrets.value(path, value);
    QCOMPARE(left.userType(), left == value ? value.userType() : int(QMetaType::QString));
    QString shown = secrets.path(path) + QLatin1String(" = ") + left.toString();
    QTEST(shown.replace(Secrets::mask(), QLatin1String("***")), "left");
}

NUV_TEST_MAIN(tst_SecretPlaces)

#include "tst_secretplaces.moc"
