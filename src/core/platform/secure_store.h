#pragma once

#include <QCoroTask>
#include <QFuture>
#include <QHash>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

class QThread;
class QObject;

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

    // True once after the system keychain let a call run out of time (the call then answered
    // "nothing"): the screen that asked tells the person, and no later screen again until
    // the keychain times out anew. The base layer shows nothing itself.
    bool takeUnansweredNotice() {
        const bool due = unansweredNotice_;
        unansweredNotice_ = false;
        return due;
    }

protected:
    void noteUnanswered() { unansweredNotice_ = true; }

private:
    bool unansweredNotice_ = false;
};

// The platform keychain, without the insecure plain-file fallback. Its calls run on a thread of
// their own: the keychain's bus connection can block for ever (a session bus that accepts and
// never answers), and it must block that thread, never the interface.
class KeychainSecureStore : public SecureStore {
public:
    KeychainSecureStore();
    ~KeychainSecureStore() override;
    KeychainSecureStore(const KeychainSecureStore&) = delete;
    KeychainSecureStore& operator=(const KeychainSecureStore&) = delete;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

    // How long a whole call may take, the bus connection included; past it the call answers
    // as if nothing were stored. Tests shorten it.
    std::chrono::milliseconds limit{3000};

    struct Answer {
        bool ok = false;
        QString text;
    };
    enum class Op { read, write, remove };

private:
    QCoro::Task<Answer> call(Op op, QString key, QString value);

    QThread* thread_ = nullptr;
    QObject* worker_ = nullptr;  // lives on thread_: the keychain's jobs are made there
    // A call that ran out of time and has not finished since. While it hangs, the thread is
    // stuck behind it, so later calls answer at once instead of each waiting out the limit.
    QFuture<Answer> hanging_;
    std::shared_ptr<int> life_ = std::make_shared<int>();  // a call in flight outlives no store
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
