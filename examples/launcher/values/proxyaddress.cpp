// SPDX-License-Identifier: MIT
#include "values/proxyaddress.h"

#include "values/hostname.h"
#include "values/pattern.h"

namespace {

const char httpPrefix[] = "http://";

/// The parts of "scheme://user:password@host:port/", as they are written.
struct Parts {
    QString scheme; ///< with its "://"
    QString user; ///< with its "@"
    QString host;
    QString port; ///< with its ":"
    QString rest;
};

// An "@" or a slash can be part of the password, so the host begins after the last "@".
Parts partsOf(const QString &text)
{
    Parts parts;
    Pattern scheme("^[A-Za-z][A-Za-z0-9+.-]*://");
    if (scheme.isIn(text))
        parts.scheme = scheme.cap();
    const QString behindScheme = text.mid(parts.scheme.size());
    const int at = behindScheme.lastIndexOf(QLatin1Char('@'));
    parts.user = behindScheme.left(at + 1);
    const QString place = behindScheme.mid(at + 1);
    const int slash = Pattern("[/?#\\\\]").indexIn(place);
    const QString hostAndPort = slash < 0 ? place : place.left(slash);
    parts.rest = slash < 0 ? QString() : place.mid(slash);
    Pattern number("^\\[[^\\]]*\\]");
    number.indexIn(hostAndPort);
    const int colon = hostAndPort.indexOf(QLatin1Char(':'), number.cap().size());
    parts.host = colon < 0 ? hostAndPort : hostAndPort.left(colon);
    parts.port = colon < 0 ? QString() : hostAndPort.mid(colon);
    return parts;
}

bool isHexDigit(const QString &text, int at)
{
    return QString(QLatin1String("0123456789abcdefABCDEF")).contains(text.at(at));
}

// A percent sign without two digits means itself, as in the toolkit's addresses.
QString decoded(const QString &text)
{
    QByteArray bytes;
    for (int i = 0; i < text.size(); ++i) {
        const bool isEncoded = text.at(i) == QLatin1Char('%') && i + 2 < text.size()
            && isHexDigit(text, i + 1) && isHexDigit(text, i + 2);
        if (isEncoded) {
            bytes += QByteArray::fromHex(text.mid(i + 1, 2).toLatin1());
            i += 2;
        } else {
            bytes += QString(text.at(i)).toUtf8();
        }
    }
    return QString::fromUtf8(bytes.constData(), bytes.size());
}

// What other programs take for no proxy, or for a search of their own.
bool isWordForNone(const QString &text)
{
    return Pattern("^(none|no|off|direct|false|null|disabled|system|auto)(://)?$")
        .isIn(text.toLower());
}

Objection judge(const QString &text)
{
    const Parts parts = partsOf(text);
    const QString place = parts.user + parts.host + parts.port;
    if (text.isEmpty())
        return Objection("it is empty");
    if (isWordForNone(text))
        return Objection("that is no address; without the key there is no proxy");
    if (text.trimmed() != text)
        return Objection("there is a blank around the address", text.trimmed());
    if (!parts.scheme.isEmpty()
        && parts.scheme.compare(QLatin1String(httpPrefix), Qt::CaseInsensitive) != 0)
        return Objection("a proxy is reached over plain http", place);
    if (parts.host.isEmpty())
        return Objection("the host is missing");
    if (parts.port.count(QLatin1Char(':')) > 1 && !parts.host.startsWith(QLatin1Char('[')))
        return Objection("an IPv6 address must be in brackets, with the port after them");
    if (HostName::normalized(parts.host).isEmpty())
        return Objection("the host is not a name that a host can have");
    if (parts.port.size() <= 1)
        return Objection("a port is missing", parts.user + parts.host + QLatin1String(":8080"));
    if (HostName::toPort(parts.port.mid(1)) == 0)
        return Objection("the port is not a number from 1 to 65535");
    if (!parts.rest.isEmpty() && parts.rest != QLatin1String("/"))
        return Objection("nothing may follow the port", place);
    return Objection();
}

} // namespace

Parsed<ProxyAddress> parseProxy(const QString &text)
{
    Parsed<ProxyAddress> proxy;
    proxy.objection = withUsableProposal(judge(text), judge);
    if (!proxy.isUsable())
        return proxy;
    const Parts parts = partsOf(text);
    const QString user = parts.user.left(parts.user.size() - 1);
    const int colon = user.indexOf(QLatin1Char(':'));
    proxy.value.host = HostName::normalized(parts.host);
    proxy.value.port = HostName::toPort(parts.port.mid(1));
    proxy.value.user = decoded(colon < 0 ? user : user.left(colon));
    proxy.value.password = colon < 0 ? QString() : decoded(user.mid(colon + 1));
    return proxy;
}
