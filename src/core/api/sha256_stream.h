#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <optional>

namespace zamo {

// SHA-256 fed piece by piece, for large downloads: the installer is checked while it streams
// in, so its digest must keep up with the network. OpenSSL's digest, from a module loaded at
// the first use; Qt's own (several times slower) where the module cannot be loaded.
class Sha256Stream {
public:
    Sha256Stream();
    ~Sha256Stream();
    Sha256Stream(const Sha256Stream&) = delete;
    Sha256Stream& operator=(const Sha256Stream&) = delete;

    void addData(QByteArrayView data);
    // The 32 raw bytes of everything added; the stream is used up after it.
    QByteArray result();

    // Whether the fast digest's module was loaded (for tests).
    static bool usesModule();

private:
    void* ctx_ = nullptr;
    std::optional<QCryptographicHash> fallback_;
};

}  // namespace zamo
