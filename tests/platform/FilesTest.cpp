// The one file writer and reader: what each kind of thing at a name gets,
// that nothing is ever renamed over what is not an ordinary file, that the
// old file survives every failure, that no open waits on a FIFO, and that a
// name keeps its bytes.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <variant>

#include "Files.h"
#include "FullDisk.h"

namespace {

// A file that cannot be opened reads as empty. Opening a FIFO this way would wait for a writer, so
// callers pass only names where an ordinary file is expected.
std::string Contents(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The unnamed stream is closed at the end of the statement, so the bytes are in the file when this
// returns.
void Put(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// lstat does not follow a link, so a link reports its own kind. On failure the check is recorded
// and the zeroed status gives 0, which is no kind of file.
mode_t ModeOf(const std::string& name) {
  struct stat status {};
  EXPECT_EQ(::lstat(name.c_str(), &status), 0) << name;
  return status.st_mode;
}

// The names in a folder, hidden ones too: no temporary file may be left.
QStringList Entries(const QTemporaryDir& dir) {
  // QDir::System is needed to list FIFOs, sockets, devices and broken links, which AllEntries
  // alone leaves out. Sorting by name lets callers compare with a fixed list.
  return QDir(dir.path())
      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Every test works in a folder of its own that starts empty, which is what lets the tests compare
// its whole list of entries.
class Files : public testing::Test {
 protected:
  std::string Path(const char* name) const {
    return dir_.filePath(QString::fromUtf8(name)).toStdString();
  }
  QTemporaryDir dir_;
};

// ------------------------------------------------- what stands at the name

// How a target is made in the temporary folder; false: it cannot be made
// here (a device node needs root).
struct TTargetCase {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  std::function<bool(const std::string&)> make;
  bool written;        // the bytes end up there
  bool staysRegular;   // an ordinary file stands there afterwards
  // Looked for anywhere in the refusal, so the wording around it may change.
  const char* reason;  // part of the refusal, when not written
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// beside the one from Files.
class FileTargets : public Files, public testing::WithParamInterface<TTargetCase> {};

TEST_P(FileTargets, EachKindGetsWhatItShould) {
  const TTargetCase& c = GetParam();
  const std::string target = Path("target");
  if (!c.make(target)) GTEST_SKIP() << "cannot make it here (needs root)";
  // Taken before the write, so that afterwards the kind can be compared with what really stood
  // there.
  const mode_t before = ModeOf(target);
  const std::string reason = WriteWholeFile(target, "new bytes");
  if (c.written) {
    EXPECT_EQ(reason, "");
  } else {
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  }
  const mode_t after = ModeOf(target);
  // Only an ordinary file is read back; reading a FIFO here would wait for a writer. For the other
  // kinds it is enough that the kind is unchanged.
  if (c.staysRegular) {
    EXPECT_TRUE(S_ISREG(after));
    EXPECT_EQ(Contents(target), c.written ? "new bytes" : "old bytes");
  } else {
    // S_IFMT keeps only the kind of the node, so permission bits play no part in the comparison.
    EXPECT_EQ(after & S_IFMT, before & S_IFMT) << "never replaced by an ordinary file";
  }
  EXPECT_EQ(Entries(dir_), QStringList{"target"}) << "nothing left beside it";
}

bool MakeFile(const std::string& name) {
  Put(name, "old bytes");
  return true;
}
// Without the right to make device nodes mknod fails, and the false returned here turns the case
// into a skip, not a failure.
bool MakeNode(const std::string& name, mode_t kind, dev_t device) {
  return ::mknod(name.c_str(), kind | 0666, device) == 0;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FileTargets,
    testing::Values(
        TTargetCase{"AnOrdinaryFile", MakeFile, true, true, ""},
        TTargetCase{"AFifo", [](const std::string& n) { return ::mkfifo(n.c_str(), 0666) == 0; },
                    false, false, "FIFO"},
        // /dev/null's own numbers: written in place, never replaced.
        TTargetCase{"ACharacterDevice",
                    [](const std::string& n) { return MakeNode(n, S_IFCHR, makedev(1, 3)); }, true,
                    false, ""},
        TTargetCase{"ABlockDevice",
                    [](const std::string& n) { return MakeNode(n, S_IFBLK, makedev(7, 0)); }, false,
                    false, "block device"},
        TTargetCase{"AFolder", [](const std::string& n) { return ::mkdir(n.c_str(), 0777) == 0; },
                    false, false, "Is a directory"},
        TTargetCase{"ASocket",
                    [](const std::string& n) {
                      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                      sockaddr_un address{};
                      address.sun_family = AF_UNIX;
                      if (n.size() >= sizeof address.sun_path) return false;
                      std::strcpy(address.sun_path, n.c_str());
                      // bind is what makes the socket's node in the folder. Closing the descriptor
                      // does not remove that node, so it is still there as the target of the
                      // write.
                      const bool bound =
                          ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
                      ::close(fd);
                      return bound;
                    },
                    false, false, "socket"}),
    [](const testing::TestParamInfo<TTargetCase>& p) { return std::string(p.param.name); });

TEST_F(Files, ALinkIsFollowedAndStaysALink) {
  Put(Path("real"), "old bytes");
  // The link's text is relative, so it is resolved from the folder the link is in, not from the
  // working directory of the test.
  ASSERT_EQ(::symlink("real", Path("link").c_str()), 0);
  EXPECT_EQ(WriteWholeFile(Path("link"), "new bytes"), "");
  EXPECT_TRUE(S_ISLNK(ModeOf(Path("link"))));
  EXPECT_EQ(Contents(Path("real")), "new bytes");

  // The same rules hold for what a link leads to: a FIFO behind a link is refused just as one
  // named directly, and is still a FIFO afterwards.
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0666), 0);
  ASSERT_EQ(::symlink("fifo", Path("to-fifo").c_str()), 0);
  EXPECT_NE(WriteWholeFile(Path("to-fifo"), "x").find("FIFO"), std::string::npos);
  EXPECT_TRUE(S_ISFIFO(ModeOf(Path("fifo"))));
}

TEST_F(Files, ANewFileKeepsTheOldOnesPermissions) {
  Put(Path("kept"), "old bytes");
  ASSERT_EQ(::chmod(Path("kept").c_str(), 0640), 0);
  EXPECT_EQ(WriteWholeFile(Path("kept"), "new bytes"), "");
  // 0640 is neither the 0600 of a file from mkstemp nor the 0644 usual under a umask of 022, so a
  // new file's default mode would show here. The mask 07777 drops the kind and keeps all
  // permission bits.
  EXPECT_EQ(ModeOf(Path("kept")) & 07777, 0640u);
}

TEST_F(Files, AFolderThatTakesNoFileIsNamedAsTheReason) {
  // A read-only file system stops root too; a folder without write rights
  // stops everyone else.
  QTemporaryDir readOnly;
  QProcess mount;
  mount.start(QStringLiteral("mount"),
              {"-t", "tmpfs", "-o", "ro,size=64k", "graph2d-test", readOnly.path()});
  // False when mount cannot be started, takes over 30 seconds, crashes or reports an error, as it
  // does for a user without the right to mount. The test then falls back on permissions.
  const bool mounted = mount.waitForFinished(30'000) &&
                       mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
  std::string folder = readOnly.path().toStdString();
  if (!mounted) {
    // Root is not stopped by a folder's mode, so without the mount there is nothing to test as
    // root.
    if (::geteuid() == 0)
      GTEST_SKIP() << "root writes into any folder that is not mounted read-only";
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  }
  const std::string reason = WriteWholeFile(folder + "/file", "x");
  // EXPECT, not ASSERT: a failure here must still reach the umount and chmod below, or the
  // temporary folder could not be removed.
  EXPECT_NE(reason.find("folder"), std::string::npos) << reason;
  if (mounted) QProcess::execute(QStringLiteral("umount"), {readOnly.path()});
  ::chmod(folder.c_str(), 0755);
}

TEST_F(Files, ACancelledOrAbandonedWriteLeavesTheOldFile) {
  Put(Path("kept"), "old bytes");
  {
    // This writer goes out of scope with neither Commit nor Cancel, so its destructor has to drop
    // the half-written file. The second writer covers the explicit Cancel, and the list of entries
    // at the end covers both.
    TFileWriter writer;
    ASSERT_EQ(writer.Open(Path("kept")), "");
    ASSERT_EQ(writer.Write("half"), "");
    EXPECT_EQ(Contents(Path("kept")), "old bytes") << "nothing shows before the commit";
  }
  TFileWriter writer;
  ASSERT_EQ(writer.Open(Path("kept")), "");
  writer.Cancel();
  EXPECT_EQ(Contents(Path("kept")), "old bytes");
  EXPECT_EQ(Entries(dir_), QStringList{"kept"});
}

// The early check of a name agrees with Open, and makes nothing.
TEST_F(Files, RefusalFindsWhatOpenWouldRefuseWithoutMakingAFile) {
  Put(Path("file"), "old bytes");
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0666), 0);
  ASSERT_EQ(::mkdir(Path("folder").c_str(), 0777), 0);
  // A link to itself never resolves, which the system reports as too many levels of links. The
  // dangling link below does resolve, but to a name where nothing stands.
  ASSERT_EQ(::symlink("loop", Path("loop").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", Path("dangling").c_str()), 0);
  const QStringList before = Entries(dir_);
  const struct {
    std::string name;
    const char* reason;  // part of the refusal; "" for a name that is written
  } cases[] = {
      {Path("file"), ""},
      {Path("new"), ""},
      {"/dev/null", ""},
      {"/dev/stdout", ""},
      {"", "no file name"},
      {Path("fifo"), "FIFO"},
      {Path("folder"), "Is a directory"},
      {Path("missing/new"), "No such file"},
      {Path("file/new"), "Not a directory"},
      {Path("loop"), "Too many levels of symbolic links"},
      {Path("dangling"), "does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Asked before the writer exists, so an entry that appears by the next line could only come
    // from the check itself.
    const std::string refusal = TFileWriter::Refusal(c.name);
    EXPECT_EQ(Entries(dir_), before) << "nothing made by the check";
    TFileWriter writer;
    // The texts must be equal, not just both refusals. The writer is dropped uncommitted at the
    // end of each round, so the next round finds the folder as it was.
    EXPECT_EQ(writer.Open(c.name), refusal);
    if (*c.reason == '\0') {
      EXPECT_EQ(refusal, "");
    } else {
      EXPECT_NE(refusal.find(c.reason), std::string::npos) << refusal;
    }
  }
}

TEST_F(Files, AFlushedFileTakesTheNameOnlyAtTheCommit) {
  Put(Path("kept"), "old bytes");
  // Cancelling comes first because it leaves the old bytes in place; the committed round replaces
  // them, and a round after it would not find them.
  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "committed" : "cancelled");
    TFileWriter writer;
    ASSERT_EQ(writer.Open(Path("kept")), "");
    ASSERT_EQ(writer.Write("new bytes"), "");
    ASSERT_EQ(writer.Flush(), "");
    EXPECT_TRUE(writer.IsOpen());
    EXPECT_EQ(Contents(Path("kept")), "old bytes");
    // The target and one temporary file. After Flush the bytes have been handed on, but the name
    // still belongs to the old file and the writer can still go either way.
    EXPECT_EQ(Entries(dir_).size(), 2u) << "the new file beside it";
    if (commit) {
      EXPECT_EQ(writer.Commit(), "");
    } else {
      writer.Cancel();
    }
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_EQ(Contents(Path("kept")), commit ? "new bytes" : "old bytes");
    EXPECT_EQ(Entries(dir_), QStringList{"kept"});
  }
}

// What a signal's handler calls before the program ends the default way:
// the files being written go, the targets and what was committed stay.
TEST_F(Files, UnfinishedFilesAreRemovedAndTheirTargetsKept) {
  Put(Path("kept"), "old bytes");
  TFileWriter unfinished, flushed, committed;
  ASSERT_EQ(unfinished.Open(Path("kept")), "");
  ASSERT_EQ(unfinished.Write("half"), "");
  ASSERT_EQ(flushed.Open(Path("new")), "");
  ASSERT_EQ(flushed.Flush(), "");
  ASSERT_EQ(committed.Open(Path("done")), "");
  ASSERT_EQ(committed.Write("done"), "");
  ASSERT_EQ(committed.Commit(), "");
  // The two files already in place, kept and done, and one temporary file for each of the two open
  // writers. The name new does not exist yet, as its writer has not committed.
  EXPECT_EQ(Entries(dir_).size(), 4u);
  // Called while the writers are still alive, so their destructors later run with the files
  // already gone. The committed writer has nothing left to remove, and done stays.
  RemoveUnfinishedFiles();
  EXPECT_EQ(Entries(dir_), (QStringList{"done", "kept"}));
  EXPECT_EQ(Contents(Path("kept")), "old bytes");
}

TEST(FilesFullDisk, APartWayFullDiskSaysWhyAndKeepsTheOldFile) {
  const TFullDisk disk({{QStringLiteral("kept"), QByteArray("old bytes")}});
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small file system here";
  const std::string kept = disk.Path(QStringLiteral("kept")).toStdString();
  // Larger than what is left, so that the write stops part-way.
  const std::string reason = WriteWholeFile(kept, std::string(256 * 1024, 'x'));
  // The whole text is compared, so the reason is exactly the system's message for a full disk,
  // with nothing put before or after it.
  EXPECT_EQ(reason, std::strerror(ENOSPC));
  EXPECT_EQ(Contents(kept), "old bytes");
}

// -------------------------------------------------------------- reading

TEST_F(Files, ReadingTakesOrdinaryFilesOnlyAndNeverWaits) {
  Put(Path("file"), "bytes");
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0666), 0);  // no writer will ever come
  ASSERT_EQ(::mkdir(Path("folder").c_str(), 0777), 0);
  // The bound is inclusive: the file's five bytes are read within 5 and refused within 4.
  // /dev/zero never ends, so it has to be refused for its kind and not by reading up to the bound.
  const struct {
    std::string name;
    std::size_t bound;
    const char* refusal;  // nullptr: read
  } cases[] = {
      {Path("file"), 5, nullptr},
      {Path("file"), 4, "too large"},
      {Path("fifo"), 100, "FIFO"},
      {Path("folder"), 100, "Is a directory"},
      {Path("missing"), 100, "No such file"},
      {"/dev/zero", 100, "device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " within " + std::to_string(c.bound));
    const auto read = ReadOrdinaryFile(c.name, c.bound);
    if (c.refusal == nullptr) {
      ASSERT_TRUE(std::holds_alternative<std::string>(read));
      EXPECT_EQ(std::get<std::string>(read), "bytes");
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<TReadRefusal>(read));
    const TReadRefusal& refusal = std::get<TReadRefusal>(read);
    // This entry is a marker, not a text to look for: a file over its bound is told by the
    // refusal's Kind, the others by their Reason.
    if (std::string(c.refusal) == "too large") {
      EXPECT_EQ(refusal.Kind, TReadRefusal::TKind::TooLarge);
    } else {
      EXPECT_NE(refusal.Reason.find(c.refusal), std::string::npos) << refusal.Reason;
    }
  }
}

// ------------------------------------------------------------------ names

TEST_F(Files, ANameThatIsNotUtf8KeepsItsBytes) {
  // Valid and invalid UTF-8 side by side: a byte that UTF-8 never uses, a lead byte without its
  // continuation, an encoded surrogate, and two valid names, one of which needs a surrogate pair
  // in a QString.
  const struct {
    const char* bytes;
  } names[] = {
      {"keep\xff.png"}, {"\xc3\x28"}, {"caf\xc3\xa9"}, {"\xed\xa0\x80"}, {"\xf0\x9f\x98\x80"}};
  for (const auto& n : names) {
    const QString text = ArgumentText(n.bytes);
    // An ordinary conversion from UTF-8 would put a replacement character for each invalid byte,
    // and the name could not be turned back into the same bytes.
    EXPECT_EQ(FileNameBytes(text), n.bytes);
  }
  EXPECT_EQ(ArgumentText("caf\xc3\xa9"), QStringLiteral("caf\u00e9")) << "valid UTF-8 as such";

  // The invalid byte is added after Path has returned, because Path goes through
  // QString::fromUtf8, which would replace it.
  const std::string name = Path("keep") + "\xff.png";
  EXPECT_EQ(WriteWholeFile(FileNameBytes(ArgumentText(name.c_str())), "png"), "");
  // Read back through the raw bytes of the name, so the file must stand under exactly that name
  // and not under a converted one.
  EXPECT_EQ(Contents(name), "png");
  const auto read = ReadOrdinaryFile(name, 10);
  EXPECT_TRUE(std::holds_alternative<std::string>(read));
  ::unlink(name.c_str());  // QTemporaryDir cannot name it to remove it
}

}  // namespace
