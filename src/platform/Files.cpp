#include "Files.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>

#include "Utf8.h"

namespace {

std::string Tr(const char* text) {
  return QCoreApplication::translate("Files", text).toStdString();
}

// The system's reason for errno, safe from any thread.
std::string SystemReason(int error) {
  char buffer[256];
  return ::strerror_r(error, buffer, sizeof buffer);
}

// What stands at a name, in the words of a refusal.
std::string WhatItIs(mode_t mode) {
  if (S_ISFIFO(mode))
    return Tr(QT_TRANSLATE_NOOP("Files", "it is a FIFO (a named pipe), not an ordinary file"));
  if (S_ISSOCK(mode)) return Tr(QT_TRANSLATE_NOOP("Files", "it is a socket, not an ordinary file"));
  if (S_ISDIR(mode)) return SystemReason(EISDIR);
  if (S_ISBLK(mode))
    return Tr(QT_TRANSLATE_NOOP("Files", "it is a block device, not an ordinary file"));
  if (S_ISCHR(mode)) return Tr(QT_TRANSLATE_NOOP("Files", "it is a device, not an ordinary file"));
  return Tr(QT_TRANSLATE_NOOP("Files", "it is not an ordinary file"));
}

std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return name.substr(0, slash);
}

std::string BaseOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The standard streams and descriptors the program already holds, named the
// way shells and users name them: written through the descriptor itself,
// whatever it is (a pipe to the next program, a terminal, a file the shell
// opened), since opening the name anew could replace or truncate what the
// caller set up.
std::optional<int> OwnDescriptor(const std::string& name) {
  if (name == "/dev/stdout") return 1;
  if (name == "/dev/stderr") return 2;
  for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    int number = 0;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
      if (name[i] < '0' || name[i] > '9' || number > 100000) return std::nullopt;
      number = number * 10 + (name[i] - '0');
    }
    return number;
  }
  return std::nullopt;
}

bool WriteAll(int fd, std::string_view bytes, int& error) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// A name for the new file beside the target that no other writer (another
// instance, another thread) picks at the same moment; hidden, so that a file
// left by a crash does not stand among the user's files.
std::string TemporaryName(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  const auto now =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  const std::string folder = FolderOf(target);
  return (folder == "/" ? std::string() : folder) + "/." + BaseOf(target) + "." +
         std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(now % 1000000007ULL) + ".part";
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the rename itself on the disk; a failure here loses nothing
  ::close(fd);
}

// An ordinary file opened without ever waiting (a FIFO would wait for the
// other end, for ever), or why not.
struct TOrdinaryFile {
  int Fd = -1;           // -1: not opened
  std::size_t Size = 0;  // its size when opened
  std::string Reason;    // why not opened
  bool Missing = false;  // nothing stands at the name
};

TOrdinaryFile OpenOrdinary(const std::string& name, int flags) {
  TOrdinaryFile file;
  const int fd = ::open(name.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    file.Missing = errno == ENOENT;
    file.Reason = SystemReason(errno);
    return file;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    file.Reason = SystemReason(errno);
  } else if (!S_ISREG(status.st_mode)) {
    file.Reason = WhatItIs(status.st_mode);
  } else {
    file.Fd = fd;
    file.Size = static_cast<std::size_t>(status.st_size);
    return file;
  }
  ::close(fd);
  return file;
}

// Why a new file cannot be made in a folder, for errno of the attempt.
std::string NewFileRefusal(int error) {
  if (error == EACCES || error == EROFS) {
    return QCoreApplication::translate("Files", "its folder does not let a file be written (%1)")
        .arg(QString::fromStdString(SystemReason(error)))
        .toStdString();
  }
  return SystemReason(error);
}

// Where a writer for a name writes: a descriptor the program holds, a
// character device written in place, or an ordinary file or a free name,
// replaced by a new file beside it; or why none of these.
struct TPlace {
  std::string Reason;             // not empty: refused
  std::optional<int> Descriptor;  // one of the program's own
  std::string Target;             // links resolved
  bool Exists = false;
  struct stat Status {};
};

TPlace FindPlace(const std::string& fileName) {
  TPlace place;
  if (fileName.empty()) {
    place.Reason = Tr(QT_TRANSLATE_NOOP("Files", "no file name was given"));
    return place;
  }
  place.Descriptor = OwnDescriptor(fileName);
  if (place.Descriptor) return place;
  // Links are followed: the file they lead to is replaced, the link stays.
  place.Target = fileName;
  struct stat& status = place.Status;
  if (::lstat(fileName.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
    char* resolved = ::realpath(fileName.c_str(), nullptr);
    if (resolved == nullptr) {
      // A loop of links, or one whose folder cannot be searched, says so.
      place.Reason =
          errno == ENOENT
              ? Tr(QT_TRANSLATE_NOOP("Files", "it is a link to a file that does not exist"))
              : SystemReason(errno);
      return place;
    }
    place.Target = resolved;
    std::free(resolved);
  }
  place.Exists = ::stat(place.Target.c_str(), &status) == 0;
  if (!place.Exists && errno != ENOENT) {
    place.Reason = SystemReason(errno);
  } else if (place.Exists && S_ISCHR(status.st_mode)) {
    // written in place
  } else if (place.Exists && !S_ISREG(status.st_mode)) {
    place.Reason = WhatItIs(status.st_mode);
  } else if (place.Exists && ::access(place.Target.c_str(), W_OK) != 0) {
    place.Reason =
        Tr(QT_TRANSLATE_NOOP("Files", "the file is read-only")) + " (" + SystemReason(errno) + ")";
  }
  return place;
}

// The new files being written, for RemoveUnfinishedFiles: a table of fixed
// size that a signal handler reads without a lock or an allocation. A slot
// is free, taken (its name being copied in) or named.
constexpr int kFree = 0, kTaken = 1, kNamed = 2;
struct TUnfinished {
  std::atomic<int> State{kFree};
  char Name[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "read from signal handlers");
// More writers at once than this are not expected; one beyond them is
// written as safely, only a signal's clean-up would miss its file.
TUnfinished unfinished[16];

int NoteUnfinished(const std::string& name) {
  if (name.size() >= PATH_MAX) return -1;
  for (int slot = 0; slot < static_cast<int>(std::size(unfinished)); ++slot) {
    int expected = kFree;
    if (unfinished[slot].State.compare_exchange_strong(expected, kTaken)) {
      std::memcpy(unfinished[slot].Name, name.c_str(), name.size() + 1);
      unfinished[slot].State.store(kNamed, std::memory_order_release);
      return slot;
    }
  }
  return -1;
}

void ForgetUnfinished(int slot) {
  if (slot >= 0) unfinished[slot].State.store(kFree, std::memory_order_release);
}

}  // namespace

QString ArgumentText(const char* argument) {
  QString text;
  const std::string_view bytes(argument);
  std::size_t i = 0;
  while (i < bytes.size()) {
    // A byte that begins no valid sequence is taken on its own.
    const TUtf8Sequence sequence = Utf8SequenceAt(bytes.substr(i));
    if (sequence.Length == 0) {
      text += QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[i])));
      i += 1;
      continue;
    }
    if (sequence.Code >= 0x10000) {
      text += QChar(QChar::highSurrogate(sequence.Code));
      text += QChar(QChar::lowSurrogate(sequence.Code));
    } else {
      text += QChar(static_cast<char16_t>(sequence.Code));
    }
    i += sequence.Length;
  }
  return text;
}

std::string FileNameBytes(const QString& name) {
  std::string bytes;
  qsizetype start = 0;
  for (qsizetype i = 0; i <= name.size(); ++i) {
    const bool escaped = i < name.size() && name[i].isLowSurrogate() &&
                         name[i].unicode() >= 0xDC80 && name[i].unicode() <= 0xDCFF &&
                         (i == 0 || !name[i - 1].isHighSurrogate());
    if (i < name.size() && !escaped) continue;
    bytes += name.mid(start, i - start).toStdString();
    if (escaped) bytes += static_cast<char>(name[i].unicode() - 0xDC00);
    start = i + 1;
  }
  return bytes;
}

QString FileNameText(const std::string& name) { return QString::fromStdString(name); }

TFileWriter::~TFileWriter() { Cancel(); }

std::string TFileWriter::Refusal(const std::string& fileName) {
  const TPlace place = FindPlace(fileName);
  if (!place.Reason.empty()) return place.Reason;
  if (place.Descriptor) {
    return ::fcntl(*place.Descriptor, F_GETFD) == -1 ? SystemReason(errno) : std::string();
  }
  if (place.Exists && S_ISCHR(place.Status.st_mode)) {
    return ::access(place.Target.c_str(), W_OK) != 0 ? SystemReason(errno) : std::string();
  }
  if (::access(FolderOf(place.Target).c_str(), W_OK | X_OK) != 0) {
    return NewFileRefusal(errno);
  }
  return {};
}

std::string TFileWriter::Open(const std::string& fileName) {
  Cancel();
  const TPlace place = FindPlace(fileName);
  if (!place.Reason.empty()) return place.Reason;
  if (place.Descriptor) {
    fd_ = ::fcntl(*place.Descriptor, F_DUPFD_CLOEXEC, 3);
    if (fd_ < 0) return SystemReason(errno);
    direct_ = true;
    target_ = fileName;
    return {};
  }
  if (place.Exists && S_ISCHR(place.Status.st_mode)) {
    fd_ = ::open(place.Target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) return SystemReason(errno);
    direct_ = true;
    target_ = place.Target;
    return {};
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary = TemporaryName(place.Target);
    // 0666 less the umask, as any new file the user makes.
    fd_ = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      temporary_ = temporary;
      slot_ = NoteUnfinished(temporary_);
      break;
    }
    if (errno != EEXIST) return NewFileRefusal(errno);
  }
  if (fd_ < 0) return SystemReason(EEXIST);
  if (place.Exists) {
    // The new file keeps the old one's permissions and, where allowed, its
    // owner.
    ::fchmod(fd_, place.Status.st_mode & 07777);
    [[maybe_unused]] const int owned = ::fchown(fd_, place.Status.st_uid, place.Status.st_gid);
  }
  target_ = place.Target;
  return {};
}

std::string TFileWriter::Write(std::string_view bytes) {
  if (fd_ < 0) return SystemReason(EBADF);
  int error = 0;
  if (WriteAll(fd_, bytes, error)) return {};
  Cancel();
  return SystemReason(error);
}

std::string TFileWriter::Flush() {
  if (flushed_ || direct_) return {};
  if (fd_ < 0) return SystemReason(EBADF);
  // Everything on the disk before the name moves: a crash after the rename
  // must find the whole new file, not an empty one.
  if (::fsync(fd_) != 0) {
    const int error = errno;
    Cancel();
    return SystemReason(error);
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) {
    const int error = errno;
    Cancel();
    return SystemReason(error);
  }
  flushed_ = true;
  return {};
}

std::string TFileWriter::Commit() {
  if (direct_) {
    if (fd_ < 0) return SystemReason(EBADF);
    const int fd = fd_;
    fd_ = -1;
    direct_ = false;
    // A device has nothing to flush to a disk, but a closed descriptor can
    // still report a failed write.
    if (::close(fd) != 0 && errno != EINTR) return SystemReason(errno);
    return {};
  }
  if (const std::string reason = Flush(); !reason.empty()) return reason;
  if (!flushed_) return SystemReason(EBADF);
  flushed_ = false;
  // Something else may have been put at the name since Open; only an
  // ordinary file (or nothing) is ever renamed over.
  struct stat status {};
  if (::lstat(target_.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    DropTemporary();
    return WhatItIs(status.st_mode);
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    DropTemporary();
    return SystemReason(error);
  }
  temporary_.clear();
  DropTemporary();
  SyncFolder(FolderOf(target_));
  return {};
}

void TFileWriter::Cancel() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  direct_ = false;
  flushed_ = false;
  DropTemporary();
}

void TFileWriter::DropTemporary() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  // Forgotten only once it is gone, so that a signal in between still
  // finds it.
  ForgetUnfinished(slot_);
  slot_ = -1;
}

void RemoveUnfinishedFiles() noexcept {
  for (TUnfinished& file : unfinished) {
    if (file.State.load(std::memory_order_acquire) == kNamed) ::unlink(file.Name);
  }
}

std::string WriteWholeFile(const std::string& fileName, std::string_view bytes) {
  TFileWriter writer;
  std::string reason = writer.Open(fileName);
  if (reason.empty()) reason = writer.Write(bytes);
  if (reason.empty()) reason = writer.Commit();
  return reason;
}

std::string TFileAppender::Open(const std::string& fileName) {
  Close();
  TOrdinaryFile file = OpenOrdinary(fileName, O_WRONLY | O_APPEND);
  fd_ = file.Fd;
  return file.Reason;
}

std::string TFileAppender::Append(std::string_view bytes) {
  if (fd_ < 0) return SystemReason(EBADF);
  int error = 0;
  return WriteAll(fd_, bytes, error) ? std::string() : SystemReason(error);
}

void TFileAppender::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::optional<long long> ModifiedTime(const std::string& name) {
  struct stat status {};
  if (::stat(name.c_str(), &status) != 0) return std::nullopt;
  return static_cast<long long>(status.st_mtim.tv_sec) * 1'000'000'000LL + status.st_mtim.tv_nsec;
}

std::optional<std::string> MoveAside(const std::string& name, const std::string& suffix,
                                     std::string& reason) {
  for (int number = 1; number < 1000; ++number) {
    const std::string aside = name + suffix + (number == 1 ? "" : "-" + std::to_string(number));
    if (::renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
      return aside;
    }
    if (errno != EEXIST) {
      reason = SystemReason(errno);
      return std::nullopt;
    }
  }
  reason = SystemReason(EEXIST);
  return std::nullopt;
}

std::variant<std::string, TReadRefusal> ReadOrdinaryFile(const std::string& fileName,
                                                         std::size_t maxBytes) {
  using E = TReadRefusal::TKind;
  if (fileName.empty())
    return TReadRefusal{E::Unreadable, Tr(QT_TRANSLATE_NOOP("Files", "no file name was given"))};
  TOrdinaryFile file = OpenOrdinary(fileName, O_RDONLY);
  if (file.Fd < 0) return TReadRefusal{E::Unreadable, file.Reason, file.Missing};
  const int fd = file.Fd;
  struct TClose {
    int fd;
    ~TClose() { ::close(fd); }
  } close{fd};
  if (file.Size > maxBytes) {
    return TReadRefusal{E::TooLarge, {}};
  }
  std::string bytes;
  bytes.resize(file.Size + 1);
  std::size_t have = 0;
  // The file may grow while it is read: no more than one byte over the
  // bound is ever taken.
  for (;;) {
    if (have == bytes.size()) {
      if (bytes.size() > maxBytes) return TReadRefusal{E::TooLarge, {}};
      bytes.resize(std::min(maxBytes + 1, bytes.size() * 2 + 4096));
    }
    const ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (got < 0) {
      if (errno == EINTR) continue;
      return TReadRefusal{E::Unreadable, SystemReason(errno)};
    }
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
  }
  if (have > maxBytes) return TReadRefusal{E::TooLarge, {}};
  bytes.resize(have);
  return bytes;
}
