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
// after the default number of iterations changes.
inline constexpr int kDefaultPbkdf2Iterations = 100'000;
QString hashSecret(const QString& secret, int iterations = kDefaultPbkdf2Iterations);
bool verifySecret(const QString& secret, const QString& stored);

// What the tokens table keeps instead of the token itself.
QString tokenHash(const QString& token);

}  // namespace zamo::local
