#include "core/platform/secure_store.h"

#include <qt6keychain/keychain.h>

#include <QCoroSignal>
#include <QFutureWatcher>
#include <QPromise>
#include <QThread>
#include <memory>

namespace zamo {

namespace {

const QString service = QStringLiteral("My Zamo");

using Answer = KeychainSecureStore::Answer;

// On the keychain's thread: one job, from its start to its end, which fulfils the promise.
void runJob(KeychainSecureStore::Op op, const QString& key, const QString& value,
            const std::shared_ptr<QPromise<Answer>>& promise) {
    QKeychain::Job* job = nullptr;
    switch (op) {
        case KeychainSecureStore::Op::read:
            job = new QKeychain::ReadPasswordJob(service);
            break;
        case KeychainSecureStore::Op::write: {
            auto* writing = new QKeychain::WritePasswordJob(service);
            writing->setTextData(value);
            job = writing;
            break;
        }
        case KeychainSecureStore::Op::remove:
            job = new QKeychain::DeletePasswordJob(service);
            break;
    }
    job->setKey(key);
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, promise] {
        Answer answer{job->error() == QKeychain::NoError, {}};
        if (auto* reading = qobject_cast<QKeychain::ReadPasswordJob*>(job))
            answer.text = reading->textData();
        promise->addResult(answer);
        promise->finish();
    });
    promise->start();
    job->start();  // where a bus that never answers holds this thread
}

}  // namespace

KeychainSecureStore::KeychainSecureStore() : thread_(new QThread), worker_(new QObject) {
    thread_->setObjectName(QStringLiteral("keychain"));
    worker_->moveToThread(thread_);
    thread_->start();
}

KeychainSecureStore::~KeychainSecureStore() {
    thread_->quit();
    // A thread still held by a bus that never answers cannot be joined: it is left to end with
    // the process (deleting a running QThread would abort it).
    if (thread_->wait(std::chrono::milliseconds(500))) {
        delete worker_;
        delete thread_;
    }
}

QCoro::Task<Answer> KeychainSecureStore::call(Op op, QString key, QString value) {
    if (hanging_.isValid() && !hanging_.isFinished()) co_return Answer{};
    auto promise = std::make_shared<QPromise<Answer>>();
    QFuture<Answer> future = promise->future();
    QMetaObject::invokeMethod(
        worker_, [op, key, value, promise] { runJob(op, key, value, promise); },
        Qt::QueuedConnection);
    QFutureWatcher<Answer> watcher;
    watcher.setFuture(future);
    // The watcher's signal comes through this thread's event queue, so it cannot slip by
    // between this check and the wait.
    if (!future.isFinished()) {
        const std::weak_ptr<int> alive = life_;
        co_await qCoro(&watcher, &QFutureWatcherBase::finished, limit);
        if (alive.expired()) co_return Answer{};  // the store was replaced meanwhile
    }
    if (!future.isFinished() || future.resultCount() == 0) {
        qWarning("the system keychain did not answer within %lld ms",
                 static_cast<long long>(limit.count()));
        hanging_ = future;
        noteUnanswered();
        co_return Answer{};
    }
    co_return future.result();
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key) {
    const Answer answer = co_await call(Op::read, key, {});
    if (!answer.ok) co_return std::nullopt;
    co_return answer.text;
}

QCoro::Task<bool> KeychainSecureStore::write(QString key, QString value) {
    co_return (co_await call(Op::write, key, value)).ok;
}

QCoro::Task<bool> KeychainSecureStore::remove(QString key) {
    co_return (co_await call(Op::remove, key, {})).ok;
}

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key) {
    if (!available || !values.contains(key)) co_return std::nullopt;
    co_return values.value(key);
}

QCoro::Task<bool> MemorySecureStore::write(QString key, QString value) {
    if (!available) co_return false;
    values.insert(key, value);
    co_return true;
}

QCoro::Task<bool> MemorySecureStore::remove(QString key) {
    if (!available) co_return false;
    values.remove(key);
    co_return true;
}

}  // namespace zamo
