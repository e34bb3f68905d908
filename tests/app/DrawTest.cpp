// Draw from end to end: reading the panel, sampling, the error and fault
// paths, the bound on the point table, curves accumulating, and what the
// window shows of the plane.
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>

#include <bit>
#include <cmath>
#include <functional>
#include <optional>

#include "AppFixture.h"
#include "HistoryEdits.h"
#include "PlotView.h"

namespace {

constexpr TColor kCurve = RGBColor(0, 0, 200);
constexpr TColor kAxis = RGBColor(255, 0, 0);

class DrawFixture : public AppFixture {
 protected:
  struct Settings {
    const char* expression = "sin(x)";
    const char* x1 = "-4";
    const char* x2 = "4";
    const char* y1 = "-8";
    const char* y2 = "8";
    const char* segments = "800";
    bool axes = true;
  };
  void Draw(const Settings& s) {
    TControl_Panel& panel = *Control_Panel;
    panel.ExpressionBox->SetText(s.expression);
    panel.XFromEdit->SetText(s.x1);
    panel.XToEdit->SetText(s.x2);
    panel.YFromEdit->SetText(s.y1);
    panel.YToEdit->SetText(s.y2);
    panel.SegmentsEdit->SetText(s.segments);
    panel.ShowAxesBox->SetChecked(s.axes);
    panel.DrawButton->click();
  }
  static int Count(TColor color) {
    int count = 0;
    for (int r = 0; r < 500; ++r)
      for (int c = 0; c < 500; ++c) count += At(c, r) == color;
    return count;
  }
  // The index of the last sample of a rising range: the one whose next x is
  // the VarX that ended the loop.
  static int LastIndex() {
    for (int i = 0; i <= MaxPointIndex; ++i) {
      const TPlotPoint& point = Draw2D->Points[static_cast<std::size_t>(i)];
      if (StoreReal(Extended{point.X} + Draw2D->StepX) == Draw2D->VarX) return i;
    }
    return -1;
  }
};

TEST_F(DrawFixture, Defaults) {
  Draw({});
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_TRUE(dialogs.faults.empty());
  EXPECT_EQ(Control_Panel->SegmentCount, 800);
  EXPECT_EQ(Draw2D->StepX, 0.01);
  EXPECT_EQ(Draw2D->Points[0].X, -4.0);
  EXPECT_EQ(Draw2D->Points[400].X, -4.099151573733195e-14);
  EXPECT_EQ(Draw2D->Points[800].X, 3.999999999999918);
  EXPECT_EQ(Draw2D->VarX, 4.009999999999918);
  EXPECT_EQ(Draw2D->Points[800].Y, std::sin(3.999999999999918));
  EXPECT_GT(Count(kCurve), 500);
  EXPECT_GT(Count(kAxis), 500) << "red axes under the curve";
  EXPECT_EQ(ExpressionText, "sin(x)");
}

TEST_F(DrawFixture, WhereTheLastSampleFalls) {
  const struct {
    const char* x1;
    const char* x2;
    const char* segments;
    int lastIndex;
    double lastX;
  } cases[] = {
      {"-5", "5", "800", 799, 4.987500000000074},  // the next x, 5.000000000000075, is past 5
      {"-4", "4", "10", 10, 4.0},                  // exactly at x-to
      {"-4", "4", "100", 99, 3.920000000000005},
  };
  for (const auto& c : cases) {
    Settings s;
    s.expression = "x";
    s.x1 = c.x1;
    s.x2 = c.x2;
    s.segments = c.segments;
    s.axes = false;
    Draw(s);
    ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errors.back();
    EXPECT_EQ(LastIndex(), c.lastIndex) << c.x1 << " " << c.x2 << " " << c.segments;
    EXPECT_EQ(Draw2D->Points[static_cast<std::size_t>(c.lastIndex)].X, c.lastX);
    EXPECT_GT(Draw2D->VarX, std::strtod(c.x2, nullptr));
  }
}

TEST_F(DrawFixture, TheLastSegmentToXToIsLeftOut) {
  // y = x on -4 .. 4 with 10 segments: the sample at x = 4 maps to column
  // 500, outside the plane, so the line stops at the sample before it.
  Draw({.expression = "x", .y1 = "-4", .y2 = "4", .segments = "10", .axes = false});
  EXPECT_NE(At(0, 499), kCurve);   // (-4, -4) maps to row 500: its segment is left out
  EXPECT_EQ(At(50, 450), kCurve);  // x = -3.2, the first sample drawn
  EXPECT_EQ(At(450, 50), kCurve);  // x = 3.2, the last sample drawn
  EXPECT_NE(At(451, 49), kCurve);
  EXPECT_NE(At(499, 0), kCurve);
}

TEST_F(DrawFixture, RangeTextsReadAsTheConversionDelivers) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"abc", 0}, {"", 0},    {"3abc", 3}, {"2,5", 2},   {"2.5x", 25},
               {"-5x", 5}, {"-4 ", 4}, {" -4", -4}, {"1e2", 100}, {"1E2", 100}};
  for (const auto& c : cases) {
    // x-from from the table, x-to kept apart from it so the window is valid.
    Control_Panel->XFromEdit->SetText(c.text);
    Control_Panel->XToEdit->SetText("1000");
    Control_Panel->ShowAxesBox->SetChecked(false);
    Control_Panel->DrawButton->click();
    EXPECT_EQ(Draw2D->XMin, c.value) << "«" << c.text << "»";
  }
}

TEST_F(DrawFixture, SegmentTexts) {
  Draw({.segments = "800.9", .axes = false});
  EXPECT_EQ(Control_Panel->SegmentCount, 800);

  // A negative count on a rising range never passes x-to: bounded at the end
  // of the table, drawn, and told.
  Draw({.expression = "x", .segments = "-3.7", .axes = false});
  EXPECT_EQ(Control_Panel->SegmentCount, -3);
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0], "Příliš mnoho bodů: vykresleno jen prvních 801");

  // «0.5» gives no segments: the step divides by zero after the axes.
  Draw({.segments = "0.5"});
  EXPECT_EQ(Control_Panel->SegmentCount, 0);
  EXPECT_EQ(dialogs.faults, std::vector<std::string>{"Floating point division by zero."});
  EXPECT_GT(Count(kAxis), 0);
}

TEST_F(DrawFixture, FaultsWhileReadingTheSettings) {
  Draw({.x1 = "1e400"});
  Draw({.segments = "3e9"});
  EXPECT_EQ(dialogs.faults, (std::vector<std::string>{"Floating point overflow.",
                                                      "Invalid floating point operation."}));
  EXPECT_EQ(InkCount(), 0);
  EXPECT_EQ(Draw2D->XMin, -4.0) << "values read before the fault are stored";
}

TEST_F(DrawFixture, EqualXBoundsFaultBeforeAnythingIsDrawn) {
  Draw({.x1 = "2", .x2 = "2"});
  EXPECT_EQ(dialogs.faults, std::vector<std::string>{"Floating point division by zero."});
  EXPECT_EQ(InkCount(), 0);
}

TEST_F(DrawFixture, EngineMessagesEndTheDrawWithoutACurve) {
  const struct {
    const char* expression;
    const char* x1;
    const char* x2;
    const char* message;
  } cases[] = {
      {"sin(x", "-4", "4", "Chybny vyraz"},
      {"1..2*x", "-4", "4", "Chybne cislo"},
      {"((x*x+abs(x)-6)/(x*x+abs(x)+2)-sqrt(16-x*x))", "-5", "5", "Záporný argument odmocniny"},
      {"2x", "-4", "4", "Chybný výraz"},
      {"sqrt(-x)", "-4", "4", "Záporný argument odmocniny"},  // good samples first
      {"1/(x-x)", "-4", "4", "Dělení nulou"},
  };
  for (const auto& c : cases) {
    Control_Panel->Clear();
    dialogs.errors.clear();
    Draw({.expression = c.expression, .x1 = c.x1, .x2 = c.x2});
    ASSERT_EQ(dialogs.errors.size(), 1u) << c.expression;
    EXPECT_EQ(dialogs.errors[0], c.message) << c.expression;
    EXPECT_EQ(Draw2D->ErrorText, c.message);
    EXPECT_EQ(Count(kCurve), 0) << c.expression << ": no part of the curve";
    EXPECT_GT(Count(kAxis), 0) << c.expression << ": the axes of this press stay";
  }
}

TEST_F(DrawFixture, ReversedRange) {
  // Without axes: one sample, nothing drawn, no message.
  Draw({.x1 = "4", .x2 = "-4", .axes = false});
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_TRUE(dialogs.faults.empty());
  EXPECT_EQ(Draw2D->StepX, -0.01);
  EXPECT_EQ(Draw2D->VarX, 3.99);
  EXPECT_EQ(InkCount(), 0);
  // With axes: the x axis line, then the zero-divide fault.
  Draw({.x1 = "4", .x2 = "-4"});
  EXPECT_EQ(dialogs.faults, std::vector<std::string>{"Floating point division by zero."});
  EXPECT_GT(Count(kAxis), 400);
}

TEST_F(DrawFixture, OneOverXFaultsAfterTheLeftBranch) {
  Draw({.expression = "1/x", .axes = false});
  EXPECT_EQ(dialogs.faults, std::vector<std::string>{"Invalid floating point operation."});
  int left = 0, right = 0;
  for (int r = 0; r < 500; ++r)
    for (int c = 0; c < 500; ++c)
      if (At(c, r) == kCurve) (c < 250 ? left : right)++;
  EXPECT_GT(left, 100);
  EXPECT_EQ(right, 0);
}

TEST_F(DrawFixture, TwoDrawsAccumulate) {
  Draw({.axes = false});
  const int first = Count(kCurve);
  dialogs.colorReplies = {RGBColor(0, 160, 0)};
  Control_Panel->ColorChange();
  Draw({.expression = "cos(x)", .axes = false});
  EXPECT_GT(Count(kCurve), first / 2) << "the first curve stays";
  EXPECT_GT(Count(RGBColor(0, 160, 0)), 300);
}

TEST_F(DrawFixture, MoreSegmentsThanTheTableHolds) {
  Draw({.expression = "x", .segments = "1000", .axes = false});
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0], "Příliš mnoho bodů: vykresleno jen prvních 801");
  EXPECT_EQ(Draw2D->Points[800].X, Draw2D->VarX - Draw2D->StepX);
  EXPECT_GT(Count(kCurve), 300) << "the 801 samples are drawn";

  // A step too small to move x, and a count of 1 on a falling range.
  dialogs.errors.clear();
  Draw({.expression = "0",
        .x1 = "1e17",
        .x2 = "1.0000000000000001e17",
        .segments = "800",
        .axes = false});
  Draw({.expression = "x", .x1 = "4", .x2 = "-4", .segments = "1", .axes = false});
  EXPECT_EQ(dialogs.errors.size(), 2u);
}

TEST_F(DrawFixture, EnterInAnEditBoxPressesDraw) {
  Control_Panel->ShowAxesBox->SetChecked(false);
  Control_Panel->SegmentsEdit->SetText("10");
  emit Control_Panel->SegmentsEdit->returnPressed();
  EXPECT_EQ(Control_Panel->SegmentCount, 10);
  Control_Panel->ExpressionBox->SetText("cos(x)");
  emit Control_Panel->ExpressionBox->lineEdit()->returnPressed();
  EXPECT_EQ(ExpressionText, "cos(x)");
}

// The plane as the plot window's screen shows it: what was painted and
// flushed, read without painting anew.
QImage OnScreen() {
  return Draw2D->screen()
      ->grabWindow(Draw2D->winId())
      .toImage()
      .convertToFormat(QImage::Format_RGB32)
      .copy(QRect(Draw2D->Picture->mapTo(Draw2D, QPoint(0, 0)), Draw2D->Picture->size()));
}

QImage Plane() { return Draw2D->Picture->Bitmap().Image().convertToFormat(QImage::Format_RGB32); }

// Every way the plane changes shows on the screen as it is in the plane,
// although the window paints only what changed.
TEST_F(DrawFixture, TheScreenShowsThePlaneAfterEveryChange) {
  const struct {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"a Draw with axes", [this] { Draw({}); }},
      {"a Draw where defined",
       [this] {
         Control_Panel->WhereDefinedAction->setChecked(true);
         Draw({.expression = "ln(x)-2"});
         Control_Panel->WhereDefinedAction->setChecked(false);
       }},
      {"a parametric Draw",
       [] { Control_Panel->DrawWith(Control_Panel->CurrentSettings(TCurveKind::Parametric)); }},
      // Before the Draws that end early, whose replay the overlay would tell.
      {"a zoom", [] { PlotViewOf(*Draw2D)->ZoomCentre(1); }},
      {"an undo", [] { UndoStep(Control_Panel->Page()); }},
      {"a Draw ended by a fault after its left branch", [this] { Draw({.expression = "1/x"}); }},
      {"a Draw ended by a message after its axes", [this] { Draw({.expression = "ln(x)"}); }},
      {"Clear and a Draw",
       [this] {
         Control_Panel->Clear();
         Draw({.expression = "cos(x)*3"});
       }},
      {"a smaller plane, replayed",
       [] {
         Draw2D->SetPlaneArea(300, 200);
         Control_Panel->ReplayPage();
       }},
  };
  for (const auto& step : steps) {
    step.change();
    QApplication::processEvents();
    EXPECT_EQ(OnScreen(), Plane()) << step.what;
  }
  EXPECT_EQ(dialogs.faults.size(), 1u);
}

TEST_F(DrawFixture, ADrawPaintsNoMoreThanTheBandsItDrewIn) {
  struct PaintRecorder : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
      return false;
    }
  } recorder;
  QApplication::processEvents();
  Draw2D->Picture->installEventFilter(&recorder);
  Draw({});
  QApplication::processEvents();
  // The axes cross at the centre and the curve keeps within 32 rows of it:
  // the corners are far from all three.
  EXPECT_FALSE(recorder.painted.isEmpty());
  for (const QRect corner : {QRect(0, 0, 200, 200), QRect(300, 300, 200, 200)}) {
    EXPECT_FALSE(recorder.painted.intersects(corner)) << corner.x();
  }
  EXPECT_EQ(OnScreen(), Plane());
}

// The real error box, closed by a timer as a user would close it.
TEST(RealDialogs, ErrorBoxShowsTheEngineMessage) {
  TApplication app("graph2d");
  app.CreateForm(Control_Panel);
  Control_Panel->ExpressionBox->SetText("ln(0)");
  std::string title, text;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      title = box->windowTitle().toStdString();
      text = box->text().toStdString();
      box->accept();
    }
  });
  closer.start(20);
  Control_Panel->DrawButton->click();
  closer.stop();
  EXPECT_EQ(title, "Error");
  EXPECT_EQ(text, "Nepřípustný argument logaritmu");
  app.DestroyForms();
  Control_Panel = nullptr;
  Draw2D = nullptr;
}

}  // namespace
