// Reading values off the plot and changing the view: the overlay's texts,
// the plane left alone by hovering, the history of views, refused views and
// the view keys.
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "HistoryEdits.h"
#include "Numeric.h"
#include "PlotRecord.h"
#include "ViewFixture.h"

namespace {

class PlotViewTest : public ViewFixture {
 protected:
  // A box's text as the Draw reads it.
  static double Read(const std::string& text) {
    int errorPos = 0;
    return StoreReal(ParseReal(text, errorPos));
  }
  // Clear and a Draw of the current texts: what a view's plane must equal.
  static QImage Redrawn() {
    Control_Panel->ClearButton->click();
    Control_Panel->DrawButton->click();
    return Plane();
  }
};

TEST_F(PlotViewTest, OverlayReadsThePixelUnderThePointer) {
  // Default window: one pixel is 0.016 in x and 0.032 in y, so two decimals
  // each; f(x) runs at the x shown.
  const struct {
    const char* expression;
    int column, row;
    const char* x;
    const char* y;
    const char* value;
  } cases[] = {
      {"ln(x)", 375, 125, "2.00", "4.00", "0.69"},
      {"ln(x)", 263, 244, "0.21", "0.19", "-1.56"},
      {"ln(x)", 250, 250, "0.00", "0.00", "Nepřípustný argument logaritmu"},
      {"1/x", 250, 0, "0.00", "8.00", "Dělení nulou"},
      {"x*x", 0, 499, "-4.00", "-7.97", "16.00"},
      {"sin(x", 375, 125, "2.00", "4.00", "Chybny vyraz"},
      // The Draw itself faults on the way (exp(1000 x) leaves the double
      // range above x = 0.71); the pixels left of that still read.
      {"exp(1000*x)", 125, 250, "-2.00", "0.00", "0.00"},
      {"exp(1000*x)", 375, 250, "2.00", "0.00", "Floating point overflow."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression + std::string(" at ") + std::to_string(c.column) + "," +
                 std::to_string(c.row));
    Draw({.expression = c.expression});
    Hover(QPointF(c.column + 0.5, c.row + 0.5));
    EXPECT_EQ(View().OverlayLines(),
              (std::vector<std::string>{std::string("x = ") + c.x, std::string("y = ") + c.y,
                                        std::string("f(x) = ") + c.value}));
  }
}

TEST_F(PlotViewTest, TheReadoutFollowsThePointerOnceTheMenuCloses) {
  Draw({.expression = "x*x"});
  QWidget* image = Draw2D->Picture;
  Hover(QPointF(125.5, 250.5));
  ASSERT_EQ(View().OverlayLines().front(), "x = -2.00");
  // The menu opens where the pointer was; by the time it closes, the
  // pointer is at column 375 (moved there over the menu, which no move
  // over the plane reports).
  QCursor::setPos(image->mapToGlobal(QPoint(375, 250)));
  QTimer::singleShot(0, [] {
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
  });
  QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(125, 250),
                         image->mapToGlobal(QPoint(125, 250)));
  QApplication::sendEvent(image, &open);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  ASSERT_FALSE(View().OverlayLines().empty());
  EXPECT_EQ(View().OverlayLines().front(), "x = 2.00");
}

TEST_F(PlotViewTest, OverlayShowsNothingBeforeTheFirstDrawOrOffThePlane) {
  Hover(QPointF(100, 100));
  EXPECT_TRUE(View().OverlayLines().empty());
  EXPECT_FALSE(ReadoutAt(*Draw2D, 100, 100).has_value());
  Draw({});
  Hover(QPointF(100, 100));
  EXPECT_EQ(View().OverlayLines().size(), 3u);
  Hover(QPointF(500, 100));  // one past the last column
  EXPECT_TRUE(View().OverlayLines().empty());
}

TEST_F(PlotViewTest, HoveringNeverReachesThePlane) {
  Draw({});
  const QImage before = Plane();
  Hover(QPointF(120.5, 80.5));
  // The window as the screen gets it: the overlay is painted there...
  const QImage shown = Draw2D->grab().toImage().convertToFormat(QImage::Format_RGB888);
  const QRect plane(Draw2D->Picture->mapTo(Draw2D, QPoint(0, 0)), Draw2D->Picture->size());
  EXPECT_NE(shown.copy(plane), before) << "no overlay on the screen";
  // ...and nowhere in what leaves the program.
  EXPECT_EQ(Plane(), before);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string file = folder.filePath(QStringLiteral("hovered.png")).toStdString();
  ASSERT_EQ(SavePlane(*Draw2D, file), "");
  EXPECT_EQ(QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB888), before);
  QGuiApplication::clipboard()->clear();
  CopyPlaneImage(*Draw2D);
  EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB888), before);
}

TEST_F(PlotViewTest, HomeBackAndForwardRestoreTextsAndPlane) {
  // "-4.0" reads as the window drawn, so Home brings back the text typed.
  Draw({.ranges = {"-4.0", "4", "-8", "8"}});
  const TTexts typed = Texts();
  const QImage home = Plane();

  Wheel(QPointF(375, 125), 120);
  const TTexts zoomed = Texts();
  const QImage zoomedPlane = Plane();
  EXPECT_EQ(zoomed, (TTexts{"-1", "3", "-2", "6"}));
  Drag(QPointF(100, 100), QPointF(200, 100));
  const TTexts panned = Texts();
  EXPECT_NE(panned, zoomed);

  ASSERT_TRUE(View().Back());
  EXPECT_EQ(Texts(), zoomed);
  EXPECT_EQ(Plane(), zoomedPlane);
  ASSERT_TRUE(View().Back());
  EXPECT_EQ(Texts(), typed);
  EXPECT_EQ(Plane(), home);
  EXPECT_FALSE(View().Back()) << "nothing before the first view";
  ASSERT_TRUE(View().Forward());
  ASSERT_TRUE(View().Forward());
  EXPECT_EQ(Texts(), panned);
  EXPECT_FALSE(View().Forward());

  ASSERT_TRUE(View().Home());
  EXPECT_EQ(Texts(), typed);
  EXPECT_EQ(Plane(), home);
  ASSERT_TRUE(View().Back()) << "Home is a view of its own";
  EXPECT_EQ(Texts(), panned);
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_TRUE(dialogs.faults.empty());
}

TEST_F(PlotViewTest, ADrawWithOtherRangesStartsTheHistoryAfresh) {
  Draw({});
  View().ZoomCentre(1);
  Draw({.ranges = {"0", "10", "-1", "1"}});
  View().ZoomCentre(1);
  EXPECT_EQ(Texts(), (TTexts{"2.5", "7.5", "-0.5", "0.5"}));
  ASSERT_TRUE(View().Home());
  EXPECT_EQ(Texts(), (TTexts{"0", "10", "-1", "1"}));
}

TEST_F(PlotViewTest, RefusedViewsChangeNothingAndShowNoBox) {
  const struct {
    const char* name;
    TSettings settings;
    int notches;  // zoomed about the centre, one notch at a time
    const char* note;
  } cases[] = {
      {"zoom in until 800 segments no longer move x",
       {.ranges = {"1", "1.000000000001", "-8", "8"}, .axes = false},
       40,
       "View refused: too narrow to sample"},
      {"zoom out beyond the largest double",
       {.ranges = {"-1e308", "1e308", "-8", "8"}, .axes = false},
       -1,
       "View refused: beyond the range of numbers"},
      // Far before their indexes would leave the 32-bit range.
      {"zoom out until the ticks crowd",
       {.ranges = {"-1e29", "1e29", "-8", "8"}},
       -20,
       "View refused: the axis ticks would crowd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Draw(c.settings);
    ASSERT_TRUE(dialogs.errors.empty());
    ASSERT_TRUE(dialogs.faults.empty());
    const int step = c.notches > 0 ? 1 : -1;
    bool refused = false;
    for (int i = 0; i != c.notches && !refused; i += step) {
      const TTexts texts = Texts();
      const QImage plane = Plane();
      if (!View().ZoomCentre(step)) {
        refused = true;
        EXPECT_EQ(View().Note(), c.note);
        EXPECT_EQ(Texts(), texts);
        EXPECT_EQ(Plane(), plane);
      }
    }
    EXPECT_TRUE(refused);
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_TRUE(dialogs.faults.empty());
  }
}

TEST_F(PlotViewTest, ViewRefusalTriesTheWindowWithoutKeepingIt) {
  Draw({});
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    TWorldWindow window;
    bool axes;
    const char* refusal;
  } cases[] = {
      {{-2, 2, -4, 4}, true, ""},
      {{4, -4, -8, 8}, true, ""},  // mirrored: the axes refuse it in every view alike
      {{1, 1, -8, 8}, false, "View refused: the bounds would meet"},
      {{-4, 4, 3, 3}, false, "View refused: the bounds would meet"},
      {{1, 1.000000000000001, -8, 8}, false, "View refused: too narrow to sample"},
      {{-inf, 4, -8, 8}, false, "View refused: beyond the range of numbers"},
      {{-4, 4, -8, std::numeric_limits<double>::quiet_NaN()},
       false,
       "View refused: beyond the range of numbers"},
      // The y axis at x = 0 and the x axis at y = 0 lie beyond 2^31 pixels;
      // without axes nothing maps there.
      {{1e10, 1e10 + 10, -8, 8}, true, "View refused: beyond the pixel range"},
      {{-4, 4, 1e10, 1e10 + 10}, true, "View refused: beyond the pixel range"},
      {{1e10, 1e10 + 10, -8, 8}, false, ""},
      // Ends beyond about 2.1 * 10^39: the tick indexes leave 32 bits.
      {{-1e40, 1e40, -8, 8}, true, "View refused: beyond the pixel range"},
      {{-1e40, 1e40, -8, 8}, false, ""},
      {{-4, 4, -1e-320, 1e-320}, false, "View refused: beyond the pixel range"},  // overflow
  };
  const TMapping before = DrawnMapping(*Draw2D);
  const QImage plane = Plane();
  for (const auto& c : cases) {
    EXPECT_EQ(ViewRefusal(*Draw2D, c.window, c.axes), c.refusal)
        << c.window.XMin << " " << c.window.XMax << " " << c.window.YMin << " " << c.window.YMax;
    const TMapping after = DrawnMapping(*Draw2D);
    EXPECT_EQ(after.ScaleX, before.ScaleX);
    EXPECT_EQ(after.OffsetX, before.OffsetX);
    EXPECT_EQ(after.ScaleY, before.ScaleY);
    EXPECT_EQ(after.OffsetY, before.OffsetY);
  }
  EXPECT_EQ(Plane(), plane);
}

TEST_F(PlotViewTest, ACurveThatFailsInTheNewViewIsToldInTheOverlay) {
  Draw({.expression = "sqrt(x)", .ranges = {"0", "4", "-8", "8"}});
  ASSERT_TRUE(dialogs.errors.empty());
  ASSERT_TRUE(View().Pan(-1, 0));  // x from -0.4: the root of a negative
  EXPECT_EQ(Texts(), (TTexts{"-0.4", "3.6", "-8", "8"}));
  EXPECT_EQ(View().Note(), "1 curve ended early in this view");
  EXPECT_TRUE(dialogs.errors.empty()) << "a view change shows no box";
}

TEST_F(PlotViewTest, KeysOfThePlotWindow) {
  const struct {
    QKeyCombination key;
    TTexts texts;
  } cases[] = {
      {Qt::Key_Plus, {"-2", "2", "-4", "4"}},     {Qt::Key_Equal, {"-2", "2", "-4", "4"}},
      {Qt::Key_Minus, {"-8", "8", "-16", "16"}},  {Qt::Key_Right, {"-3.2", "4.8", "-8", "8"}},
      {Qt::Key_Left, {"-4.8", "3.2", "-8", "8"}}, {Qt::Key_Up, {"-4", "4", "-6.4", "9.6"}},
      {Qt::Key_Down, {"-4", "4", "-9.6", "6.4"}},
  };
  Draw2D->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Draw2D));
  for (const auto& c : cases) {
    Draw({});
    QTest::keyClick(Draw2D, c.key.key(), c.key.keyboardModifiers());
    EXPECT_EQ(Texts(), c.texts) << QKeySequence(c.key).toString().toStdString();
  }
  Draw({});
  QTest::keyClick(Draw2D, Qt::Key_Plus);
  QTest::keyClick(Draw2D, Qt::Key_Right);
  QTest::keyClick(Draw2D, Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(Texts(), (TTexts{"-2", "2", "-4", "4"}));
  QTest::keyClick(Draw2D, Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(Texts(), (TTexts{"-1.6", "2.4", "-4", "4"}));
  QTest::keyClick(Draw2D, Qt::Key_Home);
  EXPECT_EQ(Texts(), (TTexts{"-4", "4", "-8", "8"}));
  EXPECT_EQ(Plane(), Redrawn());
}

TEST_F(PlotViewTest, TrackpadStepsAddUpToNotches) {
  Draw({});
  const QImage plane = Plane();
  for (int i = 0; i < 3; ++i) Wheel(QPointF(250, 250), 30);
  EXPECT_EQ(Texts(), (TTexts{"-4", "4", "-8", "8"})) << "three quarters of a notch";
  EXPECT_EQ(Plane(), plane);
  Wheel(QPointF(250, 250), 30);
  EXPECT_EQ(Texts(), (TTexts{"-2", "2", "-4", "4"}));
  Wheel(QPointF(250, 250), -240);
  EXPECT_EQ(Texts(), (TTexts{"-8", "8", "-16", "16"}));
}

TEST_F(PlotViewTest, ASmallCtrlDragIsAClick) {
  Draw({});
  Drag(QPointF(100, 100), QPointF(102, 140), Qt::ControlModifier);
  EXPECT_EQ(Texts(), (TTexts{"-4", "4", "-8", "8"}));
}

// A view writes for each bound the text with the fewest digits within a
// sixteenth of a pixel of the bound computed, and the plane is what those
// texts draw: Clear and a Draw give it again.
TEST_F(PlotViewTest, AViewWritesTheShortestTextsWithinASixteenthOfAPixel) {
  const struct {
    const char* name;
    std::function<TWorldWindow(const TWorldWindow&, const TMapping&)> exact;
    std::function<void()> gesture;
    TTexts texts;
  } cases[] = {
      {"a wheel notch in at (123, 77)",
       [](const TWorldWindow& w, const TMapping& m) { return ZoomedWindow(w, m, 123, 77, 2); },
       [] { Wheel(QPointF(123.5, 77.5), 120); },
       {"-3.016", "0.984", "-1.232", "6.768"}},
      {"three notches out at (401, 33)",
       [](const TWorldWindow& w, const TMapping& m) { return ZoomedWindow(w, m, 401, 33, 0.125); },
       [] { Wheel(QPointF(401.5, 33.5), -360); },
       {"-48.91", "15.09", "-112.6", "15.4"}},
      {"a drag by (37, -11)",
       [](const TWorldWindow& w, const TMapping& m) { return PannedWindow(w, m, 37, -11); },
       [] { Drag(QPointF(100, 100), QPointF(137, 89)); },
       {"-4.592", "3.408", "-8.352", "7.648"}},
      {"a Ctrl+drag from (17, 203) to (311, 480)",
       [](const TWorldWindow&, const TMapping& m) { return RectangleWindow(m, 17, 203, 311, 480); },
       [] { Drag(QPointF(17, 203), QPointF(311, 480), Qt::ControlModifier); },
       {"-3.728", "0.976", "-7.36", "1.504"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Draw({});
    const TWorldWindow exact = c.exact(DrawnWindow(*Draw2D), DrawnMapping(*Draw2D));
    c.gesture();
    const TTexts texts = Texts();
    EXPECT_EQ(texts, c.texts);
    const double bounds[] = {exact.XMin, exact.XMax, exact.YMin, exact.YMax};
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const double width = i < 2 ? exact.XMax - exact.XMin : exact.YMax - exact.YMin;
      EXPECT_LE(std::fabs(Read(texts[i]) - bounds[i]), std::fabs(width) / 500 / 16) << texts[i];
    }
    EXPECT_EQ(DrawnWindow(*Draw2D),
              (TWorldWindow{Read(texts[0]), Read(texts[1]), Read(texts[2]), Read(texts[3])}));
    EXPECT_EQ(Plane(), Redrawn());
  }
}

// Zooming in and out again by the same steps comes back to the very texts,
// though the arithmetic on the way rounds: the last bits never reach a box.
TEST_F(PlotViewTest, ZoomingInAndOutAgainGivesTheTextsBack) {
  const struct {
    TTexts ranges;
    int column, row;  // where the wheel turns; the centre for + and -
  } cases[] = {
      {{"-4", "4", "-8", "8"}, 250, 250},
      {{"-4", "4", "-8", "8"}, 123, 77},
      {{"-3.7", "2.9", "-0.001", "0.003"}, 250, 250},
      {{"1e+20", "3e+20", "-1e+20", "-5e+19"}, 250, 250},
      {{"1", "1.000000001", "-8", "8"}, 250, 250},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ranges[0] + " " + std::to_string(c.column));
    Control_Panel->ClearButton->click();
    Draw({.ranges = c.ranges, .axes = false});
    const QImage plane = Plane();
    const bool centre = c.column == 250 && c.row == 250;
    for (int i = 0; i < 6; ++i) {
      ASSERT_TRUE(centre ? View().ZoomCentre(1) : View().ZoomAt(c.column, c.row, 1));
    }
    for (int i = 0; i < 6; ++i) {
      ASSERT_TRUE(centre ? View().ZoomCentre(-1) : View().ZoomAt(c.column, c.row, -1));
    }
    EXPECT_EQ(Texts(), c.ranges);
    EXPECT_EQ(Plane(), plane);
  }
}

// A box narrower than its text shows the sign and the leading digits after
// a view, whichever way the view came.
TEST_F(PlotViewTest, EveryBoxShowsTheBeginningOfItsText) {
  const std::function<bool()> views[] = {
      [] { return View().ZoomAt(123, 77, 1); },
      [] { return View().Back(); },
      [] { return View().Forward(); },
      [] { return View().Home(); },
  };
  Draw({});
  for (const auto& view : views) {
    for (TEdit* edit : {Control_Panel->XFromEdit, Control_Panel->XToEdit, Control_Panel->YFromEdit,
                        Control_Panel->YToEdit}) {
      edit->end(false);
    }
    ASSERT_TRUE(view());
    for (TEdit* edit : {Control_Panel->XFromEdit, Control_Panel->XToEdit, Control_Panel->YFromEdit,
                        Control_Panel->YToEdit}) {
      EXPECT_EQ(edit->cursorPosition(), 0) << edit->Text();
    }
  }
}

// The note of a refused view stays over the plane until the next step: a
// Draw, Clear, Undo, Redo or another view.
TEST_F(PlotViewTest, TheRefusalNoteGoesWithTheNextStep) {
  const TSettings unzoomable{.ranges = {"-1e308", "1e308", "-8", "8"}, .axes = false};
  const struct {
    const char* name;
    std::function<void()> before;  // after the first Draw, before the refusal
    std::function<void()> next;
  } cases[] = {
      {"Draw", [] {}, [] { Control_Panel->DrawButton->click(); }},
      {"Clear", [] {}, [] { Control_Panel->ClearButton->click(); }},
      {"Undo", [&] { Draw(unzoomable); }, [] { UndoStep(Control_Panel->Page()); }},
      {"Redo",
       [&] {
         Draw(unzoomable);
         UndoStep(Control_Panel->Page());
       },
       [] { RedoStep(Control_Panel->Page()); }},
      {"another view", [] {}, [] { ASSERT_TRUE(View().ZoomCentre(1)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Control_Panel->ClearButton->click();
    Draw(unzoomable);
    c.before();
    ASSERT_FALSE(View().ZoomCentre(-1));
    ASSERT_EQ(View().Note(), "View refused: beyond the range of numbers");
    ASSERT_EQ(View().OverlayLines().back(), View().Note());
    c.next();
    EXPECT_EQ(View().Note(), "");
    EXPECT_TRUE(View().OverlayLines().empty());
  }
}

// The spacing of the ticks stops growing at 10^30, so zooming out far packs
// ever more ticks into the plane until the axis is a bar. The zoom stops
// while the ticks and their labels stand apart; a Draw of typed ranges still
// draws what it always drew, and a view from there is refused.
TEST_F(PlotViewTest, ZoomingFarOutStopsWhileTheTicksCanBeRead) {
  Draw({});
  const QFontMetrics metrics(Draw2D->Plane().PlaneCanvas().QtFont());
  TTexts texts;
  QImage plane;
  int notches = 0;
  for (; notches < 200; ++notches) {
    texts = Texts();
    plane = Plane();
    if (!View().ZoomCentre(-1)) break;
  }
  EXPECT_EQ(View().Note(), "View refused: the axis ticks would crowd");
  EXPECT_EQ(Texts(), texts);
  EXPECT_EQ(Plane(), plane);
  // The last view shown: labels side by side on the x axis and one above
  // the other on the y axis, with room between.
  const TWorldWindow shown = DrawnWindow(*Draw2D);
  const TAxisTicks x = AxisTicks(shown.XMin, shown.XMax);
  const TAxisTicks y = AxisTicks(shown.YMin, shown.YMax);
  EXPECT_EQ(x.Exponent, 30) << "refused only where the spacing stops growing";
  const auto width = [&metrics](std::int32_t label) {
    return metrics.horizontalAdvance(QString::number(label));
  };
  EXPECT_GT(x.Spacing * 500 / (shown.XMax - shown.XMin), std::max(width(x.First), width(x.Last)));
  EXPECT_GT(y.Spacing * 500 / (shown.YMax - shown.YMin), metrics.height());
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_TRUE(dialogs.faults.empty());

  // A range of 10^32 typed: drawn with its crowded ticks, but no view from
  // there.
  Draw({.ranges = {"-5e31", "5e31", "-8", "8"}});
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_TRUE(dialogs.faults.empty());
  plane = Plane();
  EXPECT_FALSE(View().Pan(1, 0));
  EXPECT_EQ(View().Note(), "View refused: the axis ticks would crowd");
  EXPECT_EQ(Plane(), plane);
  Control_Panel->ClearButton->click();
  Draw({.ranges = {"-5e31", "5e31", "-8", "8"}, .axes = false});
  EXPECT_TRUE(View().Pan(1, 0)) << "without axes nothing crowds";
}

}  // namespace
