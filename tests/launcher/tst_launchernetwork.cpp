// SPDX-License-Identifier: MIT
#include "tests/launcher/httpserver.h"
#include "tests/launcher/stage.h"
#include "tests/support/testmain.h"

#include <QFile>

namespace {

/// An application "tv" with this first page and these further properties.
QByteArray tv(const QString &url, const QByteArray &properties = QByteArray())
{
    return Stage::application("tv", url, properties);
}

} // namespace

class tst_LauncherNetwork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theFirstRequestCarriesUserAgentAndReferrer();
    void aReferrerIsSentWithoutItsSecrets();
    void aProxyIsUsed_data();
    void aProxyIsUsed();
    void aProxyThatWantsToKnowItsUserIsTold();
    void secureRequestsGoThroughTheProxyToo();
    void whereAValueCannotBeUsedNothingIsAskedFor_data();
    void whereAValueCannotBeUsedNothingIsAskedFor();
    void anEffectThatTheToolkitDoesNotHaveIsToldInOneLine();

    void lastingCookiesSurviveARestartOnDemand_data();
    void lastingCookiesSurviveARestartOnDemand();
    void cookiesThatTheServerTakesBackAreGone();
    void cookiesThatCannotBeKeptAreTold();
    void whatWasFetchedSurvivesARestartOnDemand_data();
    void whatWasFetchedSurvivesARestartOnDemand();
    void whatHasNoExpiryDateIsAskedForAgain_data();
    void whatHasNoExpiryDateIsAskedForAgain();
};

void tst_LauncherNetwork::theFirstRequestCarriesUserAgentAndReferrer()
{
    HttpServer server;
    server.serve("/",
                 "<img src='picture.png'><script>zarexExt.say(document.referrer);"
                 "onload = function() { location = '/next' }</script>");
    server.serve("/next", "<script>zarexExt.say(document.referrer)</script>");
    Stage stage;
    stage.configure(tv(server.address(),
                       ", \"UserAgent\": \"tv/1\","
                       "\"HttpReferrer\": \"http://portal.example/a?b\""));

    const Run run = stage.launch("--screenshot out.png --wait 500 tv");

    QCOMPARE(run.err, QString());
    const char *const expected[][2] = { { "/", "http://portal.example/a?b" },
                                        { "/picture.png", nullptr },
                                        { "/next", nullptr } };
    for (const char *const(&request)[2] : expected) {
        QCOMPARE(server.requests(request[0]).size(), 1);
        const HttpRequest got = server.requests(request[0]).at(0);
        QCOMPARE(got.headers.value("user-agent"), QByteArray("tv/1"));
        QCOMPARE(text(got.headers.value("referer").constData()),
                 request[1] ? text(request[1]) : server.address());
    }
    QCOMPARE(said(run), text("http://portal.example/a?b; ") + server.address());
}

void tst_LauncherNetwork::aReferrerIsSentWithoutItsSecrets()
{
    HttpServer server;
    server.serve("/", "<p>");
    Stage stage;
    stage.configure(tv(server.address(), ", \"HttpReferrer\": \"http://me:secret@host/a#b\""));

    const Run run = stage.launch("--screenshot out.png tv");

    QCOMPARE(server.requests("/").size(), 1);
    QCOMPARE(server.requests("/").at(0).headers.value("referer"), QByteArray("http://host/a"));
    QVERIFY(!run.out.contains(text("secret")));
}

void tst_LauncherNetwork::aProxyIsUsed_data()
{
    QTest::addColumn<QString>("format"); // %1 is host:port
    QTest::newRow("host and port") << text("%1");
    QTest::newRow("address") << text("http://%1/");
}

// Nobody but the proxy knows the host.
void tst_LauncherNetwork::aProxyIsUsed()
{
    QFETCH(QString, format);
    HttpServer proxy;
    proxy.serve("http://tv.invalid/page", "<script>zarexExt.say('hello')</script>");
    Stage stage;
    const QString configured = format.arg(proxy.address("").mid(7));
    stage.configure(
        tv(text("http://tv.invalid/page"), ", \"HttpProxy\": \"" + configured.toLatin1() + "\""));

    const Run run = stage.launch("--screenshot out.png tv");

    QCOMPARE(run.err, QString());
    QCOMPARE(said(run), text("hello"));
    QCOMPARE(proxy.requests("http://tv.invalid/page").size(), 1);
}

void tst_LauncherNetwork::aProxyThatWantsToKnowItsUserIsTold()
{
    HttpServer proxy;
    proxy.serve("http://tv.invalid/", "<script>zarexExt.say('hello')</script>");
    proxy.demandProxyAuthorization("Basic " + QByteArray("me:secret").toBase64());
    Stage stage;
    const QByteArray address = proxy.address("").mid(7).toLatin1();
    stage.configure(
        tv(text("http://tv.invalid/"), ", \"HttpProxy\": \"me:secret@" + address + "\""));

    const Run run = stage.launch("--screenshot out.png tv");

    QCOMPARE(run.err, QString());
    QCOMPARE(said(run), text("hello"));
    QVERIFY(!run.out.contains(text("secret")));
}

void tst_LauncherNetwork::secureRequestsGoThroughTheProxyToo()
{
    HttpServer proxy;
    Stage stage;
    const QByteArray address = proxy.address("").mid(7).toLatin1();
    stage.configure(tv(text("https://tv.invalid/"), ", \"HttpProxy\": \"" + address + "\""));

    QCOMPARE(stage.launch("--screenshot out.png tv").status, 1);

    QVERIFY(!proxy.requests("tv.invalid:443").isEmpty());
    QCOMPARE(proxy.requests("tv.invalid:443").at(0).method, QByteArray("CONNECT"));
}

// Every row is an application of its own; all are opened by one launch.
void tst_LauncherNetwork::whereAValueCannotBeUsedNothingIsAskedFor_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("complaint");
    QTest::addColumn<QString>("err");
    QTest::addColumn<int>("requests");

    const char *const cases[][2] = {
        { "HttpProxy", "127.0.0.1" },       { "HttpProxy", "127.0.0.1:0" },
        { "HttpProxy", "127.0.0.1:65536" }, { "HttpProxy", ":8080" },
        { "HttpProxy", "socks5://h:80" },   { "HttpProxy", "h:80/path" },
        { "HttpProxy", "a b:80" },          { "HttpReferrer", "portal" },
        { "HttpReferrer", "/portal" },      { "HttpReferrer", "file:///portal" },
        { "HttpReferrer", "http://" },
    };
    HttpServer server;
    Applications applications;
    QList<QByteArray> tags;
    for (const char *const(&row)[2] : cases) {
        const QByteArray path = "/" + QByteArray::number(tags.size());
        server.serve(path.constData(), "<p>");
        tags << QByteArray(row[0]) + ' ' + row[1];
        applications.add(tags.last().constData(), server.address(path.constData()),
                         ", \"" + QByteArray(row[0]) + "\": \"" + row[1] + "\"");
    }
    const Run run = Stage().launch(applications);
    for (int i = 0; i < tags.size(); ++i) {
        const char *const(&row)[2] = cases[i];
        const QByteArray path = "/" + QByteArray::number(i);
        const bool isProxy = qstrcmp(row[0], "HttpProxy") == 0;
        QTest::newRow(tags.at(i).constData())
            << text(tags.at(i).constData())
            << QString(text("%1 = \"%2\" cannot be used; it takes a string such as %3"))
                   .arg(text(row[0]), text(row[1]),
                        text(isProxy ? "host:port" : "http://host/path"))
            << run.err << server.requests(path.constData()).size();
    }
}

void tst_LauncherNetwork::whereAValueCannotBeUsedNothingIsAskedFor()
{
    QFETCH(QString, tag);
    QFETCH(QString, complaint);
    QFETCH(QString, err);
    QFETCH(int, requests);

    const QByteArray beginning = "nuv-launcher: " + tag.toLatin1() + ": ";
    QCOMPARE(linesAfter(beginning.constData(), err), QStringList(complaint));
    QCOMPARE(requests, 0);
}

void tst_LauncherNetwork::anEffectThatTheToolkitDoesNotHaveIsToldInOneLine()
{
    Stage stage;
    stage.write("page.html", "<p>");
    stage.configure(tv(text("page.html"), ", \"NetworkSessionNoAutoClose\": true"));

    const Run run = stage.launch("--screenshot out.png tv");

    QCOMPARE(run.err, QString());
    QCOMPARE(linesAfter("tv  NetworkSessionNoAutoClose = ", run.out).join(text("\n")),
             text("true  (without effect: needs a toolkit that closes network sessions, which none "
                  "on Linux does)"));
}

void tst_LauncherNetwork::lastingCookiesSurviveARestartOnDemand_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("isKept");

    QTest::newRow("on") << QByteArray(", \"UseDiskCookies\": true")
                        << QByteArray("lasting=1; also=2") << true;
    QTest::newRow("off") << QByteArray(", \"UseDiskCookies\": false") << QByteArray() << false;
    QTest::newRow("unset") << QByteArray() << QByteArray() << false;
}

void tst_LauncherNetwork::lastingCookiesSurviveARestartOnDemand()
{
    QFETCH(QByteArray, property);
    QFETCH(QByteArray, sent);
    QFETCH(bool, isKept);
    HttpServer server;
    server.serve("/", "<script>zarexExt.say(document.cookie)</script>",
                 "Set-Cookie: lasting=1; expires=Fri, 01-Jan-2100 00:00:00 GMT\r\n"
                 "Set-Cookie: also=2; max-age=100000; HttpOnly\r\n"
                 "Set-Cookie: session=3\r\n"
                 "Set-Cookie: past=4; expires=Sat, 01-Jan-2000 00:00:00 GMT\r\n");
    Stage stage;
    stage.configure(tv(server.address(), property));

    const Run first = stage.launch("--screenshot out.png tv");
    const Run second = stage.launch("--screenshot out.png tv");

    QCOMPARE(said(first), text("lasting=1; session=3"));
    QCOMPARE(said(second), text("lasting=1; session=3"));
    QCOMPARE(server.requests("/").size(), 2);
    QVERIFY(!server.requests("/").at(0).headers.contains("cookie"));
    QCOMPARE(server.requests("/").at(1).headers.value("cookie"), sent);
    const QFile file(stage.path(".local/share/nuv-launcher/tag-tv/cookies"));
    QCOMPARE(file.exists(), isKept);
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOwner;
    QCOMPARE(int(file.permissions() & others), 0);
    QCOMPARE(QDir(stage.path(".local/share/nuv-launcher/tag-tv")).entryList(QDir::Files).size(),
             isKept ? 1 : 0);
}

void tst_LauncherNetwork::cookiesThatTheServerTakesBackAreGone()
{
    HttpServer server;
    server.serve("/", "<p>", "Set-Cookie: lasting=1; max-age=100000\r\n");
    Stage stage;
    stage.configure(tv(server.address(), ", \"UseDiskCookies\": true"));
    stage.launch("--screenshot out.png tv");
    server.serve("/", "<p>", "Set-Cookie: lasting=1; max-age=0\r\n");
    stage.launch("--screenshot out.png tv");
    stage.launch("--screenshot out.png tv");

    QCOMPARE(server.requests("/").size(), 3);
    QCOMPARE(server.requests("/").at(1).headers.value("cookie"), QByteArray("lasting=1"));
    QVERIFY(!server.requests("/").at(2).headers.contains("cookie"));
}

void tst_LauncherNetwork::cookiesThatCannotBeKeptAreTold()
{
    HttpServer server;
    server.serve("/", "<p>", "Set-Cookie: lasting=1; max-age=100000\r\n");
    Stage stage;
    stage.write(".local", "a file where a folder should be");
    stage.configure(tv(server.address(), ", \"UseDiskCookies\": true"));

    const Run run = stage.launch("--screenshot out.png tv");

    QCOMPARE(run.err,
             text("nuv-launcher: ") + stage.path(".local/share/nuv-launcher/tag-tv/cookies")
                 + text(": the cookies cannot be kept: Not a directory\n"));
    QCOMPARE(run.status, 0);
}

void tst_LauncherNetwork::whatWasFetchedSurvivesARestartOnDemand_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QByteArray>("policy");
    QTest::addColumn<int>("fetched");

    const QByteArray on = ", \"UseDiskCache\": true";
    const QByteArray off = ", \"UseDiskCache\": false";
    const QByteArray lasting = "Cache-Control: max-age=100000";
    QTest::newRow("on") << on << lasting << 1;
    QTest::newRow("on, and not to be kept") << on << QByteArray("Cache-Control: no-store") << 2;
    QTest::newRow("on, and out of date")
        << on << QByteArray("Expires: Sat, 01 Jan 2000 00:00:00 GMT") << 2;
    QTest::newRow("off") << off << lasting << 2;
    QTest::newRow("unset") << QByteArray() << lasting << 2;
}

void tst_LauncherNetwork::whatWasFetchedSurvivesARestartOnDemand()
{
    QFETCH(QByteArray, property);
    QFETCH(QByteArray, policy);
    QFETCH(int, fetched);
    HttpServer server;
    server.serve("/", "<script src='script.js'></script>");
    server.serve("/script.js", "zarexExt.say('hello')", policy + "\r\n");
    Stage stage;
    stage.configure(tv(server.address(), property));

    const Run first = stage.launch("--screenshot out.png tv");
    const Run second = stage.launch("--screenshot out.png tv");

    QCOMPARE(said(first), text("hello"));
    QCOMPARE(said(second), text("hello"));
    QCOMPARE(server.requests("/").size(), 2);
    QCOMPARE(server.requests("/script.js").size(), fetched);
}

void tst_LauncherNetwork::whatHasNoExpiryDateIsAskedForAgain_data()
{
    QTest::addColumn<QByteArray>("date");
    QTest::addColumn<QByteArray>("question"); // of the second start

    QTest::newRow("without a date") << QByteArray() << QByteArray();
    QTest::newRow("with a version") << QByteArray("ETag: \"one\"") << QByteArray("if-none-match");
    QTest::newRow("with the date of a change")
        << QByteArray("Last-Modified: Sat, 01 Jan 2000 00:00:00 GMT")
        << QByteArray("if-modified-since");
}

void tst_LauncherNetwork::whatHasNoExpiryDateIsAskedForAgain()
{
    QFETCH(QByteArray, date);
    QFETCH(QByteArray, question);
    HttpServer server;
    server.serve("/", "<script src='script.js'></script>");
    const QByteArray header = date.isEmpty() ? date : date + "\r\n";
    server.serve("/script.js", "zarexExt.say('old')", header);
    Stage stage;
    stage.configure(tv(server.address(), ", \"UseDiskCache\": true"));

    const Run first = stage.launch("--once tv");
    server.serve("/script.js", "zarexExt.say('new')", header);
    const Run second = stage.launch("--once tv");
    server.serveBytes("/script.js", "HTTP/1.1 304 Not Modified\r\n\r\n");
    const Run third = stage.launch("--once tv");

    QCOMPARE(said(first), text("old"));
    QCOMPARE(said(second), text("new"));
    QCOMPARE(said(third), text("new"));
    const QList<HttpRequest> requests = server.requests("/script.js");
    QCOMPARE(requests.size(), 3);
    QCOMPARE(requests.at(1).headers.contains(question), !question.isEmpty());
}

NUV_TEST_MAIN(tst_LauncherNetwork)

#include "tst_launchernetwork.moc"
