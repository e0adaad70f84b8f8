// SPDX-License-Identifier: MIT
#include "tests/support/testmain.h"

#include "values/passwords.h"

/// Which part of an address is its password.
class tst_Passwords : public QObject
{
    Q_OBJECT

private slots:
    void aPasswordIsMaskedInEveryForm_data();
    void aPasswordIsMaskedInEveryForm();
    void addressesWithoutAPasswordStay_data();
    void addressesWithoutAPasswordStay();
    void proxiesWithoutThePasswordsSignAreMasked_data();
    void proxiesWithoutThePasswordsSignAreMasked();
    void sentencesKeepTheirWords_data();
    void sentencesKeepTheirWords();
};

namespace {

void row(const char *given, const char *masked)
{
    QTest::newRow(given) << QString::fromLatin1(given) << QString::fromLatin1(masked);
}

void row(const char *given)
{
    row(given, given);
}

} // namespace

void tst_Passwords::aPasswordIsMaskedInEveryForm_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("masked");
    row("-----BEGIN PRIVATE KEY-----\nMIIE\n-----END PRIVATE KEY-----\n",
        "-----BEGIN PRIVATE KEY-----********-----END PRIVATE KEY-----\n");
    row("-----BEGIN RSA PRIVATE KEY-----\nMIIE", "-----BEGIN RSA PRIVATE KEY-----********");
    row("-----BEGIN A KEY-----\n-----BEGIN PRIVATE KEY-----\nMIIE\n-----END PRIVATE KEY-----\n"
        "-----BEGIN EC PRIVATE KEY-----\nMHcC",
        "-----BEGIN A KEY-----\n-----BEGIN PRIVATE KEY-----********-----END PRIVATE KEY-----\n"
        "-----BEGIN EC PRIVATE KEY-----********");
    row("http://me:secret@host/ -----BEGIN PRIVATE KEY-----\nMIIE\n-----END PRIVATE KEY-----",
        "http://me:********@host/ -----BEGIN PRIVATE KEY-----********-----END PRIVATE KEY-----");
    row("-----BEGIN PRIVATE KEY-----MIIE-----END PRIVATE KEY-----me:secret@host:80",
        "-----BEGIN PRIVATE KEY-----********-----END PRIVATE KEY-----me:********@host:80");
    row("http://me:-----BEGIN PRIVATE KEY-----MIIE-----END PRIVATE KEY-----@host/",
        "http://me:********@host/");
    row("me:secret@host:80", "me:********@host:80");
    row("me:secret@host", "me:********@host");
    row(":secret@host", ":********@host");
    row("me:pw with space@host", "me:********@host");
    row("me:se/cret@host:80", "me:********@host:80");
    row("me:se@cr@et@host", "me:********@host");
    row("me:se:cr:et@host", "me:********@host");
    row("me:1234/56@host", "me:********@host");
    row("me%3Asecret@host", "me%3A********@host");
    row("me%3Ase:cret@host", "me%3A********@host");
    row("me:se%3Acret@host", "me:********@host");
    row("svn+ssh://me:secret@host/", "svn+ssh://me:********@host/");
    row("do/main:secret@host", "do/main:********@host");
    row("http://me:secret@host/", "http://me:********@host/");
    row("HTTP://me:secret@host/", "HTTP://me:********@host/");
    row(" http://me:secret@host/", " http://me:********@host/");
    row("//me:secret@host/", "//me:********@host/");
    row("htps//me:secret@host/", "htps//me:********@host/");
    row("http:/me:secret@host/", "http:/me:********@host/");
    row("http:/me:secrethost/", "http:/me:********");
    row("http://secret@tv.example:80/a@b", "http://********@b");
    row("http//:me:secret@host/", "http//:********@host/");
    row("http://me:se/cret@host/a", "http://me:********@host/a");
    row("http://me:se?cr#et@host/a", "http://me:********@host/a");
    row("http://me:pw with space@host/", "http://me:********@host/");
    row("http://me:se@cr:et@host/", "http://me:********@host/");
    row("http://me:se%40cret@host/", "http://me:********@host/");
    row("http://me:1234/56@host/", "http://me:********@host/");
    row("http://me:secret@[fe80::1]:80/", "http://me:********@[fe80::1]:80/");
    row("http://me:secret@[bad/", "http://me:********@[bad/");
    row("http://[me:secret@host/", "http://[me:********@host/");
    row("http://me:secret@host/?to=you@there", "http://me:********@there");
    row("http://me:secrethost/", "http://me:********");
    row("http://me:secrethost:80/", "http://me:********");
    row("http://me:123456789/", "http://me:********");
    row("http://me:!!!/", "http://me:********");
    row("http://me:sec@{ret/", "http://me:********");
    row("http:/[me:secrethost/", "http:/[me:********");
    row("http:////me:secret@host/", "http:////me:********@host/");
    row("http://secret@host/", "http://********@host/");
    row("http://secret@host/a@b", "http://********@b");
    row("http//secret@host/", "********@host/");
    row("http@//me:secret@host/", "********@host/");
    row("http://me#secret@host/", "http://********@host/");
    row("http:/null/me:secret@host/", "http:/null/me:********@host/");
    row("http:/./me:secret@host/", "http:/./me:********@host/");
    row("http:/[/me:secret@host/", "http:/[/me:********@host/");
    row("http:/#me:secret@host/", "http:/#me:********@host/");
    row("http://host/a:secret@c", "http://********@c");
    row("http://meVok/pw:se/cret@host/", "http://********@host/");
    row("h//ttp://me:secrethost/", "h//ttp://me:********");
    row("http:/x/me:secrethost/", "http:/x/me:********");
    row("http://me:se@cret%2Fhost/", "http://me:********");
    row("http://secret@host:8080/", "http://********@host:8080/");
    row("http://me;secret@host/", "http://********@host/");
    row("http://me;secret@host:80", "http://********@host:80");
    row("http:/;/me:secret@host/", "http:/;/me:********@host/");
    row("h;ttp://me:secrethost/", "h;ttp://me:********");
    row("http://me:sec@ret'host/", "http://me:********");
    row("secret@proxy:8080", "********@proxy:8080");
    row("http://me:********@host/", "http://me:********@host/");
}

void tst_Passwords::aPasswordIsMaskedInEveryForm()
{
    QFETCH(QString, given);
    QFETCH(QString, masked);
    QCOMPARE(Passwords::maskedAddress(given), masked);
}

void tst_Passwords::addressesWithoutAPasswordStay_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("masked");
    row("-----BEGIN CERTIFICATE-----\nMIIE\n-----END CERTIFICATE-----\n");
    row("-----BEGIN PRIVATE KEY-----");
    row("-----BEGIN CERTIFICATE-----\nno PRIVATE KEY-----\nMIIE");
    row("no PRIVATE KEY-----\nMIIE");
    row("");
    row("page.html");
    row("a/page@home.html");
    row("http://host/");
    row("http://host:8080/");
    row("http://host:/");
    row("me@host");
    row("http://tv.example:8080/@home");
    row("http://localhost:8080/@home");
    row("http://[fe80::1]:8080/a@b");
    row("http://[fe80::1/");
    row("http://host:8080,");
    row("http://host:99999/");
    row("http://tv.example/@home");
    row("http://localhost/@home");
    row("http://john.doe:1234/56@host"); // its host is john.doe, and "/56@host" the path
    row("Mozilla/5.0 (Linux; rv:10)");
    row("a:b");
}

void tst_Passwords::addressesWithoutAPasswordStay()
{
    QFETCH(QString, given);
    QFETCH(QString, masked);
    QCOMPARE(Passwords::maskedAddress(given), masked);
    QCOMPARE(Passwords::maskedText(given), masked);
}

void tst_Passwords::proxiesWithoutThePasswordsSignAreMasked_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("masked");
    row("me:secretproxy:8080", "me:********");
    row("me:secret", "me:********");
    row("secret@proxy:8080", "********@proxy:8080");
    row("me:secret@proxy:8080", "me:********@proxy:8080");
    row("proxy:8080");
    row("proxy:99999");
    row("proxy");
    row("[::1]:8080");
}

void tst_Passwords::proxiesWithoutThePasswordsSignAreMasked()
{
    QFETCH(QString, given);
    QFETCH(QString, masked);
    QCOMPARE(Passwords::maskedAddress(given, Passwords::Proxy), masked);
}

void tst_Passwords::sentencesKeepTheirWords_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("masked");
    row("its private key -----BEGIN EC PRIVATE KEY-----\nMIIE\n-----END EC PRIVATE KEY----- for "
        "http://me:pw@host/ cannot be read",
        "its private key -----BEGIN EC PRIVATE KEY-----********-----END EC PRIVATE KEY----- for "
        "http://me:********@host/ cannot be read");
    row("tv: HttpProxy = me:secret@proxy:80 is used",
        "tv: HttpProxy = me:********@proxy:80 is used");
    row("\"me:secret@proxy\" and \"me:sec2ret@proxy\"",
        "\"me:********@proxy\" and \"me:********@proxy\"");
    row("HttpProxy = \"ttp://me:secret@proxy.1\" cannot be used; it takes host:port",
        "HttpProxy = \"ttp://me:********@proxy.1\" cannot be used; it takes host:port");
    row("HttpProxy = http://me:secret@proxy:1\n", "HttpProxy = http://me:********@proxy:1\n");
    row("the page http://me:a b/c@host/ does not load: no host",
        "the page http://me:********@host/ does not load: no host");
    row("http://me:secret@host/ leads to https://me:sec2ret@host/a",
        "http://me:********@host/ leads to https://me:********@host/a");
    row("http://me:secrethost/ does not load", "http://me:******** does not load");
    row("tv: console: a.js:12: mail me@tv.example or you@tv.example");
    row("loaded: http://tv.example:80/a, from me@tv.example");
    row("there is nothing: a, b and c");
    row("the page https://127.0.0.1:45515 does not load: error:0A:SSL; see /tmp/a/b.pem");
    row("HttpProxy socks5://h:80: it cannot be used");
    row("HttpProxy: it takes host:port, not \"socks5://h:80\"\n");
    row("the page file:///tv/no@ne.html does not load: Error opening /tv/no@ne.html: No such file");
    row("the page file:///tv/a.html does not use me:secret@proxy:80",
        "the page file:///tv/a.html does not use me:********@proxy:80");
}

void tst_Passwords::sentencesKeepTheirWords()
{
    QFETCH(QString, given);
    QFETCH(QString, masked);
    QCOMPARE(Passwords::maskedText(given), masked);
    QCOMPARE(Passwords::maskedText(masked), masked);
}

NUV_TEST_MAIN(tst_Passwords)

#include "tst_passwords.moc"
