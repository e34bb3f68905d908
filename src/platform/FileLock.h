#pragma once
// A lock that lives as long as the process that holds it. The system lets
// go of it when its holder ends, however it ends (Exit, a crash, SIGKILL),
// so a lock that no living process holds is free to take, whatever its
// file holds: a crashed run's pid, nothing at all, or garbage.
//
// The file names its holder the way QLockFile writes it (pid, program and
// host, one a line), so that a program that locks the same name through
// QLockFile sees it held; it is removed when the lock is let go.

#include <chrono>
#include <string>

/// One lock on one file name. Not copyable; destroying it lets go.
class TFileLock {
 public:
  TFileLock() = default;
  ~TFileLock() { Unlock(); }
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

  /// Takes the lock at fileName unless a living process holds it, without
  /// waiting. The file is made when missing. False as well when it cannot
  /// be a lock (a folder, a link, a folder that takes no file).
  bool TryLock(const std::string& fileName);
  /// Takes the lock, waiting up to timeout for a living holder to let go;
  /// a name that cannot be a lock fails at once.
  bool Lock(const std::string& fileName, std::chrono::milliseconds timeout);
  /// Lets go (removing the file); nothing when not held.
  void Unlock();
  bool IsLocked() const { return fd_ >= 0; }
  /// The name held (empty when none).
  const std::string& FileName() const { return fileName_; }

 private:
  int fd_ = -1;
  std::string fileName_;
  bool busy_ = false;  // the last TryLock found a living holder
};
