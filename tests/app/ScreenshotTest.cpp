// The graph workspace window on a real X server: graph2d --graph runs on a
// virtual screen of Xvfb's, and a grab of that screen's root window shows
// the list of rows (each row's colour swatch), the legend (each row's
// sample line) and the grid (long lines of its colour both ways). Skipped
// where Xvfb is missing.
#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "GraphScene.h"
#include "GraphSession.h"
#include "Session.h"
#include "SkipStatus.h"

namespace {

pid_t xvfb = 0;
std::string display;  // ":N" of the running Xvfb; empty: none

// Starts Xvfb on a free display of its choosing (-displayfd) and returns
// its name, or empty when it cannot be started.
std::string StartXvfb(const std::string& program) {
  int pipe_[2];
  if (pipe(pipe_) != 0) return {};
  xvfb = fork();
  if (xvfb == 0) {
    close(pipe_[0]);
    const std::string fd = std::to_string(pipe_[1]);
    execl(program.c_str(), program.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24",
          "-nolisten", "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipe_[1]);
  std::string number;
  char c = 0;
  while (read(pipe_[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipe_[0]);
  return number.empty() ? std::string() : ":" + number;
}

void StopXvfb() {
  if (xvfb <= 0) return;
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  xvfb = 0;
}

// The horizontal runs of exactly one colour, at least `least` pixels long.
struct TRun {
  int X, Y, Length;
};
std::vector<TRun> HorizontalRuns(const QImage& image, TColor color, int least) {
  const QRgb wanted = qRgb(RedOf(color), GreenOf(color), BlueOf(color));
  std::vector<TRun> runs;
  for (int y = 0; y < image.height(); ++y) {
    int start = -1;
    for (int x = 0; x <= image.width(); ++x) {
      const bool same = x < image.width() && (image.pixel(x, y) | 0xFF000000u) == wanted;
      if (same && start < 0) start = x;
      if (!same && start >= 0) {
        if (x - start >= least) runs.push_back({start, y, x - start});
        start = -1;
      }
    }
  }
  return runs;
}

// How many columns (or rows) hold a run of the colour of at least `least`.
int LongLines(const QImage& image, TColor color, int least, bool vertical) {
  const QImage turned = vertical ? image.transformed(QTransform().rotate(90)) : image;
  std::vector<bool> found(static_cast<std::size_t>(turned.height()), false);
  for (const TRun& run : HorizontalRuns(turned, color, least)) {
    found[static_cast<std::size_t>(run.Y)] = true;
  }
  return static_cast<int>(std::count(found.begin(), found.end(), true));
}

struct TSeen {
  bool list = false, legend = false, grid = false;
};

TSeen Look(const QImage& screen, const std::vector<TColor>& colors) {
  TSeen seen{true, true, false};
  for (const TColor color : colors) {
    // A swatch of the list: a disc 14 pixels across, its middle a run of
    // 8 to 16; a line of the legend: 20 pixels or more, right of it.
    std::optional<int> swatch, sample;
    for (const TRun& run : HorizontalRuns(screen, color, 8)) {
      if (run.Length <= 16 && (!swatch || run.X < *swatch)) swatch = run.X;
      if (run.Length >= 20 && (!sample || run.X > *sample)) sample = run.X;
    }
    seen.list = seen.list && swatch.has_value();
    seen.legend = seen.legend && sample.has_value() && swatch && *sample > *swatch + 200;
  }
  seen.grid = LongLines(screen, kMajorGridColor, 150, true) >= 4 &&
              LongLines(screen, kMajorGridColor, 150, false) >= 4;
  return seen;
}

TEST(Screenshot, TheListTheLegendAndTheGridAreOnTheScreen) {
  if (display.empty()) GTEST_SKIP() << "Xvfb is missing or would not start";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TGraphSession graph;
  const std::vector<std::string> texts = {"y = 2x", "y = -2x + 1"};
  std::vector<TColor> colors;
  for (const std::string& text : texts) {
    TGraphRowEntry row;
    row.Text = text;
    row.Color = kRowPalette[graph.State.Rows.size()];
    colors.push_back(row.Color);
    graph.State.Rows.push_back(row);
  }
  TSession session;
  session.Graph = graph;
  const std::string file = dir.filePath(QStringLiteral("shown.graph2d")).toStdString();
  ASSERT_EQ(WriteSessionFile(file, session), "");

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
  for (const char* place : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
    const QString folder = dir.filePath(QString::fromLatin1(place));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QString::fromLatin1(place), folder);
  }
  QProcess program;
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(GRAPH2D_PATH),
                {QStringLiteral("--graph"), QString::fromStdString(file)});
  ASSERT_TRUE(program.waitForStarted(10000));

  // Grabbed until all three show (the window maps and paints in its own
  // time), for 20 seconds at most.
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  TSeen seen;
  QImage shot;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 20000) {
    shot = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    seen = Look(shot, colors);
    if (seen.list && seen.legend && seen.grid) break;
    QThread::msleep(200);
  }
  program.terminate();
  if (!program.waitForFinished(5000)) program.kill();
  if (!(seen.list && seen.legend && seen.grid)) {
    const QString kept = QDir::temp().filePath(QStringLiteral("graph2d-screenshot.png"));
    shot.save(kept);
    ADD_FAILURE() << "the screen as grabbed: " << kept.toStdString();
  }
  EXPECT_TRUE(seen.list) << "no swatch of each row on the left";
  EXPECT_TRUE(seen.legend) << "no legend line of each row right of the list";
  EXPECT_TRUE(seen.grid) << "no grid lines";
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  if (!program.isEmpty()) display = StartXvfb(program.toStdString());
  int status = 0;
  if (display.empty()) {
    // Without a server this program has no screen at all: the case skips.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication qt(argc, argv);
    status = RunAllTestsTellingSkips();
  } else {
    ::setenv("DISPLAY", display.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::unsetenv("QT_SCALE_FACTOR");
    QGuiApplication qt(argc, argv);
    status = RunAllTestsTellingSkips();
  }
  StopXvfb();
  return status;
}
