#pragma once

#include <QByteArray>
#include <QByteArrayView>

// OpenSSL's digest context, kept out of the header.
struct evp_md_ctx_st;

namespace zamo {

// SHA-256 fed piece by piece, for large downloads: the installer is checked while it streams
// in, so its digest must keep up with the network.
class Sha256Stream {
public:
    Sha256Stream();
    ~Sha256Stream();
    Sha256Stream(const Sha256Stream&) = delete;
    Sha256Stream& operator=(const Sha256Stream&) = delete;

    void addData(QByteArrayView data);
    // The 32 raw bytes of everything added; the stream is used up after it.
    QByteArray result();

private:
    ::evp_md_ctx_st* ctx_;
};

}  // namespace zamo
