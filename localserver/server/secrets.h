#pragma once

#include <QByteArray>
#include <QString>

namespace zamo::local {

// PBKDF2 with HMAC-SHA256 (RFC 8018). keyLength is in bytes.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations,
                        int keyLength = 32);

// Compares in time that depends only on the lengths, so a guesser learns nothing from how
// soon a wrong value is refused.
bool constantTimeEquals(const QByteArray& a, const QByteArray& b);

QByteArray randomBytes(int count);  // from the system's secure generator
QString randomToken();              // 32 random bytes, base64url without padding

// Passwords and PINs are stored as "pbkdf2_sha256$<iterations>$<salt>$<hash>" (base64), with
// 16 random bytes of salt, so the stored text carries all it needs to be checked later even
// after the number of iterations changes: a database written with one count still verifies
// when the server runs with another.
inline constexpr int kDefaultPbkdf2Iterations = 100'000;
// The least a server with real data may hash with. Only demo and test data, whose secrets
// guard nothing, may go lower, so that a test's server starts in milliseconds.
inline constexpr int kMinimumPbkdf2Iterations = 100'000;
// verifySecret refuses stored counts above this, so nothing may be hashed with more.
inline constexpr int kMaximumPbkdf2Iterations = 10'000'000;
QString hashSecret(const QString& secret, int iterations = kDefaultPbkdf2Iterations);
bool verifySecret(const QString& secret, const QString& stored);
// A stored hash in the same form that no secret is known to match: a check against it costs
// what a check against a real one costs, made without hashing anything.
QString unmatchableHash(int iterations);
// How many key derivations this process has run, for tests that tell what a request cost
// without timing it.
quint64 keyDerivationCount();

// What the tokens table keeps instead of the token itself.
QString tokenHash(const QString& token);

}  // namespace zamo::local

namespace zamo::local {

// HMAC-SHA256 of text under key, as hex: what an indexed column keeps beside a slow hash, so
// a short secret (a pairing code, a PIN) is found by one lookup instead of a key derivation
// per row. Without the key, which never leaves the data folder, the column tells nothing.
QString keyedHash(const QByteArray& key, const QString& text);
// The server's own key for keyedHash, kept in the file at path (made, readable by the owner
// only, with 32 random bytes when absent). Empty, with the reason in error, when it cannot be
// read or made.
QByteArray loadOrMakeServerKey(const QString& path, QString* error);

}  // namespace zamo::local
