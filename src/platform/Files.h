#pragma once
// The program's one way to write and read its files: pictures, sessions,
// the autosave, tables. A file name is kept as the bytes the system knows
// it by, so a name that is not valid UTF-8 is written where it was asked
// to be, and nothing that stands at a name is ever destroyed:
//
// - an ordinary file, or a name not taken yet, is written as a new file
//   beside it, flushed to the disk and only then renamed over it, so a
//   failure at any point (a full disk, a signal, a crash) leaves the old
//   file as it was;
// - a character device (/dev/stdout, a terminal, /dev/null) is written
//   directly: it has no contents to keep, and renaming over it would put an
//   ordinary file where the device was;
// - anything else (a FIFO, a socket, a directory, a block device) is
//   refused before anything is opened for writing: a FIFO would block the
//   program until a reader came, and the others are not ours to replace.
//
// Reading accepts ordinary files only and never waits: a FIFO or a device
// is refused at once, and no more than the bound is ever read.
//
// Reasons are one line of English through Qt's translation, without the
// file's name: the caller names the file in its own sentence.

#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

/// A command-line argument as text, losslessly: valid UTF-8 is decoded as
/// such, and every byte that is not part of valid UTF-8 becomes the lone
/// surrogate U+DC80 + byte, which FileNameBytes turns back into that byte.
QString ArgumentText(const char* argument);
/// The bytes of a file name given as text: the inverse of ArgumentText
/// (its lone surrogates become their bytes again); any other text as UTF-8.
std::string FileNameBytes(const QString& name);
/// A file name's bytes as text to show in a message: invalid UTF-8 bytes
/// appear as U+FFFD.
QString FileNameText(const std::string& name);

/// Writes one file the safe way (see the top of this file). Open, then
/// Write as often as needed, then Commit; destroying or cancelling a writer
/// that has not committed leaves the target untouched and removes the
/// file it was writing beside it. Open only once the bytes are ready: the
/// new file then stands beside the target for no longer than the writing
/// takes (Refusal checks a name early without making anything).
class TFileWriter {
 public:
  TFileWriter() = default;
  ~TFileWriter();
  TFileWriter(const TFileWriter&) = delete;
  TFileWriter& operator=(const TFileWriter&) = delete;

  /// Why Open would refuse fileName, found without making anything: what
  /// stands at the name, or a folder that is missing or lets no file be
  /// made. Empty when it looks writable; what shows only when bytes are
  /// written (a disk without space or without free inodes) is not found.
  static std::string Refusal(const std::string& fileName);

  /// Checks what stands at fileName and opens the file to write: a new one
  /// beside an ordinary file or a free name, the device itself for a
  /// character device. Returns an empty string, or why the name is refused
  /// (nothing was created then).
  std::string Open(const std::string& fileName);
  /// Appends bytes. Returns an empty string, or the system's reason (the
  /// write is cancelled then).
  std::string Write(std::string_view bytes);
  /// Puts everything written on the disk and closes the new file, so that
  /// the slow part of finishing is over before the caller's last chance to
  /// give up; Commit then only renames. A device is left for Commit to
  /// close. Returns an empty string, or the system's reason (the write is
  /// cancelled then).
  std::string Flush();
  /// Flushes (unless Flush did) and renames the new file over the target
  /// (for a device: closes it). Returns an empty string, or the system's
  /// reason; the target is then as it was before.
  std::string Commit();
  /// Gives up: the new file is removed and the target stays as it was.
  void Cancel();
  /// True between a successful Open and Commit or Cancel.
  bool IsOpen() const { return fd_ >= 0 || flushed_; }
  /// True when the target is a character device written in place.
  bool WritesDevice() const { return direct_; }

 private:
  // Removes the new file, if any, and forgets it.
  void DropTemporary();

  std::string target_;     // where the file ends up (links resolved)
  std::string temporary_;  // the new file beside it; empty for a device
  int fd_ = -1;
  int slot_ = -1;  // where RemoveUnfinishedFiles finds temporary_
  bool direct_ = false;
  bool flushed_ = false;  // temporary_ is on the disk and closed
};

/// Removes the new files of every writer that has neither committed nor
/// cancelled; their targets stay as they were. Async-signal-safe: for the
/// handler of a signal that ends the program the default way, which would
/// otherwise leave them behind.
void RemoveUnfinishedFiles() noexcept;

/// Writes bytes to fileName through a TFileWriter. Returns an empty string,
/// or the reason it was not written.
std::string WriteWholeFile(const std::string& fileName, std::string_view bytes);

/// Appends to a log file that a reader takes as far as its last whole
/// line (the autosave's journal): a crash part-way through an append leaves
/// a torn last line and everything before it intact. The file is made by
/// TFileWriter; this only ever appends to an ordinary file that exists.
class TFileAppender {
 public:
  TFileAppender() = default;
  ~TFileAppender() { Close(); }
  TFileAppender(const TFileAppender&) = delete;
  TFileAppender& operator=(const TFileAppender&) = delete;

  /// Opens fileName for appending. Returns an empty string, or why not
  /// (it is missing or not an ordinary file, or the system's reason).
  std::string Open(const std::string& fileName);
  /// Appends bytes in one piece as far as the system allows. Returns an
  /// empty string, or the system's reason.
  std::string Append(std::string_view bytes);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

/// When the file at name (links followed) was last modified, in
/// nanoseconds since the epoch; nullopt when there is none.
std::optional<long long> ModifiedTime(const std::string& name);
/// Moves the file at name aside, to name + suffix, or name + suffix + "-2",
/// "-3", … when that is taken: never over anything. Returns the new name,
/// or nullopt (reason says why).
std::optional<std::string> MoveAside(const std::string& name, const std::string& suffix,
                                     std::string& reason);

/// Why a file could not be read.
struct TReadRefusal {
  enum class TKind {
    Unreadable,  ///< Reason: the system's reason, or what stands there instead
    TooLarge,    ///< more than the bound
  };
  TKind Kind = TKind::Unreadable;
  std::string Reason;
  bool Missing = false;  ///< nothing at all stands at the name
};

/// Reads an ordinary file whole, refusing one larger than maxBytes before
/// reading it. Never blocks: a FIFO, a socket, a device or a directory is
/// refused as it is found, before anything is read.
std::variant<std::string, TReadRefusal> ReadOrdinaryFile(const std::string& fileName,
                                                         std::size_t maxBytes);
