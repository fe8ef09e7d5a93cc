/*
 * Computes SHA-256 over data fed in pieces, with one of two engines chosen when the stream is
 * constructed. The first call to module() looks for the digest library and keeps its four function
 * pointers for the whole process. Each stream then owns either a context from that library, freed
 * in the destructor, or a Qt hash, and addData and result stay with that engine.
 */
#include "core/api/sha256_stream.h"

#include <QCoreApplication>
#include <QLibrary>
#include <stdexcept>

#include "core/api/sha256_module.h"

namespace zamo {

namespace {

struct Module {
    sha256_module::New create = nullptr;
    sha256_module::Add add = nullptr;
    sha256_module::Final final = nullptr;
    sha256_module::Free free = nullptr;
    bool loaded() const { return create && add && final && free; }
};

// The module next to the program, else where the build put it (tests run from elsewhere);
// once per process, and it stays loaded.
const Module& module() {
    static const Module found = [] {
        const QString besideProgram =
            QCoreApplication::applicationDirPath() + QStringLiteral("/" ZAMO_DIGEST_MODULE_NAME);
        for (const QString& file : {besideProgram, QStringLiteral(ZAMO_DIGEST_MODULE_BUILT)}) {
            // Destroying a QLibrary does not unload the library, so the pointers copied into m
            // outlive this local object.
            QLibrary library(file);
            Module m;
            m.create = reinterpret_cast<sha256_module::New>(library.resolve(sha256_module::kNew));
            m.add = reinterpret_cast<sha256_module::Add>(library.resolve(sha256_module::kAdd));
            m.final =
                reinterpret_cast<sha256_module::Final>(library.resolve(sha256_module::kFinal));
            m.free = reinterpret_cast<sha256_module::Free>(library.resolve(sha256_module::kFree));
            // A file that lacks even one of the four functions is passed over for the next.
            if (m.loaded()) return m;
        }
        qWarning("The digest module %s could not be loaded; the slower digest is used",
                 ZAMO_DIGEST_MODULE_NAME);
        return Module{};
    }();
    return found;
}

}  // namespace

Sha256Stream::Sha256Stream() {
    if (module().loaded()) ctx_ = module().create();
    // Also taken when the module loaded but create returned null, so exactly one of ctx_ and
    // fallback_ is set from here on.
    if (!ctx_) fallback_.emplace(QCryptographicHash::Sha256);
}

Sha256Stream::~Sha256Stream() {
    if (ctx_) module().free(ctx_);
}

bool Sha256Stream::usesModule() {
    return module().loaded();
}

void Sha256Stream::addData(QByteArrayView data) {
    if (data.isEmpty()) return;
    if (fallback_) {
        fallback_->addData(data);
        return;
    }
    if (module().add(ctx_, data.data(), size_t(data.size())) != 1)
        throw std::runtime_error("SHA-256 failed");
}

QByteArray Sha256Stream::result() {
    if (fallback_) return fallback_->result();
    QByteArray digest(32, Qt::Uninitialized);
    if (module().final(ctx_, reinterpret_cast<unsigned char*>(digest.data())) != 1)
        throw std::runtime_error("SHA-256 failed");
    return digest;
}

}  // namespace zamo
