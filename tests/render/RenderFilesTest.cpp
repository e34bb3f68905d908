// graph2d-render and the things a file name can stand for: a device is
// written in place and stays a device, a FIFO is refused at once (it never
// blocks the run), and a name that is not valid UTF-8 is used as given.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ProcessRun.h"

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

}  // namespace
