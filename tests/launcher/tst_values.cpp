// SPDX-License-Identifier: MIT
#include "examples/launcher/values/hostname.h"
#include "examples/launcher/values/pageaddress.h"
#include "examples/launcher/values/proxyaddress.h"
#include "examples/launcher/values/scriptfile.h"
#include "examples/launcher/values/useragent.h"
#include "examples/launcher/values/webaddress.h"
#include "tests/support/restrictions.h"
#include "tests/support/temporarydir.h"
#include "tests/support/testmain.h"
#include "tests/support/toolkitdifferences.h"

#include <QDir>

#include <sys/stat.h>

/// What strings of the configuration mean, why others cannot be used, and what is proposed instead.
class tst_Values : public QObject
{
    Q_OBJECT

private slots:
    void proxiesAreRead_data();
    void proxiesAreRead();
    void otherProxiesAreRefused_data();
    void otherProxiesAreRefused();
    void referrersAreRead_data();
    void referrersAreRead();
    void otherReferrersAreRefused_data();
    void otherReferrersAreRefused();
    void pageAddressesAreRead_data();
    void pageAddressesAreRead();
    void otherPageAddressesAreRefused_data();
    void otherPageAddressesAreRefused();
    void domainsAreRead_data();
    void domainsAreRead();
    void otherDomainsAreRefused_data();
    void otherDomainsAreRefused();
    void hostsAreWithinADomain_data();
    void hostsAreWithinADomain();
    void aUserAgentIsOneLine();
    void scriptsAreFound();
    void aScriptThatCannotBeReadIsRefused();
    void otherScriptsAreRefused_data();
    void otherScriptsAreRefused();
};

namespace {

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

void addTextColumns()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
}

void row(const char *given, const char *expected)
{
    QTest::newRow(*given ? given : "an empty text") << text(given) << text(expected);
}

void addRefusalColumns()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("instead");
}

void refused(const char *given, const char *reason, const char *instead = "")
{
    QTest::newRow(*given ? given : "an empty text") << text(given) << text(reason) << text(instead);
}

} // namespace

void tst_Values::proxiesAreRead_data()
{
    addTextColumns();
    row("proxy.example:8080", "host=proxy.example port=8080 user= password=");
    row("http://proxy.example:8080", "host=proxy.example port=8080 user= password=");
    row("HTTP://Proxy.Example:8080/", "host=proxy.example port=8080 user= password=");
    row("proxy:1", "host=proxy port=1 user= password=");
    row("my_proxy:65535", "host=my_proxy port=65535 user= password=");
    row("10.0.0.1:3128", "host=10.0.0.1 port=3128 user= password=");
    row("[::1]:3128", "host=::1 port=3128 user= password=");
    row("me@proxy:1", "host=proxy port=1 user=me password=");
    row("me:pw@proxy:1", "host=proxy port=1 user=me password=pw");
    row("http://me:pw@proxy:1/", "host=proxy port=1 user=me password=pw");
    row("me:p w@proxy:1", "host=proxy port=1 user=me password=p w");
    row("me:p/w@proxy:1", "host=proxy port=1 user=me password=p/w");
    row("me:p@w@proxy:1", "host=proxy port=1 user=me password=p@w");
    row("me:p:w@proxy:1", "host=proxy port=1 user=me password=p:w");
    row("me:p%40w%2f@proxy:1", "host=proxy port=1 user=me password=p@w/");
    row("me:50%@proxy:1", "host=proxy port=1 user=me password=50%");
    row("me:50%zz@proxy:1", "host=proxy port=1 user=me password=50%zz");
    row("b\xc3\xbc"
        "cher.example:80",
        "host=xn--bcher-kva.example port=80 user= password=");
}

void tst_Values::proxiesAreRead()
{
    QFETCH(QString, given);
    const Parsed<ProxyAddress> proxy = parseProxy(given);
    QCOMPARE(proxy.objection.reason, QString());
    QFETCH(QString, expected);
    QCOMPARE(QString(QLatin1String("host=%1 port=%2 user=%3 password=%4"))
                 .arg(proxy.value.host, QString::number(proxy.value.port), proxy.value.user,
                      proxy.value.password),
             expected);
}

void tst_Values::otherProxiesAreRefused_data()
{
    addRefusalColumns();
    refused("", "it is empty");
    for (const char *word : { "none", "No", "off", "DIRECT", "direct://", "system", "auto" })
        refused(word, "that is no address; without the key there is no proxy");
    refused("proxy.example", "a port is missing", "proxy.example:8080");
    refused("proxy.example:", "a port is missing", "proxy.example:8080");
    refused("me:pw@proxy.example", "a port is missing", "me:pw@proxy.example:8080");
    refused("http://proxy.example", "a port is missing", "proxy.example:8080");
    refused("proxy:99999", "the port is not a number from 1 to 65535");
    refused("proxy:0", "the port is not a number from 1 to 65535");
    refused("proxy:http", "the port is not a number from 1 to 65535");
    refused("proxy:8080/path", "nothing may follow the port", "proxy:8080");
    refused("proxy:8080?x", "nothing may follow the port", "proxy:8080");
    refused("https://h:3128", "a proxy is reached over plain http", "h:3128");
    refused("https://h", "a proxy is reached over plain http", "h:8080");
    refused("socks5://h:1080", "a proxy is reached over plain http", "h:1080");
    refused(" h:1", "there is a blank around the address", "h:1");
    refused("h:1\n", "there is a blank around the address", "h:1");
    refused("h x:1", "the host is not a name that a host can have");
    refused(":8080", "the host is missing");
    refused("http://", "the host is missing");
    refused("http:///proxy:8080", "the host is missing");
    refused("me:pw@:8080", "the host is missing");
    refused("me:pw@", "the host is missing");
    refused("::1:3128", "the host is missing");
    refused("fe80::1:3128", "an IPv6 address must be in brackets, with the port after them");
    refused("[fe80::1:3128", "the host is not a name that a host can have");
    refused("a..b:1", "the host is not a name that a host can have");
}

void tst_Values::otherProxiesAreRefused()
{
    QFETCH(QString, given);
    QFETCH(QString, reason);
    QFETCH(QString, instead);
    const Parsed<ProxyAddress> proxy = parseProxy(given);
    QCOMPARE(proxy.objection.reason, reason);
    QCOMPARE(proxy.objection.instead, instead);
}

void tst_Values::referrersAreRead_data()
{
    addTextColumns();
    row("http://portal.example/", "http://portal.example/");
    row("https://portal.example", "https://portal.example");
    row("HTTPS://portal.example/a?b=c", "https://portal.example/a?b=c");
    row("http://me:pw@portal.example:8080/a#b", "http://portal.example:8080/a");
    row("http://[::1]/", "http://[::1]/");
    row("http://portal.example/a b", "http://portal.example/a%20b");
}

void tst_Values::referrersAreRead()
{
    QFETCH(QString, given);
    QFETCH(QString, expected);
    const Parsed<QUrl> referrer = parseReferrer(given);
    QCOMPARE(referrer.objection.reason, QString());
    QCOMPARE(QString::fromLatin1(referrer.value.toEncoded().constData()), expected);
}

void tst_Values::otherReferrersAreRefused_data()
{
    addRefusalColumns();
    const char scheme[] = "it does not begin with http:// or https://";
    refused("", "it is empty");
    refused("portal.example/", scheme, "https://portal.example/");
    refused("portal.example:8080/", scheme, "https://portal.example:8080/");
    refused("htps://portal.example/", scheme, "https://portal.example/");
    refused("ftp://portal.example/", scheme, "https://portal.example/");
    refused("file:///tmp/x", scheme, "https://tmp/x");
    refused("about:blank", scheme);
    refused("http:/portal.example/", "two slashes must follow the colon", "http://portal.example/");
    refused("http://", "the host is missing");
    refused(" http://portal.example/", "there is a blank around the address",
            "http://portal.example/");
    refused("http://portal.example:99999/", "the port is not a number from 1 to 65535");
}

void tst_Values::otherReferrersAreRefused()
{
    QFETCH(QString, given);
    QFETCH(QString, reason);
    QFETCH(QString, instead);
    const Parsed<QUrl> referrer = parseReferrer(given);
    QCOMPARE(referrer.objection.reason, reason);
    QCOMPARE(referrer.objection.instead, instead);
}

void tst_Values::pageAddressesAreRead_data()
{
    addTextColumns();
    row("http://tv.example/", "http://tv.example/");
    row("https://tv.example:8443/a?b#c", "https://tv.example:8443/a?b#c");
    row("HTTP://TV.example", "http://tv.example");
    row("http://me:pw@tv.example/", "http://me:pw@tv.example/");
    row("http://10.0.0.1/", "http://10.0.0.1/");
    row("http://[fe80::1]:8080/", "http://[fe80::1]:8080/");
    row("http://localhost:8080/", "http://localhost:8080/");
    row("http://my_box/", "http://my_box/");
    row("ftp://tv.example/x.html", "ftp://tv.example/x.html");
    row("http://tv.example/a b", "http://tv.example/a%20b");
    row("about:blank", "about:blank");
    row("data:text/html,<p>x</p>", "data:text/html,%3Cp%3Ex%3C/p%3E");
    row("qrc:/menu.html", "qrc:/menu.html");
    row("file:///usr/share/tv/menu.html", "file:///usr/share/tv/menu.html");
    row("file:/usr/share/tv/menu.html", "file:///usr/share/tv/menu.html");
    row("file://localhost/menu.html", "file://localhost/menu.html");
    row("/usr/share/tv/menu.html", "file:///usr/share/tv/menu.html");
    row("pages/menu.html", "file:///etc/tv/pages/menu.html");
    row("../menu.html?a=1#top", "file:///etc/menu.html?a=1#top");
    row("my%20menu.html", "file:///etc/tv/my%20menu.html");
    row("my menu.html", "file:///etc/tv/my%20menu.html");
}

void tst_Values::pageAddressesAreRead()
{
    QFETCH(QString, given);
    QFETCH(QString, expected);
    const Parsed<QUrl> address = toPageAddress(given, text("/etc/tv"));
    QCOMPARE(address.objection.reason, QString());
    QCOMPARE(QString::fromLatin1(address.value.toEncoded().constData()), expected);
}

void tst_Values::otherPageAddressesAreRefused_data()
{
    addRefusalColumns();
    const char unknown[] = "nothing loads addresses of this scheme";
    const char port[] = "the port is not a number from 1 to 65535";
    refused("", "it is empty");
    refused("  ", "it is empty");
    refused("htps://tv.example/", unknown, "https://tv.example/");
    refused("htp://tv.example/", unknown, "http://tv.example/");
    refused("hhtp://tv.example/", unknown, "http://tv.example/");
    refused("htttps://tv.example/", unknown, "https://tv.example/");
    refused("ttp://tv.example/", unknown, "http://tv.example/");
    refused("htpp://tv.example/", unknown, "http://tv.example/");
    refused("hxtp://tv.example/", unknown, "http://tv.example/");
    refused("hhtttp://tv.example/", unknown, "http://tv.example/");
    refused("hhttttp://tv.example/", unknown);
    refused("dvb://1.2.3", unknown);
    refused("mailto:me@tv.example", unknown);
    refused("javascript:alert(1)", "a script is no page");
    refused("localhost:8080/x", "the scheme is missing", "http://localhost:8080/x");
    refused("tv.example:8080", "the scheme is missing", "http://tv.example:8080");
    refused("my_box:8080/", "the scheme is missing", "http://my_box:8080/");
    refused("//tv.example/", "the scheme is missing", "https://tv.example/");
    refused("C:/tv/menu.html", "it is a path of another system, not an address");
    refused("https:/tv.example/", "two slashes must follow the colon", "https://tv.example/");
    refused("https:tv.example/", "two slashes must follow the colon", "https://tv.example/");
    refused("http:\\\\tv.example\\", "two slashes must follow the colon", "http://tv.example/");
    refused("https:///index.html", "the host is missing", "https://index.html");
    refused("https://", "the host is missing");
    refused("http://:80/", "the host is missing");
    refused("http:?x", "the host is missing");
    refused(" http://tv.example/", "there is a blank before the address", "http://tv.example/");
    refused("\thtps:/tv.example/", "there is a blank before the address", "https://tv.example/");
    refused("https://[fe80::1/", "the ] after the host is missing", "https://[fe80::1]/");
    refused("https://fe80::1/", "an IPv6 address must be in brackets", "https://[fe80::1]/");
    refused("http://tv.example:99999/", port);
    refused("http://tv.example:0/", port);
    refused("http://tv.example:80a/", port);
    refused("http://me:a/b@tv.example/", "a / in a password must be written %2F",
            "http://me:a%2Fb@tv.example/");
    refused("http://tv example/", "the host is not a name that a host can have");
    refused("http://http://tv.example/", "it begins with a scheme twice", "http://tv.example/");
    refused("http3://tv.example/", unknown, "http://tv.example/");
    refused("qrc://[/menu.html", "it is not an address");
    if (ToolkitDifferences::isQt4())
        refused("pages[//menu.html", "it is not an address");
    refused("file://menu.html", "three slashes must follow file:", "file:///menu.html");
    refused("file:menu.html", "the path of a file begins with a slash here", "menu.html");
}

void tst_Values::otherPageAddressesAreRefused()
{
    QFETCH(QString, given);
    QFETCH(QString, reason);
    QFETCH(QString, instead);
    const Parsed<QUrl> address = toPageAddress(given, text("/etc/tv"));
    QCOMPARE(address.objection.reason, reason);
    QCOMPARE(address.objection.instead, instead);
}

void tst_Values::domainsAreRead_data()
{
    addTextColumns();
    row("tv.example", "tv.example");
    row("TV.Example.", "tv.example");
    row("localhost", "localhost");
    row("my_box.example", "my_box.example");
    row("10.0.0.1", "10.0.0.1");
    row("[::1]", "::1");
    row("FE80::1", "fe80::1");
    row("b\xc3\xbc"
        "cher.example",
        "xn--bcher-kva.example");
}

void tst_Values::domainsAreRead()
{
    QFETCH(QString, given);
    QFETCH(QString, expected);
    const Parsed<QString> domain = HostName::parseDomain(given);
    QCOMPARE(domain.objection.reason, QString());
    QCOMPARE(domain.value, expected);
}

void tst_Values::otherDomainsAreRefused_data()
{
    addRefusalColumns();
    const char below[] = "the domain alone belongs here: what is below it is granted as well";
    refused("", "it is empty");
    refused(" ", "there is a blank around the domain");
    refused("tv.example ", "there is a blank around the domain", "tv.example");
    refused("https://tv.example", "the domain alone belongs here, without a scheme", "tv.example");
    refused("https://me@tv.example:80/a?b", "the domain alone belongs here, without a scheme",
            "tv.example");
    refused("//tv.example", "the domain alone belongs here, without a scheme", "tv.example");
    refused("tv.example/", "the domain alone belongs here, without a path", "tv.example");
    refused("tv.example/a", "the domain alone belongs here, without a path", "tv.example");
    refused("tv.example:8080", "the domain alone belongs here, without a port", "tv.example");
    refused("[::1]:8080", "the domain alone belongs here, without a port", "[::1]");
    refused("me@tv.example", "the domain alone belongs here, without a user", "tv.example");
    refused("*.tv.example", below, "tv.example");
    refused(".tv.example", below, "tv.example");
    refused("*", below);
    refused("tv..example", "it is not the name of a domain");
    refused("tv example", "it is not the name of a domain");
    refused("tv\x01.example", "it is not the name of a domain");
    refused("tv\x7f.example", "it is not the name of a domain");
    refused("a.example,b.example", "it is not the name of a domain");
}

void tst_Values::otherDomainsAreRefused()
{
    QFETCH(QString, given);
    QFETCH(QString, reason);
    QFETCH(QString, instead);
    const Parsed<QString> domain = HostName::parseDomain(given);
    QCOMPARE(domain.objection.reason, reason);
    QCOMPARE(domain.objection.instead, instead);
    QCOMPARE(domain.value, QString());
}

void tst_Values::hostsAreWithinADomain_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<bool>("expected");
    QTest::newRow("itself") << text("tv.example") << text("tv.example") << true;
    QTest::newRow("below it") << text("a.b.tv.example") << text("tv.example") << true;
    QTest::newRow("with a dot at the end") << text("tv.example.") << text("tv.example") << true;
    QTest::newRow("in capitals") << text("TV.EXAMPLE") << text("tv.example") << true;
    QTest::newRow("above it") << text("example") << text("tv.example") << false;
    QTest::newRow("the same letters") << text("mytv.example") << text("tv.example") << false;
    QTest::newRow("the same number") << text("10.0.0.1") << text("10.0.0.1") << true;
    QTest::newRow("the end of a number") << text("10.0.0.1") << text("0.0.1") << false;
    QTest::newRow("the same number of IPv6") << text("[::1]") << text("::1") << true;
    QTest::newRow("no host") << text("") << text("tv.example") << false;
    QTest::newRow("no domain") << text("tv.example") << text("") << false;
}

void tst_Values::hostsAreWithinADomain()
{
    QFETCH(QString, host);
    QFETCH(QString, domain);
    QFETCH(bool, expected);
    QCOMPARE(HostName::isWithin(HostName::normalized(host), HostName::normalized(domain)),
             expected);
}

void tst_Values::aUserAgentIsOneLine()
{
    const QString name = text("Mozilla/5.0 (Linux) Box/1.0");
    QCOMPARE(parseUserAgent(name).value, name);
    QVERIFY(parseUserAgent(name).isUsable());
    QVERIFY(parseUserAgent(QString()).isUsable());
    QVERIFY(parseUserAgent(QString(QChar(0xfc))).isUsable());

    const Parsed<QString> injected = parseUserAgent(text("Box/1.0\r\nX-Admin: 1"));
    QVERIFY(!injected.isUsable());
    QCOMPARE(injected.objection.instead, text("Box/1.0 X-Admin: 1"));
    QVERIFY(!parseUserAgent(QString(QChar(0))).isUsable());
}

void tst_Values::scriptsAreFound()
{
    const TemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(text("scripts")));
    const QString script = folder.write(text("scripts/tv.js"), "1");
    QCOMPARE(findScript(text("scripts/tv.js"), folder.path()).value, script);
    QVERIFY(findScript(text("scripts/tv.js"), folder.path()).isUsable());
    QCOMPARE(findScript(script, text("/nowhere")).value, script);
    QVERIFY(findScript(script, text("/nowhere")).isUsable());
    folder.write(text("a;b.js"), "1");
    QVERIFY(findScript(text("a;b.js"), folder.path()).isUsable());
}

void tst_Values::aScriptThatCannotBeReadIsRefused()
{
    const TemporaryDir folder;
    const QString script = folder.write(text("tv.js"), "1");
    QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    QCOMPARE(::chmod(QFile::encodeName(script).constData(), 0000), 0);
    const AsNobody nobody;

    QCOMPARE(findScript(text("tv.js"), folder.path()).objection.reason,
             text("the file cannot be read"));
}

void tst_Values::otherScriptsAreRefused_data()
{
    addRefusalColumns();
    const char shell[] = "~ and $ mean something to a shell only: the path is written out";
    const char script[] = "it is a script, not the path of a file";
    refused("", "it is empty");
    refused("none.js", "there is no such file");
    refused("scripts", "it is a directory");
    refused(".", "it is a directory");
    refused("~/tv.js", shell);
    refused("$HOME/tv.js", shell);
    refused("alert(1)", script);
    refused("var a = 1;\nb()", script);
    refused("file:///tmp/tv.js", "it is an address, not a path", "/tmp/tv.js");
    refused("/dev/null", "it is not a file but a pipe or a device");
}

void tst_Values::otherScriptsAreRefused()
{
    QFETCH(QString, given);
    QFETCH(QString, reason);
    QFETCH(QString, instead);
    const TemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(text("scripts")));
    const Parsed<QString> file = findScript(given, folder.path());
    QCOMPARE(file.objection.reason, reason);
    QCOMPARE(file.objection.instead, instead);
}

NUV_TEST_MAIN(tst_Values)
#include "tst_values.moc"
