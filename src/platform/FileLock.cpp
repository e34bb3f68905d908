#include "FileLock.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace {

// What QLockFile writes, so that it reads a lock of ours as one it cannot
// take while we run.
std::string HolderText() {
  const QString program = QCoreApplication::instance() != nullptr
                              ? QCoreApplication::applicationName()
                              : QStringLiteral("graph2d");
  return std::to_string(::getpid()) + "\n" + program.toStdString() + "\n" +
         QSysInfo::machineHostName().toStdString() + "\n";
}

}  // namespace

bool TFileLock::TryLock(const std::string& fileName) {
  Unlock();
  busy_ = false;
  // A holder that lets go removes the file; one opened just before that is
  // no longer the lock at the name, so the name is looked at again.
  for (int attempt = 0; attempt < 16; ++attempt) {
    const int fd = ::open(fileName.c_str(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0) return false;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      ::close(fd);
      return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      busy_ = errno == EWOULDBLOCK;
      ::close(fd);
      return false;
    }
    struct stat named {};
    if (::stat(fileName.c_str(), &named) != 0 || named.st_ino != opened.st_ino ||
        named.st_dev != opened.st_dev) {
      ::close(fd);
      busy_ = true;  // holders come and go: worth another look
      continue;
    }
    // Whatever an earlier holder left is replaced by our own name.
    const std::string holder = HolderText();
    if (::ftruncate(fd, 0) == 0) {
      [[maybe_unused]] const ssize_t written = ::pwrite(fd, holder.data(), holder.size(), 0);
    }
    fd_ = fd;
    fileName_ = fileName;
    return true;
  }
  return false;
}

bool TFileLock::Lock(const std::string& fileName, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!TryLock(fileName)) {
    if (!busy_ || std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

void TFileLock::Unlock() {
  if (fd_ < 0) return;
  // Removed while still held, so that no one takes the file we are about to
  // let go of for a lock at the name.
  ::unlink(fileName_.c_str());
  ::close(fd_);
  fd_ = -1;
  fileName_.clear();
}
