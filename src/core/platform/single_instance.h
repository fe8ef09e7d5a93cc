#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "core/platform/folder_lock.h"

class QLocalServer;

namespace zamo {

// One copy of the app per settings folder. Two copies would each hold their own view of the
// device's settings and write over each other's (a sale queued offline among them), so a second
// start on the same folder hands over to the running copy, which brings its window to the
// front, and ends. A lock on a file in the folder says who runs (the system lets go of a copy
// that died); a local socket named after the folder carries the hand-over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& settingsFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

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
    FolderLock lock_;
    QLocalServer* server_ = nullptr;
};

}  // namespace zamo
