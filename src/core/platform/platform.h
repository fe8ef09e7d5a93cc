#pragma once

#include <memory>

#include "core/platform/secure_store.h"

// The platform facilities the app uses, each behind its interface, so tests
// install fakes and a machine without a facility says so honestly.
namespace zamo::platform {

SecureStore& secureStore();
void setSecureStore(std::unique_ptr<SecureStore> store);

}  // namespace zamo::platform
