#pragma once

#include <QString>

namespace zamo {

// A lock held on a file for as long as this process keeps it, released by the system when the
// process ends however it ends, so no lock is ever left behind by a copy that died. Unlike a
// lock file that records its owner, nothing is written through to the disk: taking it costs no
// wait on a busy disk at start.
class FolderLock {
public:
    explicit FolderLock(QString path);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False while another process (or another FolderLock on the same file) holds it.
    bool tryLock();
    void unlock();
    bool isLocked() const;

private:
    QString path_;
#ifdef Q_OS_WIN
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

}  // namespace zamo
