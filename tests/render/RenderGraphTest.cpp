// graph2d-render's picture of the graph workspace against the window's: a
// saved graph is drawn with the window's pixels at its size, and a list of
// curve options with --grid, --legend and --width as the same rows typed
// into a window; what it refuses and how its exit status tells a row that
// does not read.
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <string>

#include "AppFixture.h"
#include "GraphWindow.h"
#include "GraphWorkspace.h"
#include "ProcessRun.h"
#include "Session.h"

namespace {

// Runs the graph2d-render program as a process of its own and holds what it makes against a graph
// window living in the test. The fixture's tests type rows, settings and a view into that window,
// hand the same graph to the run as a saved file or as options, and compare pixels or LaTeX bytes.
// The tests without the fixture need no window: they look at exit statuses, standard error, the
// pixels of a known line, and whether a file came to be. Each run goes through RunRender, and the
// picture is read only after it returns.
TRun RunRender(const QStringList& arguments) {
  return RunProcess(QStringLiteral(GRAPH2D_RENDER_PATH), arguments,
                    QProcessEnvironment::systemEnvironment());
}

class RenderGraph : public AppFixture {
 protected:
  // The plot gets a fixed 420 x 300 so that a run can be asked for the same size. The events are
  // processed so that showing and resizing are done before a test reads the plot.
  RenderGraph() {
    window = OpenGraphWindow();
    window->Plot->setFixedSize(420, 300);
    window->show();
    QCoreApplication::processEvents();
  }
  ~RenderGraph() override { CloseGraphWindows(); }
  // Expects the document as it opens, with one row already there: row 0 is only given its text,
  // and each later row is inserted first. Three rows thus mean InsertRow(1) and InsertRow(2). The
  // Id is looked up after the insertion, since SetRowText goes by Id and not by index.
  void Put(const std::vector<std::string>& rows) {
    TGraphDocument& document = window->Document();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (i > 0) document.InsertRow(i);
      document.SetRowText(document.Rows()[i].Id, rows[i]);
    }
    document.EndTyping();
  }
  // On a scaled screen the plot's device pixels are no longer its 420 x 300 logical ones, so the
  // tests that compare with the window skip themselves.
  bool AtOneToOne() const { return window->Plot->devicePixelRatioF() == 1; }
  // The window's picture and the PNG's pixels, pixel for pixel.
  void ExpectTheWindowsPixels(const QString& png) const {
    // One common format on both sides leaves only colours to compare, not how each image stores
    // them. A missing or unreadable PNG gives a null image and ends the helper at the next line.
    const QImage made = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(made.isNull());
    const QImage shown = window->Plot->Picture().convertToFormat(QImage::Format_RGB32);
    // The sizes must agree before the loop, which reads both images at the made one's coordinates.
    ASSERT_EQ(made.size(), shown.size());
    int differ = 0;
    for (int r = 0; r < made.height(); ++r) {
      // Each differing pixel adds 1, so a failure reports one count instead of a message for every
      // pixel.
      for (int c = 0; c < made.width(); ++c) differ += made.pixel(c, r) != shown.pixel(c, r);
    }
    EXPECT_EQ(differ, 0);
  }

  QTemporaryDir dir;
  TGraphWindow* window = nullptr;
};

TEST_F(RenderGraph, ASavedGraphIsDrawnWithTheWindowsPixelsAtItsSize) {
  if (!AtOneToOne()) GTEST_SKIP() << "a screen not at 100 %";
  Put({"f(x) = x^2/4 - 1", "y = sin x", "x^2 + y^2 = 4", "P = (1, 2)", "a = 2"});
  TGraphDocument& document = window->Document();
  // Row 0 is f and row 1 the sine; both additions refer to their row by Id, so the order of the
  // rows put above matters.
  document.AddArea({document.Rows()[0].Id, std::nullopt, "-2", "2"});
  document.AddTangent({document.Rows()[1].Id, "pi/4"});
  TGraphSettings settings = document.State().Settings;
  settings.PiTicksX = true;
  document.SetSettings(settings);
  document.SetView({"-2pi", "2pi", "-3", "3"});
  const QString file = dir.filePath(QStringLiteral("work.graph2d"));
  // Saved after the last change, because the run knows the graph only through this file.
  ASSERT_TRUE(window->SaveFile(file.toStdString()));
  const QString png = dir.filePath(QStringLiteral("work.png"));
  // No --size is given, so the 420 x 300 has to come with the saved graph; runs from bare curve
  // options below come out at 500 x 500.
  const TRun run = RunRender({"--graph", file, "--output", png});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  ExpectTheWindowsPixels(png);
}

TEST_F(RenderGraph, CurveOptionsAreRowsOfAWorkspaceWithItsGridLegendAndWidth) {
  if (!AtOneToOne()) GTEST_SKIP() << "a screen not at 100 %";
  Put({"sin x", "(cos t, sin t)", "r = 1 + cos t"});
  TGraphDocument& document = window->Document();
  // Loops over a copy of the rows, since SetRow changes the document's own while the loop runs.
  for (const TGraphRowEntry& row : std::vector<TGraphRowEntry>(document.Rows())) {
    TGraphRowEntry wide = row;
    wide.Width = 3;
    document.SetRow(row.Id, wide);
  }
  TGraphSettings settings = document.State().Settings;
  settings.Legend = TLegendPlace::BottomLeft;
  document.SetSettings(settings);
  document.SetView({"-4", "4", "-3", "3"});
  const QString png = dir.filePath(QStringLiteral("rows.png"));
  // Four curve options make three rows: --x-of-t and --y-of-t join into (cos t, sin t), and
  // --polar gives r = 1 + cos t. The size must be named here, as no file brings one.
  const TRun run = RunRender({"--grid", "--legend", "bottom-left", "--width",  "3",
                              "--expr", "sin x",    "--x-of-t",    "cos t",    "--y-of-t",
                              "sin t",  "--polar",  "1 + cos t",   "--x-from", "-4",
                              "--x-to", "4",        "--y-from",    "-3",       "--y-to",
                              "3",      "--size",   "420x300",     "--output", png});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ExpectTheWindowsPixels(png);
}

TEST_F(RenderGraph, LogarithmicAxesApplyToASavedGraphAsTheWindowDrawsThem) {
  if (!AtOneToOne()) GTEST_SKIP() << "a screen not at 100 %";
  Put({"y = x^2", "y = sqrt x"});
  TGraphDocument& document = window->Document();
  document.SetView({"0.1", "100", "0.01", "1e4"});
  const QString file = dir.filePath(QStringLiteral("linear.graph2d"));
  // The file is written while both axes are still linear; only then does the window switch. Saved
  // later, it would hold the scales itself and the run's --log-x and --log-y would prove nothing.
  // The view is above zero on both axes, so it suits either scale.
  ASSERT_TRUE(window->SaveFile(file.toStdString()));
  TGraphSettings settings = document.State().Settings;
  settings.XScale = settings.YScale = TAxisScale::Logarithmic;
  document.SetSettings(settings);
  const QString png = dir.filePath(QStringLiteral("log.png"));
  const TRun run = RunRender({"--graph", file, "--log-x", "--log-y", "--output", png});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ExpectTheWindowsPixels(png);
}

TEST_F(RenderGraph, TheLatexPictureOfTheWindowAndOfTheRunAreTheSameBytes) {
  if (!AtOneToOne()) GTEST_SKIP() << "a screen not at 100 %";
  Put({"y = 10^x", "y = 1/x", "P = (1, 2)"});
  TGraphDocument& document = window->Document();
  TGraphSettings settings = document.State().Settings;
  settings.YScale = TAxisScale::Logarithmic;
  settings.Legend = TLegendPlace::BottomRight;
  document.SetSettings(settings);
  document.SetView({"-2", "2", "0.01", "100"});
  document.AddArea({document.Rows()[0].Id, std::nullopt, "-1", "1"});
  const QString file = dir.filePath(QStringLiteral("work.graph2d"));
  ASSERT_TRUE(window->SaveFile(file.toStdString()));
  const QString saved = dir.filePath(QStringLiteral("saved.tex"));
  // The reply has to be queued before the trigger, which asks for the file name.
  dialogs.saveReplies.push_back(saved.toStdString());
  window->SaveImage->trigger();
  EXPECT_TRUE(dialogs.errors.empty());
  QFile windows(saved);
  ASSERT_TRUE(windows.open(QIODevice::ReadOnly));
  const QByteArray expected = windows.readAll();
  // Makes sure the logarithmic axis is in the window's file, so that two equal files without it
  // cannot pass.
  EXPECT_TRUE(expected.contains("ymode=log")) << expected.toStdString();
  // By the name's extension, and by --format whatever the name.
  const QString tex = dir.filePath(QStringLiteral("made.tex"));
  const QString named = dir.filePath(QStringLiteral("made.picture"));
  for (const QStringList& arguments :
       {QStringList{"--graph", file, "--output", tex},
        QStringList{"--graph", file, "--format", "tex", "--output", named}}) {
    const TRun run = RunRender(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The output name stands last in both argument lists.
    QFile made(arguments.constLast());
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    EXPECT_EQ(made.readAll(), expected);
  }
}

TEST(RenderGraphRun, OnALogarithmicYAxisTenToTheXIsAStraightLine) {
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("growth.png"));
  // x from -1 to 3 over 500 columns, y over six decades, 0.01 to 10^4, over
  // 500 rows: log10 y = x is the line through (-1, 0.1) and (3, 1000).
  // Without the axes' numbers, which would cover it where it passes them.
  const TRun run =
      RunRender({"--log-y", "--legend", "hidden", "--no-axes", "--expr", "10^x", "--x-from", "-1",
                 "--x-to", "3", "--y-from", "0.01", "--y-to", "1e4", "--output", png});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const QImage made = QImage(png).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(made.size(), QSize(500, 500));
  // White has equal blue and red and is left out, and so is a faint edge: red 230 with blue 255
  // fails, as 255 is not above 270.
  const auto blue = [&made](int c, int r) {
    const QRgb p = made.pixel(c, r);
    return qBlue(p) > qRed(p) + 40;
  };
  int columns = 0;
  // Five columns at either side are left out, which leaves 490.
  for (int c = 5; c < 495; ++c) {
    // The pixel's middle is at x = -1 + 4 c / 500; the line's row there,
    // its middle at row index (4 - x) * 500 / 6.
    const double x = -1 + 4.0 * c / 500;
    // At column 250, x is 1 and the row (4 - 1) * 500 / 6 = 250, the middle of the picture, where
    // y is 10.
    const double row = (4 - x) * 500 / 6;
    double weight = 0, sum = 0;
    for (int r = 0; r < made.height(); ++r) {
      if (!blue(c, r)) continue;
      // Every pixel of the curve lies within its stroke (2 px) and the
      // edge antialiasing gives it.
      EXPECT_LE(std::fabs(r - row), 2.5) << "column " << c << " row " << r;
      // The less red, the more a pixel counts, which places the stroke's centre between rows: ink
      // 100 in row 249 and 255 in row 250 give about 249.72.
      const double ink = 255 - qRed(made.pixel(c, r));
      weight += ink;
      sum += ink * r;
    }
    // A column without curve pixels would divide by zero below; it is left uncounted, and the
    // total after the loop allows at most nine of them.
    if (weight == 0) continue;
    ++columns;
    EXPECT_NEAR(sum / weight, row, 0.75) << "column " << c;
  }
  EXPECT_GT(columns, 480);
}

TEST(RenderGraphRun, ARangeNotAboveZeroOnALogarithmicAxisIsToldAndNothingWritten) {
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("never.png"));
  const struct {
    QStringList arguments;
    const char* said;
  } cases[] = {
      // The default view reaches below 0 on both axes.
      {{"--log-y", "--expr", "10^x"}, "The y axis is logarithmic"},
      {{"--log-x", "--expr", "ln x", "--y-from", "1"}, "The x axis is logarithmic"},
      {{"--log-x", "--expr", "ln x", "--x-from", "0", "--x-to", "10"}, "The x axis is logarithmic"},
  };
  for (const auto& c : cases) {
    const TRun run = RunRender(c.arguments + QStringList{"--output", png});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // rfind from position 0 finds the text only at the very start.
    EXPECT_EQ(run.err.rfind(std::string("graph2d-render: ") + c.said, 0), 0u) << run.err;
    // The first new line is the last character, so there is exactly one line. Empty text would
    // pass too, npos being equal to 0 - 1, but the check before excludes it.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_FALSE(QFile::exists(png));
  }
}

TEST(RenderGraphRun, ARowThatDoesNotReadIsToldAndTheOthersDraw) {
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("some.png"));
  // The bad row is the second, counted from 1 in the message. The status is 1, yet the picture is
  // still written.
  const TRun run = RunRender({"--grid", "--expr", "sin x", "--expr", "y = (x", "--output", png});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.rfind("graph2d-render: row 2 'y = (x': ", 0), 0u) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  const QImage made(png);
  EXPECT_EQ(made.size(), QSize(500, 500));
}

TEST(RenderGraphRun, AFileWithoutAWorkspaceOrUnreadableIsRefused) {
  QTemporaryDir dir;
  TSession classic;
  const std::string file = dir.filePath(QStringLiteral("page.graph2d")).toStdString();
  // A default session is a readable file that holds no graph workspace; an empty string back means
  // it was written. It and the missing file must end with the same status, 65.
  ASSERT_EQ(WriteSessionFile(file, classic), "");
  const QString png = dir.filePath(QStringLiteral("never.png"));
  for (const QString& graph : {QString::fromStdString(file), dir.filePath("missing.graph2d")}) {
    const TRun run = RunRender({"--graph", graph, "--output", png});
    EXPECT_EQ(run.exitCode, 65) << run.err;
    EXPECT_NE(run.err.find("graph2d-render: "), std::string::npos);
    EXPECT_FALSE(QFile::exists(png));
  }
}

TEST(RenderGraphRun, APictureStoppedByTheTimeLimitIsNotWritten) {
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("never.png"));
  // About 3 s of proofs unstopped.
  const TRun run = RunRender({"--grid", "--expr", "sin(x^2 + y^2) = 0.5", "--size", "4000x4000",
                              "--time-limit", "0.1", "--output", png});
  // The limit ends the run with 1, the status of a message, and not with a signal's.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "graph2d-render: The time limit of 0.1 s was reached.\n");
  EXPECT_FALSE(QFile::exists(png));
}

// One of --grid, --legend or --width is enough to ask for a workspace picture, which then refuses
// the classic options beside it. The session case ends with 64 and not 65: the usage is judged
// before the file is read. Widths are whole numbers, with 0 and 6 already outside the range, while
// 3 is taken further up.
TEST(RenderGraphRun, WhatOnlyTheClassicPlaneHasIsBadUsage) {
  const struct {
    QStringList arguments;
    const char* reason;
  } cases[] = {
      {{"--grid", "--table"}, "--table is not taken with a graph workspace picture"},
      {{"--legend", "top-right", "--session", "x.graph2d"}, "--session is not taken"},
      {{"--width", "2", "--segments", "10"}, "--segments is not taken"},
      {{"--legend", "middle"}, "Invalid place 'middle' for --legend"},
      {{"--width", "0"}, "Invalid width '0' for --width"},
      {{"--width", "6"}, "Invalid width '6' for --width"},
      {{"--width", "2.5"}, "Invalid width '2.5' for --width"},
  };
  for (const auto& c : cases) {
    const TRun run = RunRender(c.arguments);
    EXPECT_EQ(run.exitCode, 64) << c.reason;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
  }
}

}  // namespace
