#pragma once

// What the SHA-256 module (digest_module/) exports, and Sha256Stream resolves by these names.
#include <cstddef>

#if defined(_WIN32)
#define ZAMO_SHA256_EXPORT __declspec(dllexport)
#else
#define ZAMO_SHA256_EXPORT __attribute__((visibility("default")))
#endif

namespace zamo::sha256_module {

using New = void* (*)();
using Add = int (*)(void* ctx, const void* data, std::size_t size);
using Final = int (*)(void* ctx, unsigned char* digest32);
using Free = void (*)(void* ctx);

inline constexpr char kNew[] = "zamoSha256New";
inline constexpr char kAdd[] = "zamoSha256Add";
inline constexpr char kFinal[] = "zamoSha256Final";
inline constexpr char kFree[] = "zamoSha256Free";

}  // namespace zamo::sha256_module
