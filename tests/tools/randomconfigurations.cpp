// SPDX-License-Identifier: MIT
#include "tests/tools/randomconfigurations.h"

#include "tests/support/appconfigproperties.h"

#include <QList>

namespace {

const char *const tags[] = {
    "\"tv\"",
    "\"tv\"",
    "\"TV\"",
    "\"menu\"",
    "\"\"",
    "\" tv \"",
    "\"a/b\"",
    "\"\\u0000\"",
    "\"a\\u0000b\"",
    "\"\\u0000a\"",
    "\"\\ud800\"",
    "\"\\ud83d\\ude00\"",
    "\"\xc3\xa9\"",
    "\"\xe9\"",
    "\"\\u20ac\"",
    "\"a\\nb\"",
    "\"%1\"",
    "\"%2 %3 %L1\"",
    "\"\\u001b[2J\"",
    "\"\\\"q\\\"\"",
    "7",
    "1.5",
    "true",
    "null",
    "9007199254740993",
    "[ \"x\" ]",
    "{ }",
    "-0",
    "\"\\u009b\"",
    "\"1\"",
};

const char *const values[] = {
    "true",
    "false",
    "null",
    "0",
    "1",
    "-1",
    "9222",
    "65535",
    "65536",
    "2147483647",
    "2147483648",
    "-2147483648",
    "4294967295",
    "4294967296",
    "9007199254740991",
    "9007199254740993",
    "-9007199254740993",
    "9223372036854775807",
    "-9223372036854775808",
    "9223372036854775808",
    "18446744073709551616",
    "0.1",
    "1.5",
    "1.0",
    "0.30000000000000004",
    "-0.0",
    "-0",
    "1e3",
    "1e22",
    "1e23",
    "1e999",
    "-1e999",
    "5e-324",
    "1.7976931348623157e308",
    "1.5.0",
    "007",
    "+1",
    "1e",
    "--",
    "\"\"",
    "\"x\"",
    "\"http://tv.example/\"",
    "\"http://me:word@tv.example/\"",
    "\"true\"",
    "\"1.5\"",
    "\"\\u0000\"",
    "\"\\ud800x\"",
    "\"\xc3\xa9\"",
    "\"\xff\"",
    "\"%1 %2\"",
    "\"a\\nb\\t\\\\\"",
    "\"\\u2028\\u0085\"",
    "[ ]",
    "{ }",
    "[ 1, \"a\" ]",
    "{ \"a\": 1 }",
    "[ [ ], { } ]",
    "{ \"\": 1 }",
    "{ \"size\": 2 }",
};

const char *const versions[] = { "1",     "1",          "1",   "1",          "1",    "1",    "1",
                                 "1",     "1.0",        "1.5", "\"1\"",      "2",    "0",    "-1",
                                 "1e0",   "1.99999999", "1.9", "0.99999999", "null", "\"\"", "true",
                                 "1e999", "\"1.2x\"",   "{ }", "[ 1 ]" };

const char *const oddKeys[] = { "Tag",
                                "tag",
                                "size",
                                "",
                                "/",
                                "a/b",
                                "Certificate/Path",
                                "/Url",
                                "Url/",
                                "//",
                                "_comment",
                                "Scale",
                                "1",
                                "2/Tag",
                                "\\u0055rl",
                                "Tag\\u0000",
                                "GrantBroadcastAccessRightDomains/size" };

const char *const pieces[] = { "\"", "{", "}",    "[", "]",    ",",       ":",           " ",
                               "\n", "b", "\\",   "/", "0",    "1",       "-",           ".",
                               "e",  "u", "\xff", "t", "null", "\"Tag\"", "\"size\":2,", "//x" };

} // namespace

QByteArray RandomConfigurations::value()
{
    return anyOf(values);
}

QByteArray RandomConfigurations::member(const QByteArray &key, const QByteArray &value)
{
    return '"' + key + "\": " + value;
}

QByteArray RandomConfigurations::object(QList<QByteArray> members)
{
    std::shuffle(members.begin(), members.end(), m_engine);
    if (once(12) && !members.isEmpty())
        members.append(members.at(below(members.size())));
    if (once(20))
        members.insert(below(members.size() + 1), member(anyOf(oddKeys), value()));
    return (once(30) ? "{ , " : "{ ") + members.join(once(3) ? ",\n    " : ", ") + " }";
}

QByteArray RandomConfigurations::tag()
{
    return anyOf(tags);
}

QByteArray RandomConfigurations::certificate()
{
    if (once(6))
        return value();
    QList<QByteArray> members;
    for (const char *key : { "Path", "PrivateKey", "PassPhrase" }) {
        if (!once(3))
            members.append(member(key, once(3) ? value() : QByteArray("\"file.pem\"")));
    }
    return object(members);
}

QByteArray RandomConfigurations::domains()
{
    if (once(6))
        return value();
    QList<QByteArray> elements;
    while (!once(3))
        elements.append(once(4) ? value() : object({ member("Domain", value()) }));
    return "[ " + elements.join(", ") + " ]";
}

QByteArray RandomConfigurations::application()
{
    if (once(15))
        return value();
    QList<QByteArray> members;
    if (!once(6))
        members.append(member("Tag", tag()));
    const int most = once(5) ? 42 : 6;
    for (int i = below(most + 1); i > 0; --i) {
        const QByteArray key = appConfigProperties[below(appConfigPropertyCount)].inFile;
        if (!key.contains('/') && key != "GrantBroadcastAccessRightDomains")
            members.append(member(key, value()));
    }
    if (once(3))
        members.append(member("Certificate", certificate()));
    if (once(3))
        members.append(member("GrantBroadcastAccessRightDomains", domains()));
    return object(members);
}

QByteArray RandomConfigurations::applications()
{
    if (once(40))
        return value();
    const bool isObject = once(12);
    QList<QByteArray> elements;
    for (int i = below(7); i > 0; --i)
        elements.append((isObject
                             ? '"' + QByteArray::number(elements.size() + 1 + below(2)) + "\": "
                             : QByteArray())
                        + application());
    if (isObject)
        elements.append(member("size", once(3) ? value() : QByteArray::number(below(9))));
    return (isObject ? "{ " : "[ ") + elements.join(",\n  ") + (isObject ? " }" : " ]");
}

QByteArray RandomConfigurations::global()
{
    if (once(40))
        return value();
    QList<QByteArray> members;
    if (!once(30))
        members.append(member("Version", anyOf(versions)));
    if (once(2))
        members.append(member("RemoteInspectorPort", once(2) ? QByteArray("9222") : value()));
    if (once(3))
        members.append(member("Certificate", certificate()));
    return object(members);
}

void RandomConfigurations::damage(QByteArray *bytes)
{
    const int at = below(bytes->size() + 1);
    const QByteArray piece = anyOf(pieces);
    switch (below(6)) {
    case 0:
        bytes->remove(at, 1);
        break;
    case 1:
        bytes->insert(at, piece);
        break;
    case 2:
        bytes->replace(at, 1, piece);
        break;
    case 3:
        bytes->insert(at, bytes->mid(below(bytes->size() + 1), below(40)));
        break;
    case 4:
        bytes->remove(at, below(20));
        break;
    default:
        if (once(4))
            bytes->truncate(at);
        break;
    }
}

QByteArray RandomConfigurations::next()
{
    QList<QByteArray> members;
    if (!once(40))
        members.append(member("Global", global()));
    if (!once(40))
        members.append(member("Applications", applications()));
    if (once(25))
        members.append(member(once(2) ? "Applications" : "Global", applications()));
    if (once(15))
        members.append(member("Applications/1/Tag", tag()));
    if (once(15))
        members.append(member("Global/Version", anyOf(versions)));
    QByteArray bytes = once(40) ? value() : object(members) + '\n';
    if (once(3)) {
        for (int i = 1 + below(3); i > 0; --i)
            damage(&bytes);
    }
    return bytes;
}
