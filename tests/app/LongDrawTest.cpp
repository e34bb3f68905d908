// A Draw that runs long: from half a second on it shows a progress window
// whose Cancel (or Escape) stops it, even inside one long power; the samples
// finished are drawn and the error box says so; the program goes on as
// before.
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "AppFixture.h"
#include "History.h"
#include "Progress.h"

namespace {

constexpr TColor kCurve = RGBColor(0, 0, 200);

// The visible progress window, if any.
QProgressDialog* ProgressWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* window = qobject_cast<QProgressDialog*>(widget); window && window->isVisible()) {
      return window;
    }
  }
  return nullptr;
}

class LongDraw : public AppFixture {
 protected:
  // One sample of this power near 1 takes seconds: 2^31 rounded steps.
  void SetUpThePower() {
    TControl_Panel& panel = *Control_Panel;
    panel.ExpressionBox->SetText("x^2147483647");
    panel.XFromEdit->SetText("0.9999999");
    panel.XToEdit->SetText("0.99999991");
    panel.ShowAxesBox->SetChecked(false);  // no axes over so narrow a window
  }
  // Presses Draw; while it runs, act is offered the progress window every
  // few milliseconds until it returns true.
  void DrawWhile(const std::function<bool(QProgressDialog&)>& act) {
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      if (QProgressDialog* window = ProgressWindow(); window && act(*window)) watcher.stop();
    });
    watcher.start(10);
    Control_Panel->DrawButton->click();
  }
  static TQtProgressService& Service() { return dynamic_cast<TQtProgressService&>(Progress()); }
  static int Count(TColor color) {
    int count = 0;
    for (int r = 0; r < 500; ++r)
      for (int c = 0; c < 500; ++c) count += At(c, r) == color;
    return count;
  }
};

TEST_F(LongDraw, CancelDrawsTheSamplesFinishedAndTheProgramGoesOn) {
  SetUpThePower();
  const int shownBefore = Service().TimesShown();
  std::int32_t samplesSeen = -1;
  bool otherWindowsBlocked = false;
  DrawWhile([&](QProgressDialog& window) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Drawing"));
    EXPECT_EQ(window.maximum(), 801);
    otherWindowsBlocked = window.windowModality() == Qt::ApplicationModal;
    // Two samples make a curve; then Cancel, in the middle of the third.
    if (Control_Panel->PointCount < 2) return false;
    samplesSeen = Control_Panel->PointCount;
    EXPECT_EQ(window.value(), samplesSeen);
    QPushButton* cancel = window.findChild<QPushButton*>();
    EXPECT_NE(cancel, nullptr);
    if (cancel != nullptr) cancel->click();
    return true;
  });
  EXPECT_EQ(Service().TimesShown(), shownBefore + 1);
  EXPECT_TRUE(otherWindowsBlocked);
  EXPECT_EQ(ProgressWindow(), nullptr) << "closed when the Draw ended";
  ASSERT_EQ(samplesSeen, 2);
  EXPECT_EQ(Control_Panel->PointCount, 2);
  EXPECT_EQ(Control_Panel->LastOutcome.Kind, TDrawOutcome::TKind::Cancelled);
  EXPECT_EQ(Control_Panel->LastOutcome.Samples, 2);
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0], "Kreslení přerušeno: vykresleny první 2 body");
  EXPECT_TRUE(dialogs.faults.empty());
  EXPECT_GT(Count(kCurve), 0) << "the two samples joined";
  // In the history the stopped Draw is a step that replays only the two
  // samples it finished.
  const TStep& stopped = Control_Panel->History().Steps().back();
  EXPECT_EQ(stopped.Kind, TStep::TKind::Draw);
  EXPECT_EQ(stopped.SampleLimit, 2);
  EXPECT_EQ(stopped.Outcome.Kind, TDrawOutcome::TKind::Cancelled);

  // Responsive at once: Clear, then an ordinary Draw.
  Control_Panel->ClearButton->click();
  EXPECT_EQ(InkCount(), 0);
  TControl_Panel& panel = *Control_Panel;
  panel.ExpressionBox->SetText("sin(x)");
  panel.XFromEdit->SetText("-4");
  panel.XToEdit->SetText("4");
  panel.DrawButton->click();
  EXPECT_EQ(panel.PointCount, 801);
  EXPECT_EQ(panel.LastOutcome.Kind, TDrawOutcome::TKind::Normal);
  EXPECT_EQ(panel.LastOutcome.Samples, 801);
  EXPECT_GT(Count(kCurve), 500);
  EXPECT_EQ(dialogs.errors.size(), 1u);
}

TEST_F(LongDraw, EscapeCancelsBeforeTheFirstSample) {
  SetUpThePower();
  DrawWhile([](QProgressDialog& window) {
    QTest::keyClick(&window, Qt::Key_Escape);
    return true;
  });
  EXPECT_EQ(Control_Panel->PointCount, 0);
  EXPECT_EQ(Control_Panel->LastOutcome.Kind, TDrawOutcome::TKind::Cancelled);
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0], "Kreslení přerušeno: nevykreslen žádný bod");
  EXPECT_EQ(InkCount(), 0) << "no curve, not even a stale point";
}

TEST_F(LongDraw, ADrawShorterThanHalfASecondShowsNoWindow) {
  const int shownBefore = Service().TimesShown();
  Control_Panel->DrawButton->click();
  Control_Panel->ExpressionBox->SetText("x^65537");  // polls inside the power too
  Control_Panel->DrawButton->click();
  EXPECT_EQ(Service().TimesShown(), shownBefore);
  EXPECT_EQ(Control_Panel->LastOutcome.Kind, TDrawOutcome::TKind::Fault) << "x^65537 overflows";
}

TEST(CancelledMessage, AgreesWithTheNumber) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "Kreslení přerušeno: nevykreslen žádný bod"},
      {1, "Kreslení přerušeno: vykreslen jen první bod"},
      {2, "Kreslení přerušeno: vykresleny první 2 body"},
      {4, "Kreslení přerušeno: vykresleny první 4 body"},
      {5, "Kreslení přerušeno: vykresleno prvních 5 bodů"},
      {37, "Kreslení přerušeno: vykresleno prvních 37 bodů"},
      {800, "Kreslení přerušeno: vykresleno prvních 800 bodů"},
  };
  for (const auto& [samples, text] : cases) EXPECT_EQ(CancelledMessage(samples), text) << samples;
}

}  // namespace
