// graph2d-render and the things a file name can stand for: a device is
// written in place and stays a device, a FIFO is refused at once (it never
// blocks the run), and a name that is not valid UTF-8 is used as given. And
// how its files end: a reader that went away is a failed write, a signal
// never leaves a new file in place unsaid, and no new file stands beside
// its place while the Draws run.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "ProcessRun.h"
#include "Session.h"

namespace {

// Runs graph2d-render through the shell, so that arguments may hold any
// bytes; a run that does not end within 30 s hangs, and is a failure.
TRun RunThroughShell(const std::string& script) {
  return RunProcess(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), QString::fromStdString(script),
                     QStringLiteral(GRAPH2D_RENDER_PATH)},  // $0 in the script
                    QProcessEnvironment::systemEnvironment(), 30'000);
}

mode_t KindOf(const std::string& name) {
  struct stat status {};
  EXPECT_EQ(::lstat(name.c_str(), &status), 0) << name;
  return status.st_mode & S_IFMT;
}

struct TTargetCase {
  const char* name;
  const char* option;  // --output or --save-session
  std::function<bool(const std::string&)> make;
  int exitCode;
  const char* err;  // part of standard error
};

class RenderTargets : public testing::TestWithParam<TTargetCase> {};

TEST_P(RenderTargets, AreNeverReplacedAndNeverWaitedOn) {
  const TTargetCase& c = GetParam();
  QTemporaryDir dir;
  const std::string target = dir.filePath(QStringLiteral("target")).toStdString();
  if (!c.make(target)) GTEST_SKIP() << "cannot make it here (needs root)";
  const mode_t kind = KindOf(target);
  // A time limit too: should anything wait, the run must still end.
  const TRun run =
      RunThroughShell("exec \"$0\" --time-limit 5 " + std::string(c.option) + " '" + target + "'");
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  EXPECT_EQ(KindOf(target), kind) << "still what it was";
}

bool Fifo(const std::string& name) { return ::mkfifo(name.c_str(), 0666) == 0; }
// The numbers of /dev/null and /dev/full, made in the temporary folder.
bool Null(const std::string& name) {
  return ::mknod(name.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}
bool Full(const std::string& name) {
  return ::mknod(name.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RenderTargets,
    testing::Values(TTargetCase{"SessionToADevice", "--save-session", Null, 0, ""},
                    TTargetCase{"PictureToADevice", "--output", Null, 0, ""},
                    TTargetCase{"SessionToAFullDevice", "--save-session", Full, 74,
                                "No space left on device"},
                    // Found before the Draws for the picture, after them for the session.
                    TTargetCase{"PictureToAFifo", "--output", Fifo, 64, "FIFO"},
                    TTargetCase{"SessionToAFifo", "--save-session", Fifo, 74, "FIFO"},
                    TTargetCase{"SessionFromAFifo", "--session", Fifo, 65, "FIFO"}),
    [](const testing::TestParamInfo<TTargetCase>& p) { return std::string(p.param.name); });

std::string Contents(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(RenderWaits, ATableIntoAPipeNobodyReadsEndsAtTheTimeLimit) {
  // Twenty tables of 801 lines fill the pipe long before the reader, which
  // only sleeps, would take anything: the write waits until the time limit
  // ends it, not until the reader goes away.
  std::string draws;
  for (int i = 0; i < 20; ++i) draws += " --expr x";
  QProcess process;
  process.start(QStringLiteral("/bin/bash"),
                {QStringLiteral("-c"),
                 QString::fromStdString("\"$0\" --time-limit 1 --table" + draws +
                                        " > >(sleep 20 >/dev/null 2>&1); echo \"status $?\""),
                 QStringLiteral(GRAPH2D_RENDER_PATH)});
  ASSERT_TRUE(process.waitForFinished(60'000));
  const std::string err = process.readAllStandardError().toStdString();
  EXPECT_NE(err.find("Cannot write the table to standard output: Interrupted system call."),
            std::string::npos)
      << err;
  EXPECT_EQ(process.readAllStandardOutput().toStdString(), "status 74\n");
}

// A file name keeps its bytes, but a text typed into the panel is UTF-8, as
// sessions store it: a byte beyond it is refused with the text quoted, not
// typed in (and saved) as a "?".
TEST(RenderNames, AnExpressionThatIsNotUtf8IsRefused) {
  QTemporaryDir dir;
  const std::string session = dir.filePath(QStringLiteral("s.graph2d")).toStdString();
  const TRun run =
      RunThroughShell("exec \"$0\" --expr \"$(printf 'x\\377')\" --save-session '" + session + "'");
  EXPECT_EQ(run.exitCode, 64);
  EXPECT_EQ(run.err,
            "graph2d-render: Invalid text 'x\\xFF' for --expr: it holds bytes that are not "
            "UTF-8.\n");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(session)));
}

TEST(RenderNames, ANameThatIsNotUtf8IsUsedAsGiven) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  // keep\377.png and s\377.graph2d: a byte that UTF-8 has no place for.
  const TRun write = RunThroughShell("cd '" + folder +
                                     "' && exec \"$0\" --output \"$(printf 'keep\\377.png')\" "
                                     "--save-session \"$(printf 's\\377.graph2d')\"");
  EXPECT_EQ(write.exitCode, 0) << write.err;
  const std::string picture = folder + "/keep\xff.png";
  const std::string session = folder + "/s\xff.graph2d";
  EXPECT_EQ(Contents(picture).substr(0, 4), "\x89PNG");
  const TRun read = RunThroughShell(
      "cd '" + folder +
      "' && exec \"$0\" --session \"$(printf 's\\377.graph2d')\" --output again.png");
  EXPECT_EQ(read.exitCode, 0) << read.err;
  EXPECT_EQ(Contents(folder + "/again.png"), Contents(picture));
  // QTemporaryDir cannot name them to remove them.
  ::unlink(picture.c_str());
  ::unlink(session.c_str());
}

// ------------------------------------------------ how the files end

// The names in a folder, hidden ones too.
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QByteArray Bytes(const QString& name) {
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Put(const QString& name, const QByteArray& bytes) {
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// `... | head -1`, once head has gone: standard output is a pipe that nobody
// reads any more, and a write into it raises SIGPIPE, whose default ends the
// program without a word.
TEST(RenderWrites, AReaderThatWentAwayIsAWriteFailure) {
  const struct {
    const char* name;
    QStringList arguments;
    const char* err;
  } cases[] = {
      {"the table", {"--table"}, "Cannot write the table to standard output: Broken pipe."},
      {"a picture", {"--output", "/dev/stdout"}, "Cannot write '/dev/stdout': Broken pipe."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("p.png"));
    const QString session = dir.filePath(QStringLiteral("p.graph2d"));
    QProcess process;
    process.setChildProcessModifier([] {
      int ends[2];
      if (::pipe(ends) != 0) ::_exit(99);
      ::close(ends[0]);
      ::dup2(ends[1], STDOUT_FILENO);
      ::close(ends[1]);
      ::signal(SIGPIPE, SIG_DFL);  // as a shell starts it, whatever this test ignores
    });
    QStringList arguments = {"--expr", "sin(x)", "--expr", "x*x", "--save-session", session};
    if (c.arguments.front() == "--table") arguments << "--output" << png;
    process.start(QStringLiteral(GRAPH2D_RENDER_PATH), arguments + c.arguments);
    ASSERT_TRUE(process.waitForFinished(60'000));
    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit) << "not ended by SIGPIPE";
    EXPECT_EQ(process.exitCode(), 74);
    EXPECT_EQ(process.readAllStandardError().toStdString(),
              std::string("graph2d-render: ") + c.err + "\n");
    // The other files are written all the same, and nothing beside them.
    const auto read = ReadSessionFile(session.toStdString());
    ASSERT_TRUE(std::holds_alternative<TSession>(read));
    EXPECT_EQ(std::get<TSession>(read).Steps.size(), 2u);
    if (c.arguments.front() == "--table") {
      EXPECT_TRUE(Bytes(png).startsWith("\x89PNG"));
      EXPECT_EQ(Entries(dir.path()), (QStringList{"p.graph2d", "p.png"}));
    } else {
      EXPECT_EQ(Entries(dir.path()), QStringList{"p.graph2d"});
    }
  }
}

// One sample of this power near 1 takes seconds (2^31 rounded steps); no
// axes over so narrow a window. A quick Draw before it prints a table that
// shows the long one has begun.
const QStringList kQuickThenLong = {"--table", "--segments", "1",        "--expr",
                                    "x",       "--no-axes",  "--x-from", "0.9999999",
                                    "--x-to",  "0.99999991", "--expr",   "x^2147483647"};

// A new file stands beside its place only once its bytes are ready, so a
// run that is killed while it draws leaves nothing behind.
TEST(RenderWrites, NoNewFileStandsBesideItsPlaceWhileTheDrawsRun) {
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("keep.png"));
  Put(png, "an earlier picture");
  QProcess process;
  process.start(QStringLiteral(GRAPH2D_RENDER_PATH),
                kQuickThenLong + QStringList{"--output", png, "--save-session",
                                             dir.filePath(QStringLiteral("s.graph2d"))});
  ASSERT_TRUE(process.waitForReadyRead(60'000)) << "the first table";
  EXPECT_EQ(Entries(dir.path()), QStringList{"keep.png"}) << "while the long Draw runs";
  process.kill();
  ASSERT_TRUE(process.waitForFinished(60'000));
  EXPECT_EQ(Entries(dir.path()), QStringList{"keep.png"}) << "after SIGKILL";
  EXPECT_EQ(Bytes(png), "an earlier picture");
}

// A signal while the picture is made (a large PNG takes a second or two to
// encode) or written: either it stopped the run, 130, and every file is the
// earlier one, or it came too late, and the run says that it wrote them. A
// session written before the picture and then a 130 would break that.
TEST(RenderWrites, ASignalNeverLeavesANewFileInPlaceUnsaid) {
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("keep.png"));
  const QString session = dir.filePath(QStringLiteral("keep.graph2d"));
  Put(png, "an earlier picture");
  Put(session, "an earlier session");
  QProcess process;
  process.start(QStringLiteral(GRAPH2D_RENDER_PATH),
                {"--size", "8192x8192", "--table", "--segments", "1", "--expr", "x",
                 "--save-session", session, "--output", png});
  ASSERT_TRUE(process.waitForReadyRead(60'000)) << "the Draw's table";
  // The signal once a file has changed, or a moment after the Draw.
  const QDeadlineTimer moment(300);
  while (!moment.hasExpired() && Bytes(session) == "an earlier session" &&
         process.state() == QProcess::Running) {
    process.waitForFinished(5);
  }
  ASSERT_EQ(process.state(), QProcess::Running) << "too quick to be stopped";
  ::kill(static_cast<pid_t>(process.processId()), SIGINT);
  ASSERT_TRUE(process.waitForFinished(60'000));
  ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
  const std::string err = process.readAllStandardError().toStdString();
  if (process.exitCode() == 130) {
    EXPECT_EQ(Bytes(session), "an earlier session");
    EXPECT_EQ(Bytes(png), "an earlier picture");
    EXPECT_EQ(err, "");
  } else {
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_NE(err.find("SIGINT came after"), std::string::npos) << err;
    EXPECT_TRUE(Bytes(png).startsWith("\x89PNG"));
  }
  EXPECT_EQ(Entries(dir.path()), (QStringList{"keep.graph2d", "keep.png"}));
}

}  // namespace
