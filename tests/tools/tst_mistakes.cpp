// SPDX-License-Identifier: MIT
#include "tests/support/restrictions.h"
#include "tests/support/temporarydir.h"
#include "tests/support/testmain.h"

#include "json/jsonparser.h"
#include "tests/tools/mistakes.h"
#include "tools/nuv-apps-config/analysis/analysis.h"
#include "tools/nuv-apps-config/findings/rules.h"

#include <QHash>

/// Every mistake that is planted must be found on its line and column, by its own rule, and nothing
/// else with it.
class tst_Mistakes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanFilesGiveNothing();
    void severalMistakesAreFoundTogether();
    void whatIsMissingAtTheEndIsNotReportedTwice();
    void certificatesAreExamined_data();
    void certificatesAreExamined();
    void aKeyOfItsOwnMayBeMeantByAnotherMember();
    void aCertificateThatNobodyMayReadIsFound();
    void ofMoreThanAThousandMistakesTheFirstAreKept();
    void plantedMistakesAreFound_data();
    void plantedMistakesAreFound();
    void whatIsSaidIsWhatTheTableOfReadersHas_data();
    void whatIsSaidIsWhatTheTableOfReadersHas();

private:
    std::unique_ptr<Analysis> analyseHere(const QByteArray &bytes) const
    {
        return analyse(QLatin1String("test"), bytes, m_folder.path());
    }

    TemporaryDir m_folder;
};

namespace {

// Without optimisation a pass takes twenty times as long.
#ifdef NDEBUG
const int Repetitions = 4;
#else
const int Repetitions = 1;
#endif

QByteArray describe(const Analysis &analysis)
{
    QByteArray text;
    for (const Finding &finding : analysis.findings.all()) {
        const Place place = analysis.source.place(finding.offset);
        text += QByteArray::number(place.line) + ':' + QByteArray::number(place.column) + ' '
            + finding.rule + '\n';
    }
    return text;
}

QByteArray contents(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The certificate that the configurations name.
void tst_Mistakes::initTestCase()
{
    const QString samples =
        QLatin1String(SOURCE_FOLDER "/tools/nuv-apps-config/samples/certificates/");
    for (const char *name : { "device.pem", "device.key", "other.key", "encrypted.key",
                              "expired.pem", "nothing.pem" }) {
        const QString target = m_folder.filePath(QLatin1String(name));
        QVERIFY(QFile::copy(samples + QLatin1String(name), target));
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    }
    m_folder.write(QLatin1String("old.key"),
                   "-----BEGIN RSA PRIVATE KEY-----\nProc-Type: 4,ENCRYPTED\n"
                   "DEK-Info: AES-128-CBC,00112233445566778899AABBCCDDEEFF\n\nAAAA\n"
                   "-----END RSA PRIVATE KEY-----\n");
    QVERIFY(QFile::setPermissions(m_folder.filePath(QLatin1String("old.key")), QFile::ReadOwner));
    const char *const pairs[][2] = { { "pair.pem", "device.key" },
                                     { "encryptedpair.pem", "encrypted.key" },
                                     { "otherpair.pem", "other.key" } };
    for (const auto &pair : pairs) {
        m_folder.write(QLatin1String(pair[0]),
                       contents(samples + QLatin1String("device.pem"))
                           + contents(samples + QLatin1String(pair[1])));
        QVERIFY(QFile::setPermissions(m_folder.filePath(QLatin1String(pair[0])),
                                      QFile::ReadOwner | QFile::WriteOwner));
    }
}

void tst_Mistakes::cleanFilesGiveNothing()
{
    for (const QByteArray &bytes : Mistakes::configurations())
        QCOMPARE(describe(*analyseHere(bytes)), QByteArray());
    QVERIFY(Mistakes::configurations().first().count('\n') >= 20);
    QVERIFY(Mistakes::configurations().last().count('\n') >= 1500);
}

void tst_Mistakes::severalMistakesAreFoundTogether()
{
    const QByteArray bytes = "{\n"
                             "    // the device\n"
                             "    \"Global\": { \"Version\": 1, },\n"
                             "    \"Applications\": [\n"
                             "        {\n"
                             "            'Tag': \"tv\",\n"
                             "            \"Url\": \"http://tv.example/,\n"
                             "            \"UseWebGL\": True,\n"
                             "            \"Scale\": 150\n"
                             "            Frameless: true,\n"
                             "            \"Certificate\": {\n"
                             "                \"Path\": \"device.pem\"\n"
                             "            ,\n"
                             "            \"StartMaximized\": true\n"
                             "        },\n"
                             "        { \"Tag\" \"menu\", \"url\": \"x\" }\n"
                             "\n"
                             "}\n";
    QCOMPARE(describe(*analyseHere(bytes)),
             QByteArray("2:5 comment\n"
                        "3:29 trailing-comma\n"
                        "6:13 single-quotes\n"
                        "7:20 unterminated-string\n"
                        "8:25 wrong-keyword\n"
                        "9:22 out-of-range\n"
                        "9:25 missing-comma\n"
                        "10:13 unquoted-key\n"
                        "13:13 missing-closing-brace\n"
                        "16:16 missing-colon\n"
                        "16:25 unknown-key\n"
                        "18:1 missing-closing-bracket\n"));
}

void tst_Mistakes::whatIsMissingAtTheEndIsNotReportedTwice()
{
    QCOMPARE(describe(*analyseHere("{")), QByteArray("1:2 missing-closing-brace\n"));
    // After a comma that waits for an entry that one may be what is missing, but only in its object.
    QCOMPARE(describe(*analyseHere("{ \"a\": 1, }")),
             QByteArray("1:3 unknown-key\n1:9 trailing-comma\n"));
    QCOMPARE(describe(*analyseHere("{ \"a\": 1,, \"b\": 2 }")),
             QByteArray("1:3 unknown-key\n1:10 extra-comma\n1:12 unknown-key\n"));
    QCOMPARE(describe(*analyseHere("{ \"Global\": { \"Version\": 1, } }")),
             QByteArray("1:1 no-applications\n1:27 trailing-comma\n"));
    QCOMPARE(
        describe(*analyseHere("{ \"Global\": { \"Version\": 1 },\n  \"Applications\": [\n    {\n")),
        QByteArray("4:1 cut-off\n"));
}

void tst_Mistakes::certificatesAreExamined_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("passPhrase");
    QTest::addColumn<QByteArray>("found");
    const auto row = [](const char *name, const char *path, const char *key, const char *passPhrase,
                        const char *found) {
        QTest::newRow(name) << QByteArray(path) << QByteArray(key) << QByteArray(passPhrase)
                            << QByteArray(found);
    };
    row("a pair", "device.pem", "device.key", "", "");
    row("a pair with an encrypted key", "device.pem", "encrypted.key", "correct horse", "");
    row("an encrypted key without a pass phrase", "device.pem", "encrypted.key", "",
        "4:15 wrong-pass-phrase\n");
    row("a wrong pass phrase", "device.pem", "encrypted.key", "wrong", "5:15 wrong-pass-phrase\n");
    row("a key that is encrypted in the old way", "device.pem", "old.key", "wrong",
        "5:15 wrong-pass-phrase\n");
    row("the key of another", "device.pem", "other.key", "", "4:15 certificate-mismatch\n");
    row("an expired certificate", "expired.pem", "device.key", "", "3:9 certificate-expired\n");
    row("the two exchanged", "device.key", "device.pem", "",
        "3:9 certificate-invalid\n4:15 certificate-invalid\n");
    row("no certificate", "nothing.pem", "device.key", "", "3:9 certificate-invalid\n");
    row("a missing key", "device.pem", "none.key", "", "4:15 certificate-missing\n");
    // The launcher takes the file of the certificate for the key then.
    row("a pair in one file", "pair.pem", "", "", "");
    row("an encrypted pair in one file", "encryptedpair.pem", "", "correct horse", "");
    row("an encrypted pair without a pass phrase", "encryptedpair.pem", "", "",
        "3:9 wrong-pass-phrase\n");
    row("an encrypted pair with a wrong pass phrase", "encryptedpair.pem", "", "wrong",
        "4:15 wrong-pass-phrase\n");
    row("no key at all", "device.pem", "", "", "3:9 certificate-invalid\n");
    row("the key of another in one file", "otherpair.pem", "", "", "3:9 certificate-mismatch\n");
    row("a file of both that is not there", "none.pem", "", "", "3:9 certificate-missing\n");
    row("a directory", ".", "device.key", "", "3:9 certificate-unreadable\n");
    row("a device", "/dev/null", "device.key", "", "3:9 certificate-unreadable\n");
    row("an empty path", "", "device.key", "", "3:9 certificate-missing\n");
}

void tst_Mistakes::certificatesAreExamined()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, passPhrase);
    QByteArray bytes = "{ \"Global\": { \"Version\": 1 }, \"Applications\": [ { \"Tag\": \"tv\",\n"
                       "\"Url\": \"http://tv.example/\", \"Certificate\": {\n\"Path\": \""
        + path + '"';
    if (!key.isEmpty())
        bytes += ",\n\"PrivateKey\": \"" + key + '"';
    if (!passPhrase.isEmpty())
        bytes += ",\n\"PassPhrase\": \"" + passPhrase + '"';
    QTEST(describe(*analyseHere(bytes + " } } ] }")), "found");
}

namespace {

QByteArray withCertificate(const QByteArray &members)
{
    return "{ \"Global\": { \"Version\": 1 }, \"Applications\": [ { \"Tag\": \"tv\",\n"
           "\"Url\": \"http://tv.example/\", \"Certificate\": {\n"
        + members + " } } ] }";
}

} // namespace

// Where nothing else may name it, the file of the certificate must hold the key.
void tst_Mistakes::aKeyOfItsOwnMayBeMeantByAnotherMember()
{
    const auto found = [this](const QByteArray &members) {
        return describe(*analyseHere(withCertificate("\"Path\": \"device.pem\"" + members)));
    };
    QCOMPARE(found(", \"_comment\": \"x\""), QByteArray("3:9 certificate-invalid\n"));
    QCOMPARE(found(", \"PrivateKey\": null"),
             QByteArray("3:9 certificate-invalid\n3:37 null-value\n"));
    QCOMPARE(found(", \"File\": \"x\", \"Other\": 1"),
             QByteArray("3:23 unknown-key\n3:36 unknown-key\n"));
    QCOMPARE(found(","), QByteArray("3:21 trailing-comma\n"));
}

void tst_Mistakes::aCertificateThatNobodyMayReadIsFound()
{
    const QString locked = m_folder.write(QLatin1String("locked.pem"), "x");
    QVERIFY(QFile::setPermissions(locked, QFile::Permissions()));
    QVERIFY(QFile::setPermissions(
        m_folder.path(), QFile::permissions(m_folder.path()) | QFile::ExeGroup | QFile::ExeOther));
    const AsNobody rights;
    const auto analysis = analyseHere(withCertificate("\"Path\": \"locked.pem\""));
    QCOMPARE(describe(*analysis), QByteArray("3:9 certificate-unreadable\n"));
    QCOMPARE(analysis->findings.all().front().text,
             locked + QLatin1String(" cannot be read: Permission denied"));
}

void tst_Mistakes::ofMoreThanAThousandMistakesTheFirstAreKept()
{
    QByteArray members = "\"Tag\": \"tv\", \"Url\": \"about:blank\"";
    for (int i = 0; i < 1100; ++i)
        members += ",\n\"UserAgent" + QByteArray::number(i, 36) + "\": 2";
    const auto analysis =
        analyseHere("{ \"Global\": { \"Version\": 1 }, \"Applications\": [ {" + members + " } ] }");
    QCOMPARE(int(analysis->findings.all().size()), 1000);
    QCOMPARE(analysis->findings.dropped(), 100);
}

void tst_Mistakes::plantedMistakesAreFound_data()
{
    QTest::addColumn<int>("kind");
    QCOMPARE(Mistakes::syntaxKinds().size(), 36);
    QVERIFY(Mistakes::meaningKinds().size() >= 60);
    const QList<Mistakes::Kind> kinds = Mistakes::syntaxKinds() + Mistakes::meaningKinds();
    for (int i = 0; i < kinds.size(); ++i)
        QTest::newRow(kinds.at(i).name) << i;
}

void tst_Mistakes::plantedMistakesAreFound()
{
    QFETCH(int, kind);
    const Mistakes::Kind mistake = (Mistakes::syntaxKinds() + Mistakes::meaningKinds()).at(kind);
    const bool isSyntax = kind < Mistakes::syntaxKinds().size();
    std::mt19937 engine(7);
    int planted = 0;
    for (const QByteArray &clean : Mistakes::configurations()) {
        for (int i = 0; i < Repetitions; ++i) {
            Mistakes::Planted file = { clean, mistake.rule, 0, isSyntax };
            if (!mistake.plant(&file, engine))
                continue;
            ++planted;
            const std::unique_ptr<Analysis> analysis = analyseHere(file.bytes);
            const Place place = analysis->source.place(file.offset);
            const QByteArray expected = QByteArray::number(place.line) + ':'
                + QByteArray::number(place.column) + ' ' + mistake.rule + '\n';
            QCOMPARE(describe(*analysis), expected);

            QString error;
            parseJson(file.bytes, &error);
            QCOMPARE(!error.isEmpty(), file.isError);
        }
    }
    QVERIFY(planted >= Repetitions);
}

// The program's own lines in readers.tsv, from which docs/mistakes.md is written: where a message changes,
// its judgement there does not hold any more. tests/tools/measure-readers brings the table up to date.
void tst_Mistakes::whatIsSaidIsWhatTheTableOfReadersHas_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("said");
    QFile file(QLatin1String(SOURCE_FOLDER "/tests/tools/readers.tsv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QHash<QByteArray, QByteArray> said;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> cells = line.split('\t');
        if (cells.size() == 8 && cells.at(3) == "nuv-apps-config")
            said.insert(cells.at(1), cells.at(4) + ": " + cells.at(7));
    }
    const QList<Mistakes::Kind> kinds = Mistakes::syntaxKinds() + Mistakes::meaningKinds();
    QCOMPARE(said.size(), kinds.size());
    for (int i = 0; i < kinds.size(); ++i)
        QTest::newRow(kinds.at(i).name) << i << said.value(kinds.at(i).name);
}

void tst_Mistakes::whatIsSaidIsWhatTheTableOfReadersHas()
{
    QFETCH(int, kind);
    const Mistakes::Kind mistake = (Mistakes::syntaxKinds() + Mistakes::meaningKinds()).at(kind);
    const std::unique_ptr<Analysis> analysis = analyseHere(Mistakes::published(mistake).bytes);
    QByteArray said;
    for (const Finding &finding : analysis->findings.all()) {
        said += QByteArray::number(analysis->source.place(finding.offset).line) + ": "
            + finding.text.toLatin1();
        if (!finding.hint.isEmpty())
            said += "; " + finding.hint.toLatin1();
    }
    said.replace(QFile::encodeName(m_folder.path()) + '/', "");
    QTEST(said.simplified(), "said");
}

NUV_TEST_MAIN(tst_Mistakes)
#include "tst_mistakes.moc"
