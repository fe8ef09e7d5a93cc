/*
 * Derives and checks hashes of secrets, makes random tokens, and keeps the server's key in a file.
 * hashSecret writes the scheme, iteration count, salt and hash into one text, and verifySecret
 * reads them back to repeat the derivation and compare in constant time. The random values come
 * from the system's generator through randomBytes. The one state shared between calls is a count
 * of the derivations made.
 */
#include "server/secrets.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileDevice>
#include <QList>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>
#include <QtEndian>
#include <atomic>

namespace zamo::local {
namespace {

// Atomic, so derivations running on several threads are each counted.
std::atomic<quint64> derivations = 0;

}  // namespace

// Builds the key from 32-byte blocks and cuts it to length: 40 bytes take two blocks, of which the
// last 24 bytes are dropped. Time grows with iterations times blocks. A count or length below 1
// gives an empty result and is not counted as a derivation.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations,
                        int keyLength) {
    if (iterations < 1 || keyLength < 1) return {};
    ++derivations;
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    QByteArray key;
    for (quint32 block = 1; key.size() < keyLength; ++block) {
        char counter[4];
        // PBKDF2 numbers its blocks from 1 and hashes the number as four big-endian bytes after
        // the salt; another order would give different keys.
        qToBigEndian(block, counter);
        mac.reset();
        mac.addData(salt);
        mac.addData(counter, 4);
        QByteArray u = mac.result();
        QByteArray t = u;
        // Starts at 1 because the first round is already in t. reset() clears the message but
        // keeps the password as the key.
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype j = 0; j < t.size(); ++j) t[j] = char(t[j] ^ u[j]);
        }
        key += t;
    }
    key.truncate(keyLength);
    return key;
}

// Goes through the longer length and gathers differences without leaving early, so the time does
// not tell where the first mismatch is. Two empty arrays are equal, which is why verifySecret
// refuses an empty stored hash beforehand.
bool constantTimeEquals(const QByteArray& a, const QByteArray& b) {
    const qsizetype n = std::max(a.size(), b.size());
    unsigned difference = a.size() == b.size() ? 0u : 1u;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? uchar(a[i]) : 0;
        const unsigned char y = i < b.size() ? uchar(b[i]) : 0;
        difference |= unsigned(x ^ y);
    }
    return difference == 0;
}

// Rounds up to whole 32-bit words and copies the first count bytes: 5 bytes draw 2 words and use 5
// of their 8 bytes.
QByteArray randomBytes(int count) {
    QList<quint32> words((count + 3) / 4);
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char*>(words.constData()), count);
}

// The 32 bytes become 43 characters that can stand in a URL unescaped.
QString randomToken() {
    return QString::fromLatin1(
        randomBytes(32).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// A new salt each time makes two hashes of one secret differ. The count is stored with the hash,
// so hashes made with another count still verify. Base64 has no $, so the separators stay
// unambiguous.
QString hashSecret(const QString& secret, int iterations) {
    const QByteArray salt = randomBytes(16);
    const QByteArray hash = pbkdf2Sha256(secret.toUtf8(), salt, iterations);
    return QStringLiteral("pbkdf2_sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool verifySecret(const QString& secret, const QString& stored) {
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != u"pbkdf2_sha256") return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // A bound on the count keeps a corrupted row from stalling the server.
    if (!ok || iterations < 1 || iterations > kMaximumPbkdf2Iterations) return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !hash || hash.decoded.isEmpty()) return false;
    // The stored hash's own length sets the length derived, so both sides have equal size.
    const QByteArray computed =
        pbkdf2Sha256(secret.toUtf8(), salt.decoded, iterations, int(hash.decoded.size()));
    return constantTimeEquals(computed, hash.decoded);
}

// Has the form verifySecret accepts, so a check runs the full derivation, but the hash is random
// and comes from no secret. For the check to take as long as a real one, iterations must be the
// count real hashes use.
QString unmatchableHash(int iterations) {
    return QStringLiteral("pbkdf2_sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(randomBytes(16).toBase64()),
             QString::fromLatin1(randomBytes(32).toBase64()));
}

quint64 keyDerivationCount() {
    return derivations.load();
}

// With no salt, the same token gives the same 64 hex digits, so a hash can be found by equality.
// This suits long random tokens, not short secrets people choose.
QString tokenHash(const QString& token) {
    return QString::fromLatin1(
        QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Qt's hash() takes the message first and the key second; swapping them would compile and give
// other results.
QString keyedHash(const QByteArray& key, const QString& text) {
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(text.toUtf8(), key, QCryptographicHash::Sha256).toHex());
}

// An empty result means failure, with the reason in error unless that is null. The key is made
// only when no file exists.
QByteArray loadOrMakeServerKey(const QString& path, QString* error) {
    constexpr int kKeyBytes = 32;
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            if (error) *error = QStringLiteral("cannot read %1").arg(path);
            return {};
        }
        const QByteArray key = file.readAll();
        // A file of the wrong length is reported and left as it is, not replaced by a new key.
        if (key.size() != kKeyBytes) {
            if (error) *error = QStringLiteral("%1 is not a key of this server").arg(path);
            return {};
        }
        // Narrows the access of a key file that was already there, for instance one copied in with
        // wider permissions.
        file.setPermissions(ownerOnly);
        return key;
    }
    const QByteArray key = randomBytes(kKeyBytes);
    // Made for the owner alone before a byte of the key is in it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly) ||
        file.write(key) != kKeyBytes || !file.flush()) {
        if (error) *error = QStringLiteral("cannot write %1").arg(path);
        file.remove();
        return {};
    }
    return key;
}

}  // namespace zamo::local
