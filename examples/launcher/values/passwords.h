// SPDX-License-Identifier: MIT
#ifndef PASSWORDS_H
#define PASSWORDS_H

#include <QString>

#include <vector>

/// Finds the passwords of addresses, and private keys, so that they reach no output. A password is taken for
/// one in every form that people write: with "/", "@", ":" and blanks in it, with and without a scheme, and
/// without the name of a user. In doubt more is hidden than the password. The functions are reentrant.
namespace Passwords {

/// What a string is known to be.
enum Kind {
    AnyText, ///< an address if it looks like one
    Proxy ///< host and port, with or without a user in front; a port that is no number is a password
};

/// A piece of a string, never an empty one.
struct Piece {
    int begin;
    int end;
};

/// What is between the first and the last line of each private key in PEM form, which somebody put where its
/// path belongs. Without its last line a key is all that follows. In order, empty when there is none.
std::vector<Piece> findPrivateKeys(const QString &text);

/// Where the password is in a value that is one address, and where private keys are: "http://me:secret@host"
/// gives the place of "secret". In order and apart from each other; empty when there is none.
std::vector<Piece> find(const QString &address, Kind kind = AnyText);

/// The value with all that find() finds masked: "me:secret@host:80" becomes "me:********@host:80".
QString maskedAddress(const QString &address, Kind kind = AnyText);

/// The same for all addresses in a sentence. Without a scheme in front of it, an address ends at a blank.
QString maskedText(const QString &text);

/// In place of a secret; tells nothing about its length.
QString mask();

} // namespace Passwords

#endif // PASSWORDS_H
