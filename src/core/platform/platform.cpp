#include "core/platform/platform.h"

namespace zamo::platform {

namespace {
std::unique_ptr<SecureStore>& secureSlot() {
    static std::unique_ptr<SecureStore> store;
    return store;
}
}  // namespace

SecureStore& secureStore() {
    auto& slot = secureSlot();
    if (!slot) slot = std::make_unique<KeychainSecureStore>();
    return *slot;
}

void setSecureStore(std::unique_ptr<SecureStore> store) { secureSlot() = std::move(store); }

}  // namespace zamo::platform
