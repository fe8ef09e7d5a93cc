// OpenSSL's SHA-256 (with the CPU's SHA instructions), as a module of its own: the library
// under it is large, and mapping it at every start cost more than any other of the app's
// libraries, for a digest only an update download needs.
#include <openssl/evp.h>

#include <cstddef>

#include "core/api/sha256_module.h"

extern "C" {

ZAMO_SHA256_EXPORT void* zamoSha256New() {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (ctx && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1) return ctx;
    EVP_MD_CTX_free(ctx);
    return nullptr;
}

ZAMO_SHA256_EXPORT int zamoSha256Add(void* ctx, const void* data, std::size_t size) {
    return EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(ctx), data, size) == 1;
}

ZAMO_SHA256_EXPORT int zamoSha256Final(void* ctx, unsigned char* digest32) {
    unsigned int length = 0;
    return EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(ctx), digest32, &length) == 1 &&
           length == 32;
}

ZAMO_SHA256_EXPORT void zamoSha256Free(void* ctx) {
    EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(ctx));
}
}
