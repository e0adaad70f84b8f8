// SPDX-License-Identifier: MIT
#include "tests/launcher/stage.h"
#include "tests/support/appconfigproperties.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegExp>
#include <QStringList>

namespace {

const QRgb green = 0xff00ff00u;

/// Whether a property is in an application's section under its own name, as a single value.
bool isSimple(const AppConfigProperty &property)
{
    return qstrcmp(property.name, property.inFile) == 0
        && qstrcmp(property.name, "GrantBroadcastAccessRightDomains") != 0;
}

} // namespace

class tst_Launcher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theApplicationsThatItShipsWithComeUp_data();
    void theApplicationsThatItShipsWithComeUp();
    void theMenuShowsWhatTheExtensionAnswers();
    void theOverlayHasAnAlphaChannel();

    void aPictureHasTheSizeThatWasAskedFor_data();
    void aPictureHasTheSizeThatWasAskedFor();
    void aPageIsOpaqueUnlessItIsToBeTransparent();
    void picturesAreTakenAfterTheWait();
    void eachOfSeveralApplicationsGetsItsPicture();
    void aPictureNeedsNoSuffix();
    void anApplicationNamedTwiceIsOpenedOnce();

    void everyConfiguredPropertyIsPrinted();
    void aPropertyThatIsNullIsAsOneThatIsMissing();
    void secretsAreNeverShown();
    void controlCharactersOfPagesDoNotReachTheTerminal();

    void propertiesHaveTheirEffect_data();
    void propertiesHaveTheirEffect();
    void loadedUrlsArePrintedOnDemand();
    void consoleMessagesArePrintedUnlessSuppressed();
    void whatPagesStoreLiesInTheHomeOfTheUser();
    void theUserScriptRunsOnceInEachDocument();
    void unusableValuesKeepTheDefault();

    void addressesAreMeantFromTheFolderOfTheConfiguration();

    void aPageCanOpenAnotherApplication();

    void badInputIsToldInOneLine_data();
    void badInputIsToldInOneLine();
    void aMissingConfigurationFileIsToldWithBothPlaces_data();
    void aMissingConfigurationFileIsToldWithBothPlaces();
    void aPageThatFailsDoesNotStopTheOthers();
    void aFailureEndsTheProgramWithoutPicturesToo();
    void aDisplayThatIsNamedIsUsed_data();
    void aDisplayThatIsNamedIsUsed();
    void aPictureThatCannotBeWrittenIsToldInOneLine();
};

void tst_Launcher::theApplicationsThatItShipsWithComeUp_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("found");

    const QString folder = text(LAUNCHER_FOLDER);
    QTest::newRow("from the root of a clone")
        << folder + text("/../..") << text("examples/launcher/AppsConfig.json")
        << text("examples/launcher/AppsConfig.json");
    QTest::newRow("from their folder") << folder << QString() << text("AppsConfig.json");
}

void tst_Launcher::theApplicationsThatItShipsWithComeUp()
{
    QFETCH(QString, folder);
    QFETCH(QString, named);
    QFETCH(QString, found);
    Stage stage;
    stage.setConfigurationFile(named);

    QStringList arguments;
    arguments << text("menu") << text("given") << text("overlay");
    arguments << text("--screenshot") << stage.path("out.png");
    const Run run = stage.launch(arguments, folder);

    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    const QStringList lines = run.out.split(QLatin1Char('\n'));
    QCOMPARE(lines.at(0), text("Configuration file: ") + found);
    QCOMPARE(lines.at(1), text("menu  Url                                    = pages/menu.html"));
    QCOMPARE(lines.filter(text("given  Scale ")).join(QString()),
             text("given  Scale                            = 1.25"));
    QCOMPARE(lines.filter(text("given  GrantBroadcast")).join(QString()),
             text("given  GrantBroadcastAccessRightDomains = tv.example.org, radio.example.org"));
    QCOMPARE(lines.filter(text("overlay  WindowOpacity")).join(QString()),
             text("overlay  WindowOpacity            = 0.95"));
    QCOMPARE(said(run, "menu"), text("the menu is ready, at volume 65"));
    QCOMPARE(said(run, "given"),
             text("my user agent is Mozilla/5.0 (Linux; television) "
                  "ReferenceLauncher/1.0"));

    const char *const tags[] = { "menu", "given", "overlay" };
    for (const char *tag : tags) {
        const QString file = stage.path("out-") + text(tag) + text(".png");
        QCOMPARE(linesAfter((QByteArray(tag) + "  picture in ").constData(), run.out),
                 QStringList(file));
        QCOMPARE(QImage(file).size(), QSize(1280, 720));
    }
}

// The bar is drawn by the signal that answers the page's new volume, and is empty without it.
void tst_Launcher::theMenuShowsWhatTheExtensionAnswers()
{
    Stage stage;
    QStringList arguments;
    arguments << text("--screenshot") << stage.path("menu.png") << text("menu");
    QCOMPARE(stage.launch(arguments, text(LAUNCHER_FOLDER)).status, 0);

    const QImage picture(stage.path("menu.png"));
    QCOMPARE(picture.pixel(1000, 667), 0xfff4b740u); // 65 of 100 begin at 908 and end at 1103
    QCOMPARE(picture.pixel(1096, 667), 0xfff4b740u);
    QCOMPARE(picture.pixel(1110, 667), 0xff263247u);
}

void tst_Launcher::theOverlayHasAnAlphaChannel()
{
    Stage stage;
    QStringList arguments;
    arguments << text("--screenshot") << stage.path("overlay.png") << text("overlay");
    QCOMPARE(stage.launch(arguments, text(LAUNCHER_FOLDER)).status, 0);

    const QImage picture(stage.path("overlay.png"));
    QCOMPARE(picture.pixel(0, 0), 0u);
    QCOMPARE(picture.pixel(1279, 719), 0u);
    QCOMPARE(picture.pixel(70, 600), 0xfff4b740u);
    QCOMPARE(qAlpha(picture.pixel(1210, 600)), 199); // 0.78 of 255
}

void tst_Launcher::aPictureHasTheSizeThatWasAskedFor_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QSize>("size");

    QTest::newRow("by default") << QByteArray() << QString() << QSize(1280, 720);
    QTest::newRow("small") << QByteArray() << text("--size 31x17 ") << QSize(31, 17);
    QTest::newRow("larger than the screen")
        << QByteArray() << text("--size 1920x1080 ") << QSize(1920, 1080);
    QTest::newRow("configured to be maximized")
        << QByteArray(", \"StartMaximized\": true") << text("--size 64x32 ") << QSize(64, 32);
}

void tst_Launcher::aPictureHasTheSizeThatWasAskedFor()
{
    QFETCH(QByteArray, property);
    QFETCH(QString, options);
    QFETCH(QSize, size);
    Stage stage;
    stage.configure("{ \"Tag\": \"tv\", \"Url\": \"page.html\"" + property + " }");
    stage.write("page.html",
                "<script>var s = zarexExt.viewSize();"
                "zarexExt.say(innerWidth + 'x' + innerHeight);"
                "zarexExt.say(s.width + 'x' + s.height)</script>");

    const Run run = stage.launch((options + text("--screenshot out.png tv")).toLatin1());

    QCOMPARE(run.err, QString());
    QCOMPARE(QImage(stage.path("out.png")).size(), size);
    const QString words = QString(text("%1x%2")).arg(size.width()).arg(size.height());
    QCOMPARE(said(run), words + text("; ") + words);
}

void tst_Launcher::aPageIsOpaqueUnlessItIsToBeTransparent()
{
    Stage stage;
    stage.write("page.html", "<p>");
    stage.configure("{ \"Tag\": \"unset\", \"Url\": \"page.html\" },"
                    "{ \"Tag\": \"off\", \"Url\": \"page.html\","
                    "  \"UseTransparentBackground\": false },"
                    "{ \"Tag\": \"on\", \"Url\": \"page.html\","
                    "  \"UseTransparentBackground\": true }");

    QCOMPARE(stage.launch("--screenshot out.png --size 40x40 unset off on").status, 0);

    QCOMPARE(QImage(stage.path("out-unset.png")).pixel(20, 20), 0xffffffffu);
    QCOMPARE(QImage(stage.path("out-off.png")).pixel(20, 20), 0xffffffffu);
    QCOMPARE(QImage(stage.path("out-on.png")).pixel(20, 20), 0u);
}

void tst_Launcher::picturesAreTakenAfterTheWait()
{
    Stage stage;
    stage.configure("{ \"Tag\": \"tv\", \"Url\": \"page.html\" }");
    stage.write("page.html",
                "<body><script>onload = function() { setTimeout(function() {"
                "document.body.style.background = '#0f0' }, 100) }</script>");

    QCOMPARE(stage.launch("--screenshot late.png --size 40x40 --wait 500 tv").status, 0);

    QCOMPARE(QImage(stage.path("late.png")).pixel(20, 20), green);
}

void tst_Launcher::eachOfSeveralApplicationsGetsItsPicture()
{
    Stage stage;
    stage.configure("{ \"Tag\": \"tv\", \"Url\": \"tv.html\" },"
                    "{ \"Tag\": \"a/b c\", \"Url\": \"other.html\" }");
    stage.write("tv.html", "<body style='background: #0f0'>");
    stage.write("other.html", "<body style='background: #00f'>");

    QStringList arguments;
    arguments << text("--screenshot") << stage.path("with.dots.png") << text("--size");
    arguments << text("40x40") << text("tv") << text("a/b c");
    const Run run = stage.launch(arguments, stage.path("."));

    QCOMPARE(run.err, QString());
    QCOMPARE(QImage(stage.path("with.dots-tv.png")).pixel(20, 20), green);
    QCOMPARE(QImage(stage.path("with.dots-a%2Fb%20c.png")).pixel(20, 20), 0xff0000ffu);
    QVERIFY(!QFile::exists(stage.path("with.dots.png")));
}

void tst_Launcher::aPictureNeedsNoSuffix()
{
    Stage stage;
    Applications applications;
    applications.add("tv", text("page.html"));
    applications.add("news", text("page.html"));
    stage.configure(applications.elements());
    stage.write("page.html", "<p>");

    QCOMPARE(stage.launch("--screenshot picture --size 40x30 tv news").status, 0);

    QCOMPARE(QImage(stage.path("picture-tv")).size(), QSize(40, 30));
    QCOMPARE(QImage(stage.path("picture-news")).size(), QSize(40, 30));
}

void tst_Launcher::anApplicationNamedTwiceIsOpenedOnce()
{
    Stage stage;
    stage.configure("{ \"Tag\": \"tv\", \"Url\": \"page.html\" }");
    stage.write("page.html", "<script>zarexExt.say(zarexExt.application())</script>");

    const Run run = stage.launch("tv --screenshot out.png tv");

    QCOMPARE(said(run), text("tv"));
    QVERIFY(QFile::exists(stage.path("out.png")));
}

void tst_Launcher::everyConfiguredPropertyIsPrinted()
{
    Stage stage;
    QByteArray application = "{ \"Tag\": \"tv\", \"Certificate\": { \"Path\": \"c.pem\","
                             "\"PrivateKey\": \"k.pem\", \"PassPhrase\": \"hush\" },"
                             "\"GrantBroadcastAccessRightDomains\": [ { \"Domain\": \"a\" } ]";
    QStringList expected;
    for (const AppConfigProperty &property : appConfigProperties) {
        if (!isSimple(property))
            continue;
        application +=
            ", \"" + QByteArray(property.name) + "\": \"value of " + property.name + "\"";
        expected << text(property.name) + text(" = value of ") + text(property.name);
    }
    expected << text("CertPath = c.pem") << text("CertPrivateKey = k.pem")
             << text("CertPassPhrase = ********") << text("GrantBroadcastAccessRightDomains = a");
    stage.configure(application + " }");

    QStringList printed = linesAfter("tv  ", stage.launch("--screenshot out.png tv").out);

    printed.replaceInStrings(QRegExp(text(" +=")), text(" ="));
    printed.replaceInStrings(QRegExp(text("  \\(without effect: .*")), QString());
    printed.sort();
    expected.sort();
    QCOMPARE(expected.size(), 42);
    QCOMPARE(printed.join(text("\n")), expected.join(text("\n")));
}

void tst_Launcher::aPropertyThatIsNullIsAsOneThatIsMissing()
{
    Stage stage;
    QByteArray application = "{ \"Tag\": \"tv\", \"Certificate\": { \"Path\": null,"
                             "\"PrivateKey\": null, \"PassPhrase\": null },"
                             "\"GrantBroadcastAccessRightDomains\": null";
    for (const AppConfigProperty &property : appConfigProperties) {
        if (isSimple(property) && qstrcmp(property.name, "Url") != 0)
            application += ", \"" + QByteArray(property.name) + "\": null";
    }
    stage.write("page.html", "<p>");
    stage.configure(application + ", \"Url\": \"page.html\" }");

    const Run run = stage.launch("--once tv");

    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, text("Configuration file: AppsConfig.json\ntv  Url = page.html\n"));
    QCOMPARE(run.status, 0);
}

void tst_Launcher::secretsAreNeverShown()
{
    Stage stage;
    stage.configure("{ \"Tag\": \"tv\", \"Url\": \"http://me:secret@[bad/\","
                    "\"HttpProxy\": \"me:sec@ret@proxy:8080\","
                    "\"HttpReferrer\": \"http://me:secret@host/\","
                    "\"Certificate\": { \"Path\": \"c.pem\", \"PassPhrase\": \"secret\" } },"
                    "{ \"Tag\": \"number\", \"Url\": \"page.html\","
                    "\"Certificate\": { \"Path\": \"c.pem\", \"PassPhrase\": 4711 } },"
                    "{ \"Tag\": \"blanks\", \"Url\": \"http://me:a b secret@[bad/\","
                    "\"HttpProxy\": \"me:a b secret@proxy\" },"
                    "{ \"Tag\": \"slash\", \"Url\": \"http://me:a/secret@[bad/\","
                    "\"HttpProxy\": \"me:a/secret@proxy:1\" },"
                    "{ \"Tag\": \"unsigned\", \"Url\": \"http://me:secret/\","
                    "\"HttpProxy\": \"me:secretproxy:8080\" }");

    const Run run = stage.launch("--screenshot out.png tv number blanks slash unsigned");

    QCOMPARE(run.status, 1);
    QVERIFY(!(run.out + run.err).contains(text("sec")));
    QVERIFY(!(run.out + run.err).contains(text("ret@")));
    QVERIFY(!(run.out + run.err).contains(text("4711")));
    QVERIFY(run.out.contains(text(" = me:********@proxy:8080\n")));
    QVERIFY(run.out.contains(text(" = http://me:********@host/\n")));
    QVERIFY(run.out.contains(text(" = me:********@proxy\n")));
    QVERIFY(run.out.contains(text(" = me:********@proxy:1\n")));
    QVERIFY(run.out.contains(text(" = me:********\n")));
    QVERIFY(run.err.contains(
        text("number: CertPassPhrase = ******** cannot be used; it takes a string\n")));
}

void tst_Launcher::controlCharactersOfPagesDoNotReachTheTerminal()
{
    Stage stage;
    stage.configure("{ \"Tag\": \"tv\", \"Url\": \"page.html\" }");
    stage.write("page.html", "<script>zarexExt.say('a\\u001b[31mb\\nmenu\\u009bc')</script>");

    const Run run = stage.launch("--screenshot out.png tv");

    QCOMPARE(said(run), text("a?[31mb?menu?c"));
}

// Every row is an application of its own; all are opened by one launch, whose output the rows share.
void tst_Launcher::propertiesHaveTheirEffect_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("output");

    struct Case {
        const char *name;
        const char *properties;
        const char *question;
        const char *answer;
    };
    const char *const scrollbar = "innerWidth > document.documentElement.clientWidth";
    const char *const storage = "String(window.localStorage)";
    const char *const frame = "document.querySelector('iframe').offsetHeight > 900";
    const Case cases[] = {
        { "user agent", "\"UserAgent\": \"tv/1\",", "navigator.userAgent", "tv/1" },
        { "no user agent", "", "/WebKit/.test(navigator.userAgent)", "true" },
        { "user script", "\"UserScript\": \"user.js\",", "window.fromUserScript", "hello" },
        { "no user script", "", "typeof fromUserScript", "undefined" },
        { "scale", "\"Scale\": 2,", "innerWidth", "200" },
        { "scale with a fraction", "\"Scale\": 0.5,", "innerWidth", "800" },
        { "no scale", "", "innerWidth", "400" },
        { "scroll bar", "\"ShowScrollbar\": true,", scrollbar, "true" },
        { "scroll bar unset", "", scrollbar, "true" },
        { "no scroll bar", "\"ShowScrollbar\": false,", scrollbar, "false" },
        { "local storage", "\"UseLocalStorage\": true,", storage, "[object Storage]" },
        { "no local storage", "\"UseLocalStorage\": false,", storage, "null" },
        { "local storage unset", "", storage, "null" },
        { "flattened frames", "\"UseFrameFlattening\": true,", frame, "true" },
        { "frames unset", "", frame, "false" },
    };

    Stage stage;
    stage.write("user.js", "fromUserScript = 'hello'");
    stage.write("inner.html", "<div style='height: 1000px'></div>");
    QByteArray applications;
    QStringList arguments = QStringList()
        << text("--screenshot") << text("out.png") << text("--wait") << text("1") << text("--size")
        << text("400x300");
    for (const Case &row : cases) {
        stage.write((QByteArray(row.name) + ".html").constData(),
                    QByteArray("<!DOCTYPE html><iframe src='inner.html'></iframe>"
                               "<div style='height: 3000px'></div><script>onload = function() {"
                               "zarexExt.say(")
                        + row.question + ") }</script>");
        applications += QByteArray(applications.isEmpty() ? "" : ",") + "{ \"Tag\": \"" + row.name
            + "\"," + row.properties + "\"Url\": \"" + row.name + ".html\" }";
        arguments << text(row.name);
    }
    stage.configure(applications);
    const Run run = stage.launch(arguments, stage.path("."));
    for (const Case &row : cases)
        QTest::newRow(row.name) << text(row.name) << text(row.answer) << run.out + run.err;
}

void tst_Launcher::propertiesHaveTheirEffect()
{
    QFETCH(QString, tag);
    QFETCH(QString, answer);
    QFETCH(QString, output);

    const QByteArray beginning = tag.toLatin1() + "  says: ";
    QCOMPARE(linesAfter(beginning.constData(), output), QStringList(answer));
}

void tst_Launcher::loadedUrlsArePrintedOnDemand()
{
    Stage stage;
    stage.write("page.html", "<img src='none.png'>");
    stage.configure("{ \"Tag\": \"tv\", \"Url\": \"page.html\", \"PrintLoadedUrls\": true },"
                    "{ \"Tag\": \"quiet\", \"Url\": \"page.html\" }");

    const Run run = stage.launch("--screenshot out.png --wait 50 tv quiet");

    const QString missing = stage.path("none.png");
    QCOMPARE(linesAfter("tv  loaded: ", run.out).join(text(" ")),
             text("file://") + stage.path("page.html"));
    QCOMPARE(linesAfter("tv  not loaded: ", run.out).join(text(" ")),
             text("file://") + missing + text(": Error opening ") + missing
                 + text(": No such file or directory"));
    QVERIFY(!run.out.contains(text("quiet  loaded")));
    QVERIFY(!run.out.contains(text("quiet  not loaded")));
}

void tst_Launcher::consoleMessagesArePrintedUnlessSuppressed()
{
    Stage stage;
    stage.write("page.html", "<script>\nconsole.log('%1 hello');\nnosuch()</script>");
    stage.configure("{ \"Tag\": \"tv\", \"Url\": \"page.html\" },"
                    "{ \"Tag\": \"quiet\", \"Url\": \"page.html\","
                    "  \"SuppressWebCoreWarningMessages\": true }");

    const Run run = stage.launch("--screenshot out.png tv quiet");

    QStringList expected;
    const int line = ToolkitDifferences::firstLineOfScript();
    expected << text("page.html:") + QString::number(line) + text(": %1 hello")
             << text(ToolkitDifferences::either("", "page.html:3: "))
            + text("ReferenceError: Can't find variable: nosuch");
    QCOMPARE(linesAfter("tv  console: ", run.out), expected);
    QVERIFY(!run.out.contains(text("quiet  console")));
}

void tst_Launcher::whatPagesStoreLiesInTheHomeOfTheUser()
{
    Stage stage;
    stage.write("page.html", "<script>openDatabase('a', '1', 'a', 1000)</script>");
    stage.configure("{ \"Tag\": \"..\", \"Url\": \"page.html\", \"UseDiskCache\": true,"
                    "  \"UseOfflineStorageDatabase\": true }");

    QCOMPARE(stage.launch("--screenshot out.png ..").status, 0);

    QVERIFY(QFile::exists(stage.path(".cache/nuv-launcher/tag-../prepared")));
    QVERIFY(QFile::exists(stage.path(".local/share/nuv-launcher/databases/Databases.db")));
    QVERIFY(!QFile::exists(stage.path("Databases.db")));
}

void tst_Launcher::theUserScriptRunsOnceInEachDocument()
{
    Stage stage;
    stage.write("user.js", "zarexExt.say('user script in ' + /[a-z]+.html/.exec(location))");
    stage.write("first.html",
                "<script>zarexExt.say('page');"
                "setTimeout(\"location = 'second.html'\", 20)</script>");
    stage.write("second.html", "<p>A document without scripts.");
    stage.configure("{ \"Tag\": \"tv\", \"Url\": \"first.html\", \"UserScript\": \"user.js\" },"
                    "{ \"Tag\": \"plain\", \"Url\": \"second.html\","
                    "  \"UserScript\": \"user.js\" }");

    const Run run = stage.launch("--screenshot out.png --wait 500 tv plain");

    QCOMPARE(said(run), text("user script in first.html; page; user script in second.html"));
    QCOMPARE(said(run, "plain"), text("user script in second.html"));
}

void tst_Launcher::unusableValuesKeepTheDefault()
{
    Stage stage;
    stage.configure("{ \"Tag\": \"tv\", \"Url\": \"page.html\", \"Scale\": \"2\","
                    "  \"ShowScrollbar\": \"false\", \"UserAgent\": 7,"
                    "  \"WindowOpacity\": 95, \"UserScript\": \"none.js\" },"
                    "{ \"Tag\": \"zero\", \"Url\": \"page.html\", \"Scale\": 0,"
                    "  \"UseTransparentBackground\": \"true\", \"Frameless\": 1 },"
                    "{ \"Tag\": \"below\", \"Url\": \"page.html\", \"Scale\": -1.5,"
                    "  \"WindowOpacity\": -0.1 }");
    stage.write("page.html",
                "<body style='height: 3000px'><script>zarexExt.say([innerWidth,"
                "innerWidth > document.documentElement.clientWidth,"
                "/WebKit/.test(navigator.userAgent)])</script>");

    const Run run = stage.launch("--screenshot out.png --size 400x300 tv zero below");

    const char *const complaints[][2] = {
        { "tv: UserAgent = 7", "a string" },
        { "tv: UserScript = \"none.js\"", "a string with the path of a readable file" },
        { "tv: WindowOpacity = 95", "a number from 0 to 1" },
        { "tv: Scale = \"2\"", "a number from 0.1 to 10" },
        { "tv: ShowScrollbar = \"false\"", "true or false" },
        { "zero: Frameless = 1", "true or false" },
        { "zero: UseTransparentBackground = \"true\"", "true or false" },
        { "zero: Scale = 0", "a number from 0.1 to 10" },
        { "below: WindowOpacity = -0.1", "a number from 0 to 1" },
        { "below: Scale = -1.5", "a number from 0.1 to 10" }
    };
    QString expected;
    for (const char *const(&complaint)[2] : complaints)
        expected += text("nuv-launcher: ") + text(complaint[0]) + text(" cannot be used; it takes ")
            + text(complaint[1]) + text("\n");
    QCOMPARE(run.err, expected);
    QCOMPARE(run.status, 0);
    QCOMPARE(said(run), text("400,true,true"));
    QCOMPARE(said(run, "zero"), text("400,true,true"));
    QCOMPARE(said(run, "below"), text("400,true,true"));
    QCOMPARE(QImage(stage.path("out-zero.png")).pixel(20, 20), 0xffffffffu);
}

void tst_Launcher::addressesAreMeantFromTheFolderOfTheConfiguration()
{
    Stage stage;
    const QString folder = stage.path("apps");
    QVERIFY(QDir().mkpath(folder + text("/sub")));
    const char *const addresses[][2] = {
        // %1 is the folder of the configuration
        { "page.html", "%1/page.html" },
        { "sub/page.html", "%1/sub/page.html" },
        { "../apps/page.html", "%1/page.html" },
        { "page.html?a=1#b", "%1/page.html?a=1#b" },
        { "%1/sub/page.html", "%1/sub/page.html" },
        { "file://%1/page.html", "%1/page.html" },
    };
    QString applications;
    QString expected;
    QStringList arguments = QStringList() << text("--screenshot") << text("out.png");
    for (const char *const(&address)[2] : addresses) {
        const QString tag = QString(text("tag%1")).arg(arguments.size());
        applications += text(applications.isEmpty() ? "" : ",") + text("{ \"Tag\": \"") + tag
            + text("\", \"Url\": \"") + text(address[0]) + text("\" }");
        expected += tag + text("  says: file://") + text(address[1]) + text("\n");
        arguments << tag;
    }
    stage.write("apps/page.html", "<script>zarexExt.say(location.href)</script>");
    stage.write("apps/sub/page.html", "<script>zarexExt.say(location.href)</script>");
    stage.write("apps/AppsConfig.json",
                "{ \"Global\": { \"Version\": 1 }, \"Applications\": ["
                    + applications.replace(text("%1"), folder).toLatin1() + "] }");
    stage.setConfigurationFile(text("apps/AppsConfig.json"));

    const Run run = stage.launch(arguments, stage.path("."));

    QStringList answers = run.out.split(QLatin1Char('\n')).filter(text("says"));
    answers.sort();
    QCOMPARE(run.err, QString());
    QCOMPARE(answers.join(text("\n")) + text("\n"), expected.replace(text("%1"), folder));
    QVERIFY(QFile::exists(stage.path("out-tag2.png")));
}

void tst_Launcher::aPageCanOpenAnotherApplication()
{
    Stage stage;
    stage.configure("{ \"Tag\": \"tv\", \"Url\": \"page.html\" },"
                    "{ \"Tag\": \"news\", \"Url\": \"news.html\" }");
    stage.write("page.html", "<script>zarexExt.open('news'); zarexExt.open('none')</script>");
    stage.write("news.html", "<body style='background: #0f0'>");

    const Run run = stage.launch("--screenshot out.png --size 40x40 tv");

    QCOMPARE(run.status, 0);
    QCOMPARE(linesAfter("tv  opens: ", run.out).join(text(", ")), text("news, none"));
    QCOMPARE(run.err,
             text("nuv-launcher: AppsConfig.json has no application \"none\", or is not a "
                  "file of version 1\n"));
    QCOMPARE(QImage(stage.path("out-news.png")).pixel(20, 20), green);
    QVERIFY(QFile::exists(stage.path("out-tv.png")));
}

void tst_Launcher::badInputIsToldInOneLine_data()
{
    QTest::addColumn<QByteArray>("configuration");
    QTest::addColumn<QString>("message"); // %1 is the folder

    const QByteArray version1 = "{ \"Global\": { \"Version\": 1 }, \"Applications\": [ ";
    const QByteArray tv = version1 + "{ \"Tag\": \"tv\"";
    const QString unknown =
        text("nuv-launcher: AppsConfig.json has no application \"tv\", or is not a file of "
             "version 1\n");

    QTest::newRow("unknown tag") << version1 + "{ \"Tag\": \"TV\" } ] }" << unknown;
    QTest::newRow("version 2") << QByteArray(
        "{ \"Global\": { \"Version\": 2 }, \"Applications\": [ { \"Tag\": \"tv\" } ] }")
                               << unknown;
    QTest::newRow("empty object") << QByteArray("{}") << unknown;
    QTest::newRow("malformed file, with the library's reason")
        << QByteArray("{\"a\" 1}")
        << text("nuv-launcher: AppsConfig.json: Expected ':' at line 1 pos 6; \"nuv-apps-config "
                "check "
                "AppsConfig.json\" says more\n");
    QTest::newRow("no address") << tv + " } ] }"
                                << text("nuv-launcher: tv: it has no usable Url\n");
    QTest::newRow("address of a wrong kind") << tv + ", \"Url\": 5 } ] }"
                                             << text("nuv-launcher: tv: Url = 5 cannot be used; it "
                                                     "takes a string with an address\n"
                                                     "nuv-launcher: tv: it has no usable Url\n");
    QTest::newRow("missing page")
        << tv + ", \"Url\": \"none.html\" } ] }"
        << text("nuv-launcher: tv: the page file://%1/none.html does not load: Error opening "
                "%1/none.html: No such file or directory\n");
    QTest::newRow("directory instead of a page")
        << tv + ", \"Url\": \"sub\" } ] }"
        << text("nuv-launcher: tv: the page file://%1/sub does not load: Cannot open "
                "file://%1/sub: Path is a directory\n");
    QTest::newRow("unknown scheme")
        << tv + ", \"Url\": \"nosuch:thing\" } ] }"
        << text(
               "nuv-launcher: tv: Url = \"nosuch:thing\" cannot be used; it takes a string with an "
               "address\nnuv-launcher: tv: it has no usable Url\n");
    QTest::newRow("global certificate that is missing")
        << QByteArray(
               "{ \"Global\": { \"Version\": 1, \"Certificate\": { \"Path\": \"none.pem\" } },"
               "\"Applications\": [ { \"Tag\": \"tv\", \"Url\": \"page.html\" } ] }")
        << text("nuv-launcher: tv: its certificate %1/none.pem cannot be read: No such file or "
                "directory\n");
}

void tst_Launcher::badInputIsToldInOneLine()
{
    QFETCH(QByteArray, configuration);
    QFETCH(QString, message);
    Stage stage;
    stage.write("AppsConfig.json", configuration);
    stage.write("page.html", "<p>");
    QVERIFY(QDir().mkdir(stage.path("sub")));

    const Run run = stage.launch("--screenshot out.png tv");

    message.replace(text("%1"), QDir(stage.path(".")).canonicalPath());
    QCOMPARE(run.err, message);
    QCOMPARE(run.status, 1);
    QVERIFY(!QFile::exists(stage.path("out.png")));
}

void tst_Launcher::aMissingConfigurationFileIsToldWithBothPlaces_data()
{
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("place");

    QTest::newRow("variable empty") << QString() << text("NUV_APPS_CONFIG_FILE is not set");
    QTest::newRow("variable names a missing file")
        << text("none/Apps.json")
        << text("NUV_APPS_CONFIG_FILE names none/Apps.json, which does not exist");
}

void tst_Launcher::aMissingConfigurationFileIsToldWithBothPlaces()
{
    QFETCH(QString, named);
    QFETCH(QString, place);
    Stage stage;
    stage.setConfigurationFile(named);

    const Run run = stage.launch("tv");

    QCOMPARE(run.err,
             text("nuv-launcher: no configuration file: ") + place
                 + text(", and there is no AppsConfig.json in ")
                 + QDir(stage.path(".")).canonicalPath() + text("\n"));
    QCOMPARE(run.out, QString());
    QCOMPARE(run.status, 1);
}

void tst_Launcher::aPageThatFailsDoesNotStopTheOthers()
{
    Stage stage;
    stage.configure("{ \"Tag\": \"bad\", \"Url\": \"none.html\" }, { \"Tag\": \"empty\" },"
                    "{ \"Tag\": \"tv\", \"Url\": \"page.html\" }");
    stage.write("page.html", "<body style='background: #0f0'>");

    const Run run = stage.launch("--screenshot out.png --size 40x40 bad empty tv");

    QCOMPARE(run.status, 1);
    QCOMPARE(run.err.count(QLatin1Char('\n')), 2);
    QCOMPARE(QImage(stage.path("out-tv.png")).pixel(20, 20), green);
    QVERIFY(!QFile::exists(stage.path("out-bad.png")));
}

void tst_Launcher::aFailureEndsTheProgramWithoutPicturesToo()
{
    Stage stage;
    stage.configure("{ \"Tag\": \"bad\", \"Url\": \"none.html\" }, { \"Tag\": \"empty\" }");

    QCOMPARE(stage.launch("empty bad").status, 1);
}

void tst_Launcher::aDisplayThatIsNamedIsUsed_data()
{
    QTest::addColumn<QByteArray>("variable");

    QTest::newRow("an X server") << QByteArray("DISPLAY");
    if (ToolkitDifferences::isQt4())
        return;
    QTest::newRow("a compositor") << QByteArray("WAYLAND_DISPLAY");
    QTest::newRow("a platform of the toolkit") << QByteArray("QT_QPA_PLATFORM");
}

// And not replaced where it is not there: somebody would look at a dark screen.
void tst_Launcher::aDisplayThatIsNamedIsUsed()
{
    QFETCH(QByteArray, variable);
    Stage stage;
    stage.write("page.html", "<p>");
    stage.configure(Stage::application("tv", text("page.html")));
    stage.set(variable.constData(), text(":none"));

    QVERIFY(stage.launch("--screenshot out.png tv").status != 0);
    QVERIFY(!QFile::exists(stage.path("out.png")));
}

void tst_Launcher::aPictureThatCannotBeWrittenIsToldInOneLine()
{
    Stage stage;
    stage.configure("{ \"Tag\": \"tv\", \"Url\": \"page.html\" }");
    stage.write("page.html", "<p>");

    const Run run = stage.launch("--screenshot no/such/folder.png tv");

    QCOMPARE(run.err,
             text("nuv-launcher: tv: the picture cannot be written to "
                  "no/such/folder.png: No such file or directory\n"));
    QCOMPARE(run.status, 1);
}

NUV_TEST_MAIN(tst_Launcher)

#include "tst_launcher.moc"
