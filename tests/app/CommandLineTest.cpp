// graph2d's own command line, run as a process: help, version, usage
// errors, and a session file named at start.
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <string>
#include <variant>

#include "HistoryControls.h"
#include "HistoryFixture.h"
#include "ProcessRun.h"
#include "Session.h"

namespace {

TRun RunGraph2d(const QStringList& arguments) {
  return RunProcess(QStringLiteral(GRAPH2D_PATH), arguments);
}

TEST(CommandLine, HelpVersionAndUsage) {
  const TRun help = RunGraph2d({QStringLiteral("--help")});
  EXPECT_EQ(help.exitCode, 0);
  // With 0 as its start, rfind looks at the beginning alone, so this asks whether the help starts
  // with the usage line and leaves the rest of the text free.
  EXPECT_EQ(help.out.rfind("Usage: graph2d [options] [FILE]\n", 0), 0u) << help.out;
  const TRun version = RunGraph2d({QStringLiteral("--version")});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, std::string("graph2d ") + GRAPH2D_VERSION + "\n");

  const struct {
    QStringList arguments;
    const char* err;
  } usage[] = {
      {{"--bogus"}, "graph2d: Unknown option 'bogus'.\n"},
      {{"a.graph2d", "b.graph2d"}, "graph2d: one session file at most, not 'b.graph2d'.\n"},
  };
  // Both errors end with the same status and go to the error output. The standard output stays
  // empty, so a program that reads it never takes a message for a result.
  for (const auto& c : usage) {
    const TRun run = RunGraph2d(c.arguments);
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// Without a display that answers, one line says so and names the way to
// draw without one, and the status is the documented 69, not Qt's abort.
TEST(CommandLine, ADisplayThatCannotBeOpenedIsToldInOneLine) {
  const struct {
    const char* display;  // nullptr: none set
    const char* says;
  } cases[] = {
      {":9876", "graph2d: the display \":9876\" cannot be opened; "},
      {nullptr, "graph2d: no display is set (neither DISPLAY nor WAYLAND_DISPLAY); "},
  };
  for (const auto& c : cases) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removed for both cases, because a value inherited from whoever runs the tests could choose
    // another platform or lead to a display that does answer, and the program would then start and
    // not fail.
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY", "XAUTHORITY"}) {
      environment.remove(QString::fromLatin1(name));
    }
    // With nullptr DISPLAY stays unset, which is not the same as being set to an empty text.
    if (c.display != nullptr) {
      environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
    }
    const TRun run = RunProcess(QStringLiteral(GRAPH2D_PATH), {}, environment);
    EXPECT_EQ(run.exitCode, 69) << run.err;
    EXPECT_EQ(run.err.rfind(c.says, 0), 0u) << run.err;
    EXPECT_NE(run.err.find("graph2d-render"), std::string::npos) << run.err;
    // Counting the line ends shows that nothing else was printed beside the one line, such as Qt's
    // own messages about its platforms.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// The file named opens at start: the autosave, made at once in the data
// folder the environment names, then holds its history.
TEST_F(HistoryFixture, ASessionNamedAtStartOpens) {
  QTemporaryDir dir;
  Draw(Settings("sin(x)"));
  Control_Panel->ClearButton->click();
  Draw(Settings("x/2"));
  const std::string session = dir.filePath(QStringLiteral("start.graph2d")).toStdString();
  ASSERT_TRUE(HistoryControlsOf(*Control_Panel).SaveSessionFile(session));

  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
  // Nor the user's preferences (a workspace window at start).
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(GRAPH2D_PATH), {QString::fromStdString(session)});
  ASSERT_TRUE(process.waitForStarted());
  const QString autosave = dir.filePath(QStringLiteral("data/graph2d/autosave.graph2d"));
  QDeadlineTimer deadline(60'000);
  while (!QFile::exists(autosave) && !deadline.hasExpired() &&
         process.state() == QProcess::Running) {
    QThread::msleep(20);
  }
  process.kill();
  process.waitForFinished();
  const auto read = ReadSessionFile(autosave.toStdString());
  ASSERT_TRUE(std::holds_alternative<TSession>(read))
      << "no autosave after opening: " << process.readAllStandardError().toStdString();
  EXPECT_EQ(std::get<TSession>(read).Steps.size(), History().Steps().size());
  EXPECT_EQ(std::get<TSession>(read).Panel, Control_Panel->CurrentSettings());
}

}  // namespace
