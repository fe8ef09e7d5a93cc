#include "core/platform/folder_lock.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace zamo {

FolderLock::FolderLock(QString path) : path_(std::move(path)) {}

FolderLock::~FolderLock() {
    unlock();
}

#ifdef Q_OS_WIN

bool FolderLock::tryLock() {
    if (handle_) return true;
    // Opened with no sharing: a second opening fails for as long as this one stays open.
    HANDLE h =
        CreateFileW(reinterpret_cast<const wchar_t*>(path_.utf16()), GENERIC_READ | GENERIC_WRITE,
                    0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    handle_ = h;
    return true;
}

void FolderLock::unlock() {
    if (!handle_) return;
    CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
}

bool FolderLock::isLocked() const {
    return handle_ != nullptr;
}

#else

bool FolderLock::tryLock() {
    if (fd_ >= 0) return true;
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // A lock of the open file, not of the descriptor's process alone: a second opening, in this
    // process or another, is refused too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void FolderLock::unlock() {
    if (fd_ < 0) return;
    // The file stays: removing it could let a later start lock a new file while a copy that
    // opened the old one still waits to lock it.
    ::close(fd_);
    fd_ = -1;
}

bool FolderLock::isLocked() const {
    return fd_ >= 0;
}

#endif

}  // namespace zamo
