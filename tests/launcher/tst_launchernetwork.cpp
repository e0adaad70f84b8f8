#include "examples/launcher/tlscompat.h"
#include "examples/launcher/trustedauthorities.h"
#include "tests/launcher/authority.h"
#include "tests/launcher/stage.h"
#include "tests/launcher/tlsserver.h"
#include "tests/support/testmain.h"

#include <QFile>
#include <QSharedPointer>

namespace {

/// An application "tv" with this first page and these further properties.
QByteArray tv(const QString &url, const QByteArray &properties = QByteArray())
{
    return "{ \"Tag\": \"tv\", \"Url\": \"" + url.toLatin1() + "\"" + properties + " }";
}

} // namespace

class tst_LauncherNetwork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void theConfiguredCertificateIsPresented_data();
    void theConfiguredCertificateIsPresented();
    void whereTheCertificateCannotBeUsedNothingIsAskedFor_data();
    void whereTheCertificateCannotBeUsedNothingIsAskedFor();
    void theWordsOfAServerThatRefusesAreShown();
    void aServerThatNobodyVouchesForIsNotShown();
    void authoritiesThatCannotBeAddedAreTold_data();
    void authoritiesThatCannotBeAddedAreTold();
    void theAuthoritiesOfTheSystemStayInForce();

    void theFirstRequestCarriesUserAgentAndReferrer();
    void aReferrerIsSentWithoutItsSecrets();
    void aProxyIsUsed_data();
    void aProxyIsUsed();
    void aProxyThatWantsToKnowItsUserIsTold();
    void secureRequestsGoThroughTheProxyToo();
    void valuesThatCannotBeUsedChangeNothing_data();
    void valuesThatCannotBeUsedChangeNothing();
    void anEffectThatTheToolkitDoesNotHaveIsToldInOneLine();

    void lastingCookiesSurviveARestartOnDemand_data();
    void lastingCookiesSurviveARestartOnDemand();
    void cookiesThatTheServerTakesBackAreGone();
    void cookiesThatCannotBeKeptAreTold();
    void whatWasFetchedSurvivesARestartOnDemand_data();
    void whatWasFetchedSurvivesARestartOnDemand();
    void applicationsShareNothing();

private:
    /// The value of "Certificate": files of the authority, of which the key may be left out.
    QByteArray certificate(const char *file, const char *key = nullptr,
                           const char *passPhrase = nullptr) const;
    void trustAuthority(Stage *stage) const;

    Authority m_authority;
    QSharedPointer<TlsServer> m_server;
};

void tst_LauncherNetwork::initTestCase()
{
    m_authority.issue("server");
    m_authority.issue("device");
    m_authority.issue("other");
    m_authority.issue("curve", "ec -pkeyopt ec_paramgen_curve:prime256v1");
    m_authority.openssl("pkey -in device.key -aes256 -passout pass:hush -out locked.key");
    m_authority.openssl("rsa -in device.key -aes256 -passout pass:hush -traditional -out old.key");
    m_authority.openssl("req -x509 -newkey rsa:2048 -nodes -keyout stranger.key -out stranger.pem "
                        "-subj /CN=stranger");
    m_server = QSharedPointer<TlsServer>(new TlsServer(m_authority.path("CA.pem"),
                                                       m_authority.path("server.pem"),
                                                       m_authority.path("server.key")));
    m_server->serve("/", "<script>zarexExt.say(document.title)</script>");
}

QByteArray tst_LauncherNetwork::certificate(const char *file, const char *key,
                                            const char *passPhrase) const
{
    QString value =
        QString(text("\"Certificate\": { \"Path\": \"%1\"")).arg(m_authority.path(file));
    if (key)
        value += QString(text(", \"PrivateKey\": \"%1\"")).arg(m_authority.path(key));
    if (passPhrase)
        value += QString(text(", \"PassPhrase\": \"%1\"")).arg(text(passPhrase));
    return (value + text(" }")).toLatin1();
}

void tst_LauncherNetwork::trustAuthority(Stage *stage) const
{
    stage->set("SSL_CERT_FILE", m_authority.path("CA.pem"));
}

void tst_LauncherNetwork::theConfiguredCertificateIsPresented_data()
{
    QTest::addColumn<QByteArray>("global");
    QTest::addColumn<QByteArray>("own");
    QTest::addColumn<QString>("client");

    const QByteArray none;
    QFile both(m_authority.path("both.pem"));
    QFile::copy(m_authority.path("device.pem"), both.fileName());
    QFile key(m_authority.path("device.key"));
    QVERIFY(both.open(QIODevice::Append) && key.open(QIODevice::ReadOnly));
    both.write(key.readAll());
    both.close();

    const QByteArray device = certificate("device.pem", "device.key");
    const QByteArray other = certificate("other.pem", "other.key");
    QTest::newRow("RSA key") << none << device << text("device");
    QTest::newRow("EC key") << none << certificate("curve.pem", "curve.key") << text("curve");
    QTest::newRow("key with a pass phrase")
        << none << certificate("device.pem", "locked.key", "hush") << text("device");
    QTest::newRow("key with a pass phrase, in the older form")
        << none << certificate("device.pem", "old.key", "hush") << text("device");
    QTest::newRow("both in one file") << none << certificate("both.pem") << text("device");
    QTest::newRow("the global one, without one of its own") << device << none << text("device");
    QTest::newRow("its own, beside the global one") << device << other << text("other");
}

void tst_LauncherNetwork::theConfiguredCertificateIsPresented()
{
    QFETCH(QByteArray, global);
    QFETCH(QByteArray, own);
    QFETCH(QString, client);
    Stage stage;
    trustAuthority(&stage);
    stage.write("AppsConfig.json",
                "{ \"Global\": { \"Version\": 1" + (global.isEmpty() ? global : ", " + global)
                    + " }, \"Applications\": [ "
                    + tv(m_server->address(), own.isEmpty() ? own : ", " + own) + " ] }");
    m_server->forget();

    const Run run = stage.launch("--screenshot out.png tv");

    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QCOMPARE(m_server->requests("/").size(), 1);
    QCOMPARE(m_server->requests("/").at(0).client, client);
    QVERIFY(!run.out.contains(text("hush")));
}

void tst_LauncherNetwork::whereTheCertificateCannotBeUsedNothingIsAskedFor_data()
{
    QTest::addColumn<QByteArray>("configured");
    QTest::addColumn<QString>("message"); // %1 is the folder, %2 the server

    const QString its = text("its private key %1/");
    const QString perhaps = text("the page %2 does not load: Connection closed");
    QTest::newRow("no certificate file")
        << certificate("none.pem", "device.key")
        << text("its certificate %1/none.pem cannot be read: No such file or directory");
    QTest::newRow("certificate that is none")
        << certificate("names", "device.key")
        << text("its certificate %1/names is none in PEM form");
    QTest::newRow("no key file") << certificate("device.pem", "none.key")
                                 << its
            + text("none.key cannot be read: No such file or directory");
    QTest::newRow("key that is none")
        << certificate("device.pem", "names")
        << its + text("names holds no private key of a known kind in PEM form");
    QTest::newRow("no pass phrase")
        << certificate("device.pem", "locked.key") << its + text("locked.key needs a pass phrase");
    QTest::newRow("wrong pass phrase")
        << certificate("device.pem", "locked.key", "hush!")
        << its + text("locked.key does not open with its pass phrase");
    QTest::newRow("wrong pass phrase for the older form")
        << certificate("device.pem", "old.key", "hush!")
        << its + text("old.key does not open with its pass phrase");
    QTest::newRow("key of another certificate")
        << certificate("device.pem", "other.key")
        << text("...; ") + its + text("other.key does not belong to its certificate %1/device.pem");
    QTest::newRow("key of another kind")
        << certificate("device.pem", "curve.key")
        << text("...; ") + its + text("curve.key does not belong to its certificate %1/device.pem");
    QTest::newRow("RSA key for an EC certificate")
        << certificate("curve.pem", "device.key")
        << text("...; ") + its + text("device.key does not belong to its certificate %1/curve.pem");
    QTest::newRow("certificate of another authority")
        << certificate("stranger.pem", "stranger.key")
        << perhaps + text("; perhaps the server does not accept its certificate %1/stranger.pem");
    QTest::newRow("no certificate") << QByteArray("\"Scale\": 1") << perhaps;
}

// Three dots stand for the words of the TLS library.
void tst_LauncherNetwork::whereTheCertificateCannotBeUsedNothingIsAskedFor()
{
    QFETCH(QByteArray, configured);
    QFETCH(QString, message);
    Stage stage;
    trustAuthority(&stage);
    stage.configure(tv(m_server->address(), ", " + configured));
    m_server->forget();

    const Run run = stage.launch("--screenshot out.png tv");

    message.replace(text("%1"), QFileInfo(m_authority.path("CA.pem")).path());
    message.replace(text("%2"), m_server->address());
    QString err = run.err;
    if (message.startsWith(text("...")))
        err.replace(err.indexOf(text("the page")),
                    err.lastIndexOf(QLatin1Char(';')) - err.indexOf(text("the page")), text("..."));
    QCOMPARE(err, text("nuv-launcher: tv: ") + message + text("\n"));
    QCOMPARE(run.status, 1);
    QCOMPARE(m_server->requests().size(), 0);
    QVERIFY(!QFile::exists(stage.path("out.png")));
    QVERIFY(!(run.out + run.err).contains(text("hush")));
}

// openssl is a server that says why, where the toolkit's only closes.
void tst_LauncherNetwork::theWordsOfAServerThatRefusesAreShown()
{
    QProcess server;
    server.setWorkingDirectory(QFileInfo(m_authority.path("CA.pem")).path());
    server.start(
        text("openssl"),
        text("s_server -accept 127.0.0.1:0 -cert server.pem -key server.key -CAfile CA.pem "
             "-Verify 1 -verify_return_error -www")
            .split(QLatin1Char(' ')));
    QByteArray greeting;
    while (!greeting.contains("ACCEPT") && server.waitForReadyRead())
        greeting += server.readAllStandardOutput();
    const QString address =
        text("https://") + text(greeting.mid(greeting.indexOf("127.")).trimmed().constData());
    Stage stage;
    trustAuthority(&stage);
    stage.configure(tv(address, ", " + certificate("stranger.pem", "stranger.key")));

    const Run run = stage.launch("--screenshot out.png tv");

    server.kill();
    server.waitForFinished();
    QCOMPARE(run.status, 1);
    QVERIFY(run.err.startsWith(text("nuv-launcher: tv: the page ") + address));
    QVERIFY2(run.err.contains(text("alert unknown ca; perhaps the server does not accept its "
                                   "certificate ")),
             qPrintable(run.err));
}

void tst_LauncherNetwork::aServerThatNobodyVouchesForIsNotShown()
{
    Stage stage;
    stage.configure(tv(m_server->address(), ", " + certificate("device.pem", "device.key")));
    m_server->forget();

    const Run run = stage.launch("--screenshot out.png tv");

    QVERIFY2(run.err.contains(text("; the server's certificate is not trusted: ")),
             qPrintable(run.err));
    QCOMPARE(run.status, 1);
    QCOMPARE(m_server->requests().size(), 0);
}

void tst_LauncherNetwork::authoritiesThatCannotBeAddedAreTold_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("problem");

    QTest::newRow("missing") << text("none.pem") << text("No such file or directory");
    QTest::newRow("no certificate")
        << text("AppsConfig.json") << text("no certificate in PEM form is in it");
}

void tst_LauncherNetwork::authoritiesThatCannotBeAddedAreTold()
{
    QFETCH(QString, file);
    QFETCH(QString, problem);
    Stage stage;
    stage.write("page.html", "<p>");
    stage.configure(tv(text("page.html")));
    stage.set("SSL_CERT_FILE", file);

    const Run run = stage.launch("--screenshot out.png tv");

    QCOMPARE(run.err,
             text("nuv-launcher: SSL_CERT_FILE names ") + file + text(": ") + problem + text("\n"));
    QCOMPARE(run.status, 0);
}

void tst_LauncherNetwork::theAuthoritiesOfTheSystemStayInForce()
{
    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    qputenv("SSL_CERT_FILE", QFile::encodeName(m_authority.path("CA.pem")));
    QCOMPARE(TrustedAuthorities::addFromEnvironment(), QString());
    qputenv("SSL_CERT_FILE", "");
    const QList<QSslCertificate> trusted =
        QSslConfiguration::defaultConfiguration().caCertificates();
    QSslConfiguration::setDefaultConfiguration(before);

    QList<QSslCertificate> expected = TlsCompat::systemAuthorities();
    expected += QSslCertificate::fromPath(m_authority.path("CA.pem"));
    QCOMPARE(trusted.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY(trusted.contains(expected.at(i)));
}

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

void tst_LauncherNetwork::valuesThatCannotBeUsedChangeNothing_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("complaint");

    const QString proxy = text(" cannot be used; it takes a text as in host:port");
    const QString referrer = text(" cannot be used; it takes a text as in http://host/path");
    const char *const proxies[] = { "127.0.0.1",     "127.0.0.1:0", "127.0.0.1:65536", ":8080",
                                    "socks5://h:80", "h:80/path",   "a b:80" };
    for (const char *value : proxies)
        QTest::newRow((QByteArray("proxy ") + value).constData())
            << "\"HttpProxy\": \"" + QByteArray(value) + "\""
            << text("HttpProxy = \"") + text(value) + text("\"") + proxy;
    const char *const referrers[] = { "portal", "/portal", "file:///portal", "http://" };
    for (const char *value : referrers)
        QTest::newRow((QByteArray("referrer ") + value).constData())
            << "\"HttpReferrer\": \"" + QByteArray(value) + "\""
            << text("HttpReferrer = \"") + text(value) + text("\"") + referrer;
}

void tst_LauncherNetwork::valuesThatCannotBeUsedChangeNothing()
{
    QFETCH(QByteArray, property);
    QFETCH(QString, complaint);
    HttpServer server;
    server.serve("/", "<p>");
    Stage stage;
    stage.configure(tv(server.address(), ", " + property));

    const Run run = stage.launch("--screenshot out.png tv");

    QCOMPARE(run.err, text("nuv-launcher: tv: ") + complaint + text("\n"));
    QCOMPARE(run.status, 0);
    QCOMPARE(server.requests("/").size(), 1);
    QVERIFY(!server.requests("/").at(0).headers.contains("referer"));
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
                 + text(": the cookies cannot be kept\n"));
    QCOMPARE(run.status, 0);
}

void tst_LauncherNetwork::whatWasFetchedSurvivesARestartOnDemand_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<int>("fetched");

    QTest::newRow("on") << QByteArray(", \"UseDiskCache\": true") << 1;
    QTest::newRow("off") << QByteArray(", \"UseDiskCache\": false") << 2;
    QTest::newRow("unset") << QByteArray() << 2;
}

void tst_LauncherNetwork::whatWasFetchedSurvivesARestartOnDemand()
{
    QFETCH(QByteArray, property);
    QFETCH(int, fetched);
    HttpServer server;
    server.serve("/", "<script src='script.js'></script>");
    server.serve("/script.js", "zarexExt.say('hello')", "Cache-Control: max-age=100000\r\n");
    Stage stage;
    stage.configure(tv(server.address(), property));

    const Run first = stage.launch("--screenshot out.png tv");
    const Run second = stage.launch("--screenshot out.png tv");

    QCOMPARE(said(first), text("hello"));
    QCOMPARE(said(second), text("hello"));
    QCOMPARE(server.requests("/").size(), 2);
    QCOMPARE(server.requests("/script.js").size(), fetched);
}

// Two of them ask one server at the same time.
void tst_LauncherNetwork::applicationsShareNothing()
{
    m_server->serve("/both",
                    "<script src='both.js'></script>"
                    "<script>zarexExt.say(document.cookie)</script>");
    m_server->serve("/both.js", "document.cookie = 'a=' + zarexExt.application() + ';max-age=1000'",
                    "Cache-Control: max-age=100000\r\n");
    m_server->forget();
    const char *const tags[] = { "device", "other" };
    QByteArray applications;
    for (const char *tag : tags) {
        const QByteArray name = tag;
        applications += (applications.isEmpty() ? "{ \"Tag\": \"" : ", { \"Tag\": \"") + name
            + "\", \"Url\": \"" + m_server->address("/both").toLatin1()
            + "\", \"UseDiskCache\": true, \"UseDiskCookies\": true, "
            + certificate((name + ".pem").constData(), (name + ".key").constData()) + " }";
    }
    Stage stage;
    trustAuthority(&stage);
    stage.configure(applications);

    for (int start = 0; start < 2; ++start) {
        const Run run = stage.launch("--screenshot out.png device other");
        QCOMPARE(run.err, QString());
        QCOMPARE(said(run, "device"), text("a=device"));
        QCOMPARE(said(run, "other"), text("a=other"));
    }

    QStringList clients;
    for (int i = 0; i < 2; ++i)
        clients << m_server->requests("/both.js").value(i).client;
    clients.sort();
    QCOMPARE(clients.join(text(" ")), text("device other"));
    QCOMPARE(m_server->requests("/both.js").size(), 2);
    for (int i = 0; i < m_server->requests("/both").size(); ++i) {
        const HttpRequest request = m_server->requests("/both").at(i);
        QCOMPARE(text(request.headers.value("cookie").constData()),
                 i < 2 ? QString() : text("a=") + request.client);
    }
}

NUV_TEST_MAIN(tst_LauncherNetwork)

#include "tst_launchernetwork.moc"
