#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <future>
#include <memory>

class QLocalServer;

namespace zamo {

// One copy of the app per settings folder. Two copies would each hold their own view of the
// device's settings and write over each other's (a sale queued offline among them), so a second
// start on the same folder hands over to the running copy, which brings its window to the
// front, and ends. A lock file in the folder says who runs (a copy that died leaves a lock its
// successor takes over); a local socket named after the folder carries the hand-over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& settingsFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Starts taking the lock on a thread of its own: the lock file is written through to the
    // disk, which can take as long as the rest of the start, and the start goes on meanwhile.
    // claim() then waits for it.
    void beginClaim();

    // True: this process is the folder's copy and listens for later starts. False: another
    // copy runs; it was told to come to the front, if it could be reached.
    bool claim();

    // The socket's name for a folder: the same folder gives the same name in every process.
    static QString socketName(const QString& settingsFolder);

Q_SIGNALS:
    // A later start on this folder handed over: the window should come to the front.
    void anotherStartAsked();

private:
    QString name_;
    QLockFile lock_;
    std::future<bool> locking_;
    QLocalServer* server_ = nullptr;
};

}  // namespace zamo
