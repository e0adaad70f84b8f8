// SPDX-License-Identifier: MIT
#ifndef CONSOLE_H
#define CONSOLE_H

#include <QString>

/// The launcher's output. Texts of pages and of the configuration are shown without control
/// characters, which could play tricks on a terminal, and without the passwords of addresses.
namespace Console {

/// Writes to the standard output, with its control characters.
void print(const QString &text);

/// Writes a line about an application to the standard output.
void note(const QString &tag, const QString &text);

/// Writes a line to the standard error: something failed. The journal of the system, where the standard
/// error leads there, is told that it is an error.
void error(const QString &text);

/// The same, for what the launcher can do without.
void warning(const QString &text);

/// What a string that is no secret in itself looks like: "http://me:secret@host" becomes
/// "http://me:********@host".
QString shown(const QString &text);

} // namespace Console

#endif // CONSOLE_H
