// The plot window at other sizes than 500 x 500: a resize replays the page on
// a plane of the window's size, which is the plane graph2d-render --size
// draws for the same texts; sessions and the autosave keep the size; sizes
// beyond the limits are refused or cut to them; on a high-density screen the
// plane has one pixel per device pixel.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPixmap>
#include <QTemporaryDir>

#include <string>
#include <variant>

#include "AppFixture.h"
#include "HistoryControls.h"
#include "PlaneExport.h"
#include "PlotView.h"
#include "ProcessRun.h"
#include "Session.h"

namespace {

TRun RunRender(const QStringList& arguments) {
  return RunProcess(QStringLiteral(GRAPH2D_RENDER_PATH), arguments);
}

QImage Plane() { return PlaneImage(*Draw2D); }

class PlaneSizeWindow : public AppFixture {
 protected:
  /// Two Draws as a user makes them over x from -5 to 4: the default sine
  /// with the axes in the default blue, then a parabola in green.
  void DrawPage() {
    TControl_Panel& panel = *Control_Panel;
    panel.XFromEdit->SetText("-5");
    panel.DrawButton->click();
    dialogs.colorReplies = {RGBColor(0, 140, 0)};
    panel.CurveColorButton->click();
    panel.ExpressionBox->SetText("x*x/8-2");
    panel.DrawButton->click();
  }
  /// Resizes the window's client area as the window manager does, and lets
  /// the events of the moment be handled.
  static void Resize(int width, int height) {
    // The client area is the plane and the menu bar above it.
    Draw2D->resize(width, height + Draw2D->MenuBarHeight());
    QApplication::processEvents();
  }
  static THistoryControls& Window() { return HistoryControlsOf(*Control_Panel); }
  std::string Path(const char* name) const {
    return dir.filePath(QString::fromUtf8(name)).toStdString();
  }

  QTemporaryDir dir;
};

// The window resized to an odd, non-square size shows the page as
// graph2d-render draws it at that size.
TEST_F(PlaneSizeWindow, AResizeGivesThePlaneOfTheCommandLine) {
  DrawPage();
  Resize(731, 357);
  ASSERT_EQ(Plane().size(), QSize(731, 357));
  const QString png = dir.filePath(QStringLiteral("rendered.png"));
  const TRun run =
      RunRender({"--size", "731x357", "--x-from", "-5", "--expr", "sin(x)", "--color", "0,0,200",
                 "--color", "0,140,0", "--expr", "x*x/8-2", "--output", png});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB888), Plane());
  EXPECT_TRUE(dialogs.errors.empty());
}

// The page is replayed, not scaled: back at 500 x 500 the plane is exactly
// the one before the resizes, and Standard Size brings a maximised or
// resized window back.
TEST_F(PlaneSizeWindow, BackAtTheStandardSizeThePlaneIsAsBefore) {
  DrawPage();
  const QImage standard = Plane();
  Resize(1000, 800);
  EXPECT_EQ(Plane().size(), QSize(1000, 800));
  EXPECT_EQ(Draw2D->Picture->size(), QSize(1000, 800));
  EXPECT_EQ(PlotViewOf(*Draw2D)->size(), QSize(1000, 800)) << "the overlay covers the plane";
  QAction* standardSize = nullptr;
  for (QAction* action : Draw2D->actions()) {
    if (action->text().startsWith(QStringLiteral("Standard Size"))) standardSize = action;
  }
  ASSERT_NE(standardSize, nullptr);
  EXPECT_EQ(standardSize->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
  standardSize->trigger();
  EXPECT_EQ(Draw2D->size(), QSize(500, 500 + Draw2D->MenuBarHeight()));
  EXPECT_EQ(Plane(), standard);
  EXPECT_EQ(Control_Panel->History().Steps().size(), 2u) << "a resize is no step of the history";
  EXPECT_TRUE(dialogs.errors.empty());
}

// While a modal window is up (a long Draw's progress, a box that a Draw
// shows before it is recorded), a Draw may be writing into the plane: a
// resize then leaves the plane alone until the modal window is gone.
TEST_F(PlaneSizeWindow, AResizeWaitsForAModalWindow) {
  DrawPage();
  const QImage before = Plane();
  QWidget modal;
  modal.setWindowModality(Qt::ApplicationModal);
  modal.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &modal);
  Resize(600, 400);
  EXPECT_EQ(Plane(), before);
  modal.hide();
  EXPECT_TRUE(Draw2D->FitPlane());
  EXPECT_EQ(Plane().size(), QSize(600, 400));
}

// The window cannot make the plane smaller or larger than the limits.
TEST_F(PlaneSizeWindow, TheWindowKeepsThePlaneWithinTheLimits) {
  Resize(10, 30);
  EXPECT_EQ(Plane().size(), QSize(50, 50));
  EXPECT_EQ(Draw2D->maximumSize(), QSize(8192, 8192 + Draw2D->MenuBarHeight()));
}

// A session saved at one size opens at it, in a window of another size; at
// the standard size the file is version 1 as always, at another version 2
// with the size.
TEST_F(PlaneSizeWindow, ASessionOpensAtItsSize) {
  DrawPage();
  ASSERT_TRUE(Window().SaveSessionFile(Path("standard.graph2d")));
  Resize(640, 480);
  const QImage saved = Plane();
  ASSERT_TRUE(Window().SaveSessionFile(Path("sized.graph2d")));
  const auto json = [this](const char* name) {
    QFile file(QString::fromStdString(Path(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll()).object();
  };
  EXPECT_EQ(json("standard.graph2d").value(QStringLiteral("version")).toInt(), 1);
  EXPECT_FALSE(json("standard.graph2d").contains(QStringLiteral("planeWidth")));
  const QJsonObject sized = json("sized.graph2d");
  EXPECT_EQ(sized.value(QStringLiteral("version")).toInt(), 2);
  EXPECT_EQ(sized.value(QStringLiteral("planeWidth")).toInt(), 640);
  EXPECT_EQ(sized.value(QStringLiteral("planeHeight")).toInt(), 480);

  Resize(900, 300);
  ASSERT_TRUE(Window().OpenSessionFile(Path("sized.graph2d")));
  EXPECT_EQ(Draw2D->size(), QSize(640, 480 + Draw2D->MenuBarHeight()));
  EXPECT_EQ(Plane(), saved);
  ASSERT_TRUE(Window().OpenSessionFile(Path("standard.graph2d")));
  EXPECT_EQ(Plane().size(), QSize(500, 500));
  EXPECT_TRUE(dialogs.errors.empty());

  // graph2d-render opens it at its size too, unless --size says otherwise.
  const QString png = dir.filePath(QStringLiteral("session.png"));
  for (const auto& [size, expected] : {std::pair{QStringList{}, QSize(640, 480)},
                                       std::pair{QStringList{"--size", "70x90"}, QSize(70, 90)}}) {
    const TRun run = RunRender(
        QStringList{"--session", QString::fromStdString(Path("sized.graph2d")), "--output", png} +
        size);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(QImage(png).size(), expected);
  }
}

// A size out of the limits in a file is refused like any value out of its
// range, and the window keeps what it has.
TEST_F(PlaneSizeWindow, ASessionOfAnImpossibleSizeIsRefused) {
  TSession session;
  session.PlaneWidth = 8193;
  QByteArray json = SessionJson(session);
  const auto read = ParseSession(json);
  ASSERT_TRUE(std::holds_alternative<TSessionError>(read));
  EXPECT_EQ(SessionRefusal("big.graph2d", std::get<TSessionError>(read)),
            "Cannot read session 'big.graph2d': planeWidth has a value out of its range or "
            "unknown.");
  session.PlaneWidth = 700;
  session.PlaneHeight = 49;
  EXPECT_TRUE(std::holds_alternative<TSessionError>(ParseSession(SessionJson(session))));
}

// The autosave keeps the size: a resize writes it, with no change of the
// history, and restoring it gives the window that size.
TEST_F(PlaneSizeWindow, TheAutosaveKeepsTheSize) {
  Window().SetAutosaveFile(Path("autosave.graph2d"));
  DrawPage();
  Resize(720, 405);
  const auto read = ReadSessionFile(Window().AutosaveFile());
  ASSERT_TRUE(std::holds_alternative<TSession>(read));
  EXPECT_EQ(std::get<TSession>(read).PlaneWidth, 720);
  EXPECT_EQ(std::get<TSession>(read).PlaneHeight, 405);
  EXPECT_EQ(std::get<TSession>(read).Steps.size(), 2u);
  Window().SetAutosaveFile({});
}

// graph2d-render refuses a size it cannot draw, before drawing anything.
TEST(PlaneSizeCommandLine, SizesBeyondTheLimitsAreUsageErrors) {
  for (const char* size : {"49x500", "500x8193", "500", "x500", "500x", "axb", "500x500x2",
                           "-500x500", "500 x 500", "0x0", "99999999999x50"}) {
    const TRun run = RunRender({"--size", QString::fromLatin1(size)});
    EXPECT_EQ(run.exitCode, 64) << size;
    EXPECT_EQ(run.err, "graph2d-render: Invalid size '" + std::string(size) +
                           "' for --size: width and height from 50 to 8192 pixels expected, as "
                           "in 1000x800.\n");
    EXPECT_EQ(run.out, "");
  }
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("tall.png"));
  const TRun run = RunRender({"--size", "50x8192", "--output", png});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(QImage(png).size(), QSize(50, 8192));
}

// ---------------------------------------------- high-density screens
//
// Run with QT_SCALE_FACTOR=2 (their own ctest entry): every pixel of the
// screen's layout is two device pixels each way.

class HighDensity : public PlaneSizeWindow {};

// The 500 x 500 window holds a 1000 x 1000 plane, which the window shows one
// pixel to one device pixel, and a level curve is one device pixel high.
TEST_F(HighDensity, ThePlaneHasOnePixelPerDevicePixel) {
  ASSERT_EQ(Draw2D->devicePixelRatioF(), 2.0) << "run with QT_SCALE_FACTOR=2";
  EXPECT_EQ(Draw2D->size(), QSize(500, 500 + Draw2D->MenuBarHeight()));
  TControl_Panel& panel = *Control_Panel;
  panel.ShowAxesBox->SetChecked(false);
  panel.ExpressionBox->SetText("2");
  panel.DrawButton->click();
  const QImage plane = Plane();
  ASSERT_EQ(plane.size(), QSize(1000, 1000));
  int inkedRows = 0;
  for (int r = 0; r < plane.height(); ++r) {
    bool inked = false;
    for (int c = 0; c < plane.width(); ++c) inked |= plane.pixel(c, r) != qRgb(255, 255, 255);
    if (inked) {
      ++inkedRows;
      EXPECT_EQ(r, 375) << "y = 2 on rows -8 .. 8 over 1000 rows";
    }
  }
  EXPECT_EQ(inkedRows, 1);
  const QImage shown = Draw2D->Picture->grab().toImage().convertToFormat(QImage::Format_RGB888);
  EXPECT_EQ(shown.size(), QSize(1000, 1000));
  EXPECT_EQ(shown, plane) << "shown unscaled";
}

// Resized, the plane follows at the ratio, and the readout names the plane
// pixel under the pointer: a pointer position is half a pixel of the plane.
TEST_F(HighDensity, TheReadoutIsThatOfThePlanePixelUnderThePointer) {
  ASSERT_EQ(Draw2D->devicePixelRatioF(), 2.0) << "run with QT_SCALE_FACTOR=2";
  Control_Panel->DrawButton->click();
  Resize(300, 200);
  EXPECT_EQ(Plane().size(), QSize(600, 400));
  const QPointF at(100.75, 50.25);
  QMouseEvent move(QEvent::MouseMove, at, Draw2D->Picture->mapToGlobal(at), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Draw2D->Picture, &move);
  const std::optional<TReadout> readout = ReadoutAt(*Draw2D, 201, 100);
  ASSERT_TRUE(readout);
  const std::vector<std::string> lines = PlotViewOf(*Draw2D)->OverlayLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "x = " + readout->X);
  EXPECT_EQ(lines[1], "y = " + readout->Y);
}

}  // namespace
