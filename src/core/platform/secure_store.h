#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <optional>

namespace zamo {

// The device's store of secrets (tokens, the owner's device key). Where the
// platform has none, reads give nothing and writes report false: the app goes
// on and the person logs in again at the next start.
class SecureStore {
public:
    virtual ~SecureStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<bool> write(QString key, QString value) = 0;
    virtual QCoro::Task<bool> remove(QString key) = 0;
};

// The platform keychain, without the insecure plain-file fallback.
class KeychainSecureStore : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;
};

// Kept in memory only: tests, and runs where nothing may outlive the process.
class MemorySecureStore : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;
    QHash<QString, QString> values;
    bool available = true;
};

}  // namespace zamo
