// SPDX-License-Identifier: MIT
#include "config/appconfig.h"
#include "examples/launcher/application/applicationpage.h"
#include "examples/launcher/application/applicationview.h"
#include "examples/launcher/program/launcher.h"
#include "examples/launcher/program/launcherlayer.h"
#include "examples/launcher/application/launcherextension.h"
#include "examples/launcher/network/launchernetwork.h"
#include "examples/launcher/unattended/pagescript.h"
#include "examples/launcher/unattended/unattendedpage.h"
#include "examples/launcher/application/websurface.h"
#include "examples/launcher/unattended/windowpicture.h"
#include "hooks/networkaccessmanager.h"
#include "tests/launcher/output.h"
#include "tests/support/guitestmain.h"
#include "tests/support/temporarydir.h"
#include "tests/support/toolkitdifferences.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QGraphicsView>
#include <QGraphicsWebView>
#include <QHostAddress>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimer>
#include <QToolBar>
#include <QWebFrame>
#include <QWebHistory>

namespace {

QString text(const char *latin1)
{
    return QLatin1String(latin1);
}

/// An application's window with a page in it.
class Window
{
public:
    explicit Window(const AppConfig &config = AppConfig()) : m_view(text("tv"))
    {
        Output out(stdout);
        m_view.apply(config);
        m_view.resize(400, 300);
        m_view.show();
    }

    ApplicationView &view() { return m_view; }
    QWidget *surface() const { return m_view.surface().widget(); }
    QWebFrame *frame() const { return m_view.page()->mainFrame(); }

    void load(const QUrl &url)
    {
        QEventLoop loop;
        QObject::connect(m_view.page(), SIGNAL(loadFinished(bool)), &loop, SLOT(quit()));
        QTimer::singleShot(20000, &loop, SLOT(quit()));
        frame()->load(url);
        loop.exec();
    }

    QString answer(const char *script) const
    {
        return frame()->evaluateJavaScript(text(script)).toString();
    }

private:
    ApplicationView m_view;
};

/// A network module that notes what it is configured with.
class NotingNetwork : public NetworkAccessManager
{
public:
    NotingNetwork(QObject *parent, QStringList *noted)
        : NetworkAccessManager(parent), m_noted(noted)
    {
    }

    void setSslConfiguration(QString const &certificate, QString const &key,
                             QString const &passPhrase) override
    {
        *m_noted << certificate << key << passPhrase;
    }

    void setSslConfiguration(QString const &certificate, QString const &key) override
    {
        *m_noted << certificate << key;
    }

private:
    QStringList *m_noted;
};

class NotingNetworkFactory : public NetworkAccessManagerFactory
{
public:
    NetworkAccessManager *create(QObject *parent) override
    {
        return new NotingNetwork(parent, &noted);
    }

    QStringList noted;
};

/// A network module with the toolkit's own access.
class PlainNetwork : public NetworkAccessManager
{
public:
    explicit PlainNetwork(QObject *parent) : NetworkAccessManager(parent) {}
    QNetworkAccessManager *impl() override { return &m_access; }

private:
    QNetworkAccessManager m_access;
};

class PlainNetworkFactory : public NetworkAccessManagerFactory
{
public:
    NetworkAccessManager *create(QObject *parent) override { return new PlainNetwork(parent); }
};

/// The contract of the library allows it.
class EmptyNetworkFactory : public NetworkAccessManagerFactory
{
public:
    NetworkAccessManager *create(QObject *) override { return nullptr; }
};

/// Leaves the launcher without a layer, as one that was built without its directory.
class PassingLayer : public LauncherLayer
{
public:
    const Option *options() const override { return nullptr; }
    const char *help() const override { return ""; }
    ApplicationPage::Maker pageMaker(const Options &) const override { return nullptr; }
    void attach(Launcher *) const override {}
};

/// What the first page of an application fails with; empty when it loads.
QString failureOf(ApplicationView &view)
{
    QSignalSpy failed(&view, SIGNAL(failed(QString)));
    QSignalSpy loaded(&view, SIGNAL(loaded()));
    view.start();
    for (int i = 0; i < 2000 && failed.isEmpty() && loaded.isEmpty(); ++i)
        QTest::qWait(10);
    return failed.isEmpty() ? QString() : failed.at(0).at(0).toString();
}

int freePort()
{
    QTcpServer server;
    server.listen();
    return server.serverPort();
}

/// Whether the layer of a page is painted, which comes some time after the page.
bool hasLayer(ApplicationView &view)
{
    return pictureOf(view).pixel(100, 60) == 0xff00ff00u;
}

void wheel(QWidget *widget, const QPoint &at)
{
    QWheelEvent event = ToolkitDifferences::wheelNotch(at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

const char high[] = "<!DOCTYPE html><body style='margin: 0'><div id='part' style='width: 100px;"
                    "height: 100px; overflow: auto'><div style='height: 900px'></div></div>"
                    "<div id='end' style='margin-top: 3000px'>end</div>";

} // namespace

class tst_LauncherWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void theExtensionKnowsTheViewOfEitherKind_data();
    void theExtensionKnowsTheViewOfEitherKind();
    void keysReachThePageOfEitherKind_data();
    void keysReachThePageOfEitherKind();
    void aSceneFollowsTheSizeOfItsWindow();
    void aSceneScrollsOverAnItemThatGrows();
    void aTransparentSceneIsTransparent();

    void theChromeOpensWhatIsEntered();
    void theChromeShowsNoPassword();
    void theChromeGoesBackAndReloads();
    void theChromeIsOpaqueOverATransparentPage();

    void aPageThatMayNotScrollDoesNot_data();
    void aPageThatMayNotScrollDoesNot();
    void theErrorPageShowsTextAsText();
    void theErrorPageLeavesLaterPagesAlone();
    void bordersStayWhateverElseIsConfigured();
    void theLaterOfTwoNamesDecides();

    void withoutNetworkAccessNothingIsOpened_data();
    void withoutNetworkAccessNothingIsOpened();
    void theToolkitsOwnNetworkAccessWillDo_data();
    void theToolkitsOwnNetworkAccessWillDo();
    void withoutAFactoryPagesFindNoExtension_data();
    void withoutAFactoryPagesFindNoExtension();
    void whatTheUserBreaksOffHasNoReason();
    void aLauncherNeedsNoLayer();
    void theNetworkModuleIsToldOfTheCertificate_data();
    void theNetworkModuleIsToldOfTheCertificate();
    void aKeptWindowIsShownAgainAsItWas();
    void aPageThatClosesItsWindowCloses();
    void anUnattendedPageStopsAScriptThatDoesNotEnd();
    void aPageAnswersAsJson_data();
    void aPageAnswersAsJson();

private:
    TemporaryDir m_folder;
    LauncherExtensionFactory m_extensions;
    LauncherNetworkFactory m_networks;
};

void tst_LauncherWindows::initTestCase()
{
    registerZarexExtFactory(&m_extensions);
    registerNetworkAccessManagerFactory(&m_networks);
    m_folder.write(text("one.html"), "<title>one</title><p>one");
    m_folder.write(text("two.html"), "<title>two</title><p>two");
    m_folder.write(text("high.html"), high);
    m_folder.write(text("AppsConfig.json"),
                   "{ \"Global\": { \"Version\": 1 }, \"Applications\": ["
                   "{ \"Tag\": \"kept\", \"Url\": \"one.html\", \"CacheWebView\": true },"
                   "{ \"Tag\": \"other\", \"Url\": \"two.html\" } ] }");
    qputenv("NUV_APPS_CONFIG_FILE", QFile::encodeName(m_folder.filePath(text("AppsConfig.json"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_folder.path()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_folder.path()));
    QApplication::setQuitOnLastWindowClosed(false);
}

void tst_LauncherWindows::theExtensionKnowsTheViewOfEitherKind_data()
{
    QTest::addColumn<bool>("scene");

    QTest::newRow("widget") << false;
    QTest::newRow("scene") << true;
}

void tst_LauncherWindows::theExtensionKnowsTheViewOfEitherKind()
{
    QFETCH(bool, scene);
    AppConfig config;
    config.setUrl(text("one.html")); // whose like are given the extension
    config.setUseGraphicsView(scene);
    config.setShowChrome(true);
    Window window(config);
    window.load(QUrl::fromLocalFile(m_folder.filePath(text("one.html"))));

    QCOMPARE(window.answer("zarexExt.application()"), text("tv"));
    QCOMPARE(window.answer("var s = zarexExt.viewSize(); s.width == innerWidth"
                           " && s.height == innerHeight && innerWidth == 400"
                           " && innerHeight < 300"),
             text("true"));
}

void tst_LauncherWindows::keysReachThePageOfEitherKind_data()
{
    theExtensionKnowsTheViewOfEitherKind_data();
}

void tst_LauncherWindows::keysReachThePageOfEitherKind()
{
    QFETCH(bool, scene);
    AppConfig config;
    config.setUseGraphicsView(scene);
    Window window(config);
    window.frame()->setHtml(text("<input id='field'><script>"
                                 "document.getElementById('field').focus()</script>"));
    QApplication::setActiveWindow(&window.view());
    window.view().setFocus();

    QTest::keyClicks(window.surface(), text("tv"));

    QCOMPARE(window.answer("document.getElementById('field').value"), text("tv"));
}

void tst_LauncherWindows::aSceneFollowsTheSizeOfItsWindow()
{
    AppConfig config;
    config.setUseGraphicsView(true);
    Window window(config);
    window.frame()->setHtml(text("<body style='background: #0f0'>"));

    window.view().resize(500, 350);
    QCoreApplication::sendPostedEvents();

    QCOMPARE(window.answer("innerWidth + 'x' + innerHeight"), text("500x350"));
    QCOMPARE(pictureOf(window.view()).pixel(499, 349), 0xff00ff00u);
}

void tst_LauncherWindows::aSceneScrollsOverAnItemThatGrows()
{
    AppConfig config;
    config.setUseGraphicsView(true);
    config.setResizesToContents(true);
    Window window(config);
    window.load(QUrl::fromLocalFile(m_folder.filePath(text("high.html"))));
    QVERIFY(window.view().surface().item()->size().height() >= 3100);

    QGraphicsView *view = qobject_cast<QGraphicsView *>(window.surface());
    const char inner[] = "document.getElementById('part').scrollTop";

    wheel(view->viewport(), QPoint(50, 50));
    QVERIFY(window.answer(inner).toInt() > 0);
    QCOMPARE(view->mapToScene(0, 0).y(), qreal(0));
    wheel(view->viewport(), QPoint(200, 200));
    QVERIFY(view->mapToScene(0, 0).y() > 0);
    QCOMPARE(window.answer("scrollY"), text("0"));
}

void tst_LauncherWindows::aTransparentSceneIsTransparent()
{
    AppConfig config;
    config.setUseGraphicsView(true);
    config.setUseTransparentBackground(true);
    Window window(config);
    window.frame()->setHtml(text("<body style='margin: 0'><div style='width: 50px;"
                                 "height: 50px; background: #0f0'></div>"));

    QCOMPARE(pictureOf(window.view()).pixel(20, 20), 0xff00ff00u);
    QCOMPARE(pictureOf(window.view()).pixel(200, 200), 0u);
}

void tst_LauncherWindows::theChromeOpensWhatIsEntered()
{
    AppConfig config;
    config.setShowChrome(true);
    Window window(config);
    QLineEdit *line = window.view().findChild<QLineEdit *>();
    QSignalSpy loaded(window.view().page(), SIGNAL(loadFinished(bool)));

    line->setText(m_folder.filePath(text("two.html")));
    QTest::keyClick(line, Qt::Key_Return);
    for (int i = 0; i < 2000 && loaded.isEmpty(); ++i)
        QTest::qWait(10);

    QCOMPARE(window.answer("document.title"), text("two"));
    QCOMPARE(line->text(), text("file://") + m_folder.filePath(text("two.html")));
}

void tst_LauncherWindows::theChromeShowsNoPassword()
{
    AppConfig config;
    config.setShowChrome(true);
    Window window(config);

    window.frame()->setHtml(text("<p>"), QUrl(text("http://me:secret@host.example/")));

    QCOMPARE(window.view().findChild<QLineEdit *>()->text(), text("http://me@host.example/"));
}

void tst_LauncherWindows::theChromeGoesBackAndReloads()
{
    AppConfig config;
    config.setShowChrome(true);
    Window window(config);
    window.load(QUrl::fromLocalFile(m_folder.filePath(text("one.html"))));
    window.load(QUrl::fromLocalFile(m_folder.filePath(text("two.html"))));
    window.answer("document.title = 'changed'");
    const QList<QAction *> actions = window.view().findChild<QToolBar *>()->actions();
    QSignalSpy loaded(window.view().page(), SIGNAL(loadFinished(bool)));

    actions.at(2)->trigger(); // reload
    for (int i = 0; i < 2000 && loaded.isEmpty(); ++i)
        QTest::qWait(10);
    QCOMPARE(window.answer("document.title"), text("two"));
    loaded.clear();
    actions.at(0)->trigger(); // back
    for (int i = 0; i < 2000 && loaded.isEmpty(); ++i)
        QTest::qWait(10);
    QCOMPARE(window.answer("document.title"), text("one"));
    QVERIFY(!actions.at(0)->isEnabled());
    QVERIFY(actions.at(1)->isEnabled());
}

void tst_LauncherWindows::theChromeIsOpaqueOverATransparentPage()
{
    AppConfig config;
    config.setShowChrome(true);
    config.setUseTransparentBackground(true);
    Window window(config);
    window.frame()->setHtml(text("<p>"));

    QCOMPARE(qAlpha(pictureOf(window.view()).pixel(1, 1)), 255);
    QCOMPARE(pictureOf(window.view()).pixel(200, 250), 0u);
}

void tst_LauncherWindows::aPageThatMayNotScrollDoesNot_data()
{
    QTest::addColumn<bool>("prohibited");
    QTest::addColumn<QString>("how");

    const char *const ways[] = { "script", "wheel", "key", "fragment" };
    for (const char *way : ways) {
        QTest::newRow((QByteArray(way) + ", prohibited").constData()) << true << text(way);
        QTest::newRow((QByteArray(way) + ", not prohibited").constData()) << false << text(way);
    }
}

void tst_LauncherWindows::aPageThatMayNotScrollDoesNot()
{
    QFETCH(bool, prohibited);
    QFETCH(QString, how);
    AppConfig config;
    config.setProhibitMainFrameScrolling(prohibited);
    Window window(config);
    window.load(QUrl::fromLocalFile(m_folder.filePath(text("high.html"))));
    window.answer("scrollings = 0; addEventListener('scroll', function() { ++scrollings }, true)");

    if (how == text("script"))
        window.answer("scrollTo(0, 200)");
    else if (how == text("wheel"))
        wheel(window.surface(), QPoint(200, 200));
    else if (how == text("key"))
        QTest::keyClick(window.surface(), Qt::Key_PageDown);
    else
        window.answer("location = '#end'");
    for (int i = 0; i < 2000 && window.answer("scrollings") == text("0"); ++i)
        QTest::qWait(10); // it is taken back at the event, which comes later

    QCOMPARE(window.frame()->scrollPosition().y() > 0, !prohibited);
    if (!prohibited)
        return;
    wheel(window.surface(), QPoint(50, 50)); // over a part, which may scroll
    for (int i = 0;
         i < 2000 && window.answer("document.getElementById('part').scrollTop") == text("0"); ++i)
        QTest::qWait(10);
    QVERIFY(window.answer("document.getElementById('part').scrollTop") != text("0"));
}

void tst_LauncherWindows::theErrorPageShowsTextAsText()
{
    AppConfig config;
    config.setEnableShowErrorPage(true);
    Window window(config);

    window.load(QUrl(text("nosuch://me:secret@host/<i>")));

    QCOMPARE(window.answer("document.querySelector('#reason').textContent"),
             text("Protocol \"nosuch\" is unknown"));
    QCOMPARE(window.answer("document.querySelector('#address').textContent"),
             text(ToolkitDifferences::either("nosuch://me:********@host/<i>",
                                             "nosuch://me:********@host/%3Ci%3E")));
    QVERIFY(!window.frame()->toHtml().contains(text("secret")));
    QVERIFY(window.view().showsErrorPage());
}

void tst_LauncherWindows::theErrorPageLeavesLaterPagesAlone()
{
    AppConfig config;
    config.setEnableShowErrorPage(true);
    Window window(config);

    window.load(QUrl(text("nosuch:thing")));
    window.load(QUrl::fromLocalFile(m_folder.filePath(text("one.html"))));

    QCOMPARE(window.answer("document.title"), text("one"));
    QVERIFY(!window.view().showsErrorPage());
}

void tst_LauncherWindows::bordersStayWhateverElseIsConfigured()
{
    AppConfig config;
    config.setUseCompositing(true);
    config.setShowDebugBorders(true);
    config.setUseLocalStorage(true);
    config.setUseFrameFlattening(true);
    config.setDisableSpatialNavigation(true);
    config.setLocalContentCanAccessRemoteUrls(false);
    Window window(config);
    AppConfig plain;
    plain.setUseCompositing(true);
    plain.setRemoteInspectorPort(freePort());
    Window other(plain); // its borders are its own affair
    const QString page = text("<!DOCTYPE html><body style='margin: 0'><div style='margin: 50px;"
                              "width: 100px; height: 100px; background: #0f0;"
                              "-webkit-transform: translateZ(0)'></div>");

    window.frame()->setHtml(page);
    other.frame()->setHtml(page);
    for (int i = 0; i < 2000 && !(hasLayer(window.view()) && hasLayer(other.view())); ++i)
        QTest::qWait(10);

    QCOMPARE(pictureOf(window.view()).pixel(100, 50) != 0xff00ff00u,
             ToolkitDifferences::hasBordersOfLayers());
    QCOMPARE(pictureOf(window.view()).pixel(100, 60), 0xff00ff00u);
    QCOMPARE(pictureOf(other.view()).pixel(100, 50), 0xff00ff00u);
}

void tst_LauncherWindows::theLaterOfTwoNamesDecides()
{
    AppConfig config;
    config.setOfflineStorageDatabaseEnabled(false);
    config.setUseOfflineStorageDatabase(true);
    Window on(config);
    config.setOfflineStorageDatabaseEnabled(true);
    config.setUseOfflineStorageDatabase(false);
    Window off(config);

    on.frame()->setHtml(text("<p>"));
    off.frame()->setHtml(text("<p>"));

    QCOMPARE(on.answer("typeof openDatabase"), text("function"));
    QCOMPARE(off.answer("typeof openDatabase"), text("undefined"));
}

void tst_LauncherWindows::withoutNetworkAccessNothingIsOpened_data()
{
    QTest::addColumn<int>("number");

    QTest::newRow("no module of the platform") << 0;
    QTest::newRow("a module that has none to offer") << 1;
    QTest::newRow("a platform that makes no module") << 2;
}

void tst_LauncherWindows::withoutNetworkAccessNothingIsOpened()
{
    QFETCH(int, number);
    NotingNetworkFactory offersNone;
    EmptyNetworkFactory makesNone;
    NetworkAccessManagerFactory *const factories[] = { nullptr, &offersNone, &makesNone };
    registerNetworkAccessManagerFactory(factories[number]);
    AppConfig config;
    config.setUrl(m_folder.filePath(text("one.html")));
    config.setUseDiskCache(true);
    config.setUseDiskCookies(true);
    config.setHttpProxy(text("proxy.example:8080"));
    config.setCertPath(text("/c.pem"));
    Window window(config);
    registerNetworkAccessManagerFactory(&m_networks);

    QCOMPARE(failureOf(window.view()), text("it has no network access"));
    QCOMPARE(window.frame()->url(), QUrl());
}

void tst_LauncherWindows::theToolkitsOwnNetworkAccessWillDo_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("output");

    const QString refused = QString(text("http://127.0.0.1:%1/")).arg(freePort());
    const QString file = text("file://") + m_folder.filePath(text("one.html"));
    QTest::newRow("a page that is there") << file << QString() << text("tv  loaded: ") + file;
    QTest::newRow("a server that is not")
        << refused << text("the page ") + refused + text(" does not load: Connection refused")
        << text("tv  not loaded: ") + refused + text(": Connection refused");
}

void tst_LauncherWindows::theToolkitsOwnNetworkAccessWillDo()
{
    QFETCH(QString, address);
    QFETCH(QString, failure);
    QFETCH(QString, output);
    PlainNetworkFactory networks;
    registerNetworkAccessManagerFactory(&networks);
    AppConfig config;
    config.setUrl(address);
    config.setPrintLoadedUrls(true);
    Window window(config);
    registerNetworkAccessManagerFactory(&m_networks);

    const Output out(stdout);
    QCOMPARE(failureOf(window.view()), failure);
    QVERIFY2(out.text().contains(output + text("\n")), qPrintable(out.text()));
}

void tst_LauncherWindows::withoutAFactoryPagesFindNoExtension_data()
{
    QTest::addColumn<bool>("hasFactory");
    QTest::addColumn<QString>("found");

    QTest::newRow("with one") << true << text("one, object");
    QTest::newRow("without") << false << text("one, undefined");
}

void tst_LauncherWindows::withoutAFactoryPagesFindNoExtension()
{
    QFETCH(bool, hasFactory);
    AppConfig config;
    config.setUrl(m_folder.filePath(text("one.html")));
    Window window(config);
    registerZarexExtFactory(hasFactory ? &m_extensions : nullptr);
    const QString failure = failureOf(window.view());
    registerZarexExtFactory(&m_extensions);

    QCOMPARE(failure, QString());
    QTEST(window.answer("document.title + ', ' + typeof zarexExt"), "found");
}

// The server takes the connection, and never answers.
void tst_LauncherWindows::whatTheUserBreaksOffHasNoReason()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const QString address = QString(text("http://127.0.0.1:%1/")).arg(server.serverPort());
    AppConfig config;
    config.setUrl(address);
    Window window(config);
    QSignalSpy failed(&window.view(), SIGNAL(failed(QString)));

    window.view().start();
    for (int i = 0; i < 2000 && !server.hasPendingConnections(); ++i)
        QTest::qWait(10);
    window.view().page()->triggerAction(QWebPage::Stop);

    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), text("the page ") + address + text(" does not load"));
    QVERIFY(!window.view().isTriedAgain());
}

void tst_LauncherWindows::aLauncherNeedsNoLayer()
{
    delete new PassingLayer;
    Options options;
    QCOMPARE(options.parse(QStringList(text("--once"))), text("unknown option --once"));
    QVERIFY(!Options::helpText().contains(text("--once")));
    QVERIFY(Options::helpText().contains(text("--timeout MS")));
    QCOMPARE(options.parse(QStringList(text("other"))), QString());

    const Output out(stdout);
    Launcher launcher(options);
    QSignalSpy settled(&launcher, SIGNAL(settled()));
    QVERIFY(launcher.start());
    for (int i = 0; i < 2000 && settled.isEmpty(); ++i)
        QTest::qWait(10);

    QCOMPARE(launcher.visibleViews().size(), 1);
    QWebFrame *frame = launcher.visibleViews().at(0)->page()->mainFrame();
    QCOMPARE(askPage(frame, text("document.title")).text, text("\"two\""));
}

void tst_LauncherWindows::theNetworkModuleIsToldOfTheCertificate_data()
{
    QTest::addColumn<QVariant>("certificate");
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<QVariant>("passPhrase");
    QTest::addColumn<QString>("told");

    const QVariant none;
    const QVariant file = text("/c.pem");
    const QVariant key = text("/k.pem");
    QTest::newRow("three strings")
        << file << key << QVariant(text("hush")) << text("/c.pem /k.pem hush");
    QTest::newRow("two without a pass phrase") << file << key << none << text("/c.pem /k.pem");
    QTest::newRow("three with an empty one")
        << file << key << QVariant(text("")) << text("/c.pem /k.pem ");
    QTest::newRow("two with one that cannot be used")
        << file << key << QVariant(4711) << text("/c.pem /k.pem");
    QTest::newRow("one file for both") << file << none << none << text("/c.pem /c.pem");
    QTest::newRow("none at all") << none << none << none << QString();
    QTest::newRow("an empty certificate is none")
        << QVariant(text("")) << none << none << QString();
}

void tst_LauncherWindows::theNetworkModuleIsToldOfTheCertificate()
{
    QFETCH(QVariant, certificate);
    QFETCH(QVariant, key);
    QFETCH(QVariant, passPhrase);
    QFETCH(QString, told);
    NotingNetworkFactory networks;
    registerNetworkAccessManagerFactory(&networks);
    AppConfig config;
    config.setCertPath(certificate);
    config.setCertPrivateKey(key);
    config.setCertPassPhrase(passPhrase);

    Output err(stderr);
    Window window(config);

    registerNetworkAccessManagerFactory(&m_networks);
    QCOMPARE(networks.noted.join(text(" ")), told);
}

void tst_LauncherWindows::aKeptWindowIsShownAgainAsItWas()
{
    Output out(stdout);
    Options options;
    options.parse(QStringList() << text("kept") << text("other"));
    Launcher launcher(options);
    QSignalSpy settled(&launcher, SIGNAL(settled()));
    QVERIFY(launcher.start());
    for (int i = 0; i < 2000 && settled.isEmpty(); ++i)
        QTest::qWait(10);
    QPointer<ApplicationView> kept;
    QPointer<ApplicationView> other;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (int i = 0; i < windows.size(); ++i) {
        ApplicationView *view = qobject_cast<ApplicationView *>(windows.at(i));
        if (view && view->tag() == text("kept"))
            kept = view;
        if (view && view->tag() == text("other"))
            other = view;
    }
    kept->page()->mainFrame()->evaluateJavaScript(text("document.title = 'changed'"));

    kept->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(kept && !kept->isVisible());
    other->page()->mainFrame()->evaluateJavaScript(text("zarexExt.open('kept')"));

    QVERIFY(kept->isVisible());
    QCOMPARE(askPage(kept->page()->mainFrame(), text("document.title")).text, text("\"changed\""));
    QVERIFY(out.text().contains(text("other  opens: kept\nkept  is shown again\n")));

    other->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!other);

    kept->page()->mainFrame()->evaluateJavaScript(text("zarexExt.open('other')"));
    QCOMPARE(launcher.visibleViews().size(), 2);
    QCOMPARE(launcher.visibleViews().at(1)->tag(), text("other"));
}

void tst_LauncherWindows::aPageThatClosesItsWindowCloses()
{
    Output out(stdout);
    QPointer<ApplicationView> view(new ApplicationView(text("tv")));
    view->show();

    view->page()->mainFrame()->evaluateJavaScript(text("window.close()"));
    for (int i = 0; i < 2000 && view; ++i) {
        QTest::qWait(10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // Qt 4 leaves them
    }

    QVERIFY(!view);
}

void tst_LauncherWindows::anUnattendedPageStopsAScriptThatDoesNotEnd()
{
    Output out(stdout);
    ApplicationView view(text("tv"), UnattendedPage::make);
    bool stop = false;

    QVERIFY(QMetaObject::invokeMethod(view.page(), "shouldInterruptJavaScript",
                                      Q_RETURN_ARG(bool, stop)));

    QVERIFY(stop);
    QCOMPARE(out.text(), text("tv  a script that did not come to an end was stopped\n"));
}

void tst_LauncherWindows::aPageAnswersAsJson_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("answer");

    QTest::newRow("number") << text("6*7") << text("42");
    QTest::newRow("text") << text("document.title") << text("\"A title\"");
    QTest::newRow("text in two lines") << text("'a\\nb'") << text("\"a\\nb\"");
    QTest::newRow("quotes, percent and umlaut")
        << text("'\"%1\\''+\"\\u00e4\"") << text("\"\\\"%1'\xe4\"");
    QTest::newRow("object") << text("({a:[1,null,true]})") << text("{\"a\":[1,null,true]}");
    QTest::newRow("nothing") << text("undefined") << text("undefined");
    QTest::newRow("function") << text(
        "(function(){})") << text(ToolkitDifferences::either("function () {}", "function (){}"));
    QTest::newRow("ring") << text("r={};r.r=r;r") << text("[object Object]");
    QTest::newRow("statements in two lines") << text("var a=1 // one\na+1") << text("2");
    QTest::newRow("variable of the page") << text("ofThePage") << text("5");
}

void tst_LauncherWindows::aPageAnswersAsJson()
{
    QFETCH(QString, script);
    QFETCH(QString, answer);
    QWebPage page;
    page.mainFrame()->setHtml(text("<title>A title</title><script>ofThePage = 5</script>"));

    const PageAnswer given = askPage(page.mainFrame(), script);

    QVERIFY(given.ok);
    QCOMPARE(given.text, answer);
}

NUV_GUI_TEST_MAIN(tst_LauncherWindows)

#include "tst_launcherwindows.moc"
