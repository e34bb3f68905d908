// A Draw that runs long: from half a second on it shows a progress window
// whose Cancel (or Escape) stops it, even inside one long power; the samples
// finished are drawn and the error box says so; the program goes on as
// before.
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <utility>

#include "AppFixture.h"
#include "History.h"
#include "Interrupt.h"
#include "ProgressWindow.h"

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

// The real window service on a scripted clock, installed while it lives.
// Reading the clock asks for attention, so every poll of the Draw (before
// each sample, and every 65536 steps of a whole power) gets a turn, and
// moves the clock on by a fixed step: the window opens on the turn that
// reaches half a second. After each turn with the window shown, the test may
// act on it, as a user would between two turns; what it does is seen at the
// next turn.
class TScriptedClock final : public TQtProgressService {
 public:
  explicit TScriptedClock(double step) : step_(step), previous_(SetProgress(this)) {}
  ~TScriptedClock() override { SetProgress(previous_); }
  TScriptedClock(const TScriptedClock&) = delete;
  TScriptedClock& operator=(const TScriptedClock&) = delete;

  double Now() override {
    RaiseAttention();
    return clock_ += step_;
  }
  bool DrawRuns(double seconds, std::int32_t done, std::int32_t expected) override {
    const bool stop = TQtProgressService::DrawRuns(seconds, done, expected);
    ++turns;
    if (act && Window() != nullptr && act(*Window())) act = nullptr;
    return stop;
  }

  /// Offered the shown window after each turn until it returns true.
  std::function<bool(QProgressDialog&)> act;
  int turns = 0;  ///< turns the Draws have given

 private:
  double step_;
  TProgressService* previous_;
  double clock_ = 0;
};

class LongDraw : public AppFixture {
 protected:
  // A power near 1 of 2^18 rounded steps, polled every 65536 of them: a stop
  // can land in the middle of a sample.
  void SetUpThePower() {
    TControl_Panel& panel = *Control_Panel;
    panel.ExpressionBox->SetText("x^262144");
    panel.XFromEdit->SetText("0.9999999");
    panel.XToEdit->SetText("0.99999991");
    panel.ShowAxesBox->SetChecked(false);  // no axes over so narrow a window
  }
  // Presses Draw on the clock; while it runs, act is offered the progress
  // window after every turn until it returns true.
  void DrawWhile(TScriptedClock& clock, std::function<bool(QProgressDialog&)> act) {
    clock.act = std::move(act);
    Control_Panel->DrawButton->click();
  }
  static int Count(TColor color) {
    int count = 0;
    for (int r = 0; r < 500; ++r)
      for (int c = 0; c < 500; ++c) count += At(c, r) == color;
    return count;
  }
};

TEST_F(LongDraw, CancelDrawsTheSamplesFinishedAndTheProgramGoesOn) {
  SetUpThePower();
  TScriptedClock clock(0.2);
  std::int32_t samplesSeen = -1;
  bool otherWindowsBlocked = false;
  DrawWhile(clock, [&](QProgressDialog& window) {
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
  EXPECT_EQ(clock.TimesShown(), 1);
  EXPECT_TRUE(otherWindowsBlocked);
  EXPECT_EQ(ProgressWindow(), nullptr) << "closed when the Draw ended";
  ASSERT_EQ(samplesSeen, 2);
  EXPECT_EQ(Control_Panel->PointCount, 2);
  EXPECT_EQ(Control_Panel->Page().LastOutcome.Kind, TDrawOutcome::TKind::Cancelled);
  EXPECT_EQ(Control_Panel->Page().LastOutcome.Samples, 2);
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

  // Responsive at once: Clear, then an ordinary Draw (on this clock long
  // enough for a window of its own, which the Cancel before does not stop).
  Control_Panel->ClearButton->click();
  EXPECT_EQ(InkCount(), 0);
  TControl_Panel& panel = *Control_Panel;
  panel.ExpressionBox->SetText("sin(x)");
  panel.XFromEdit->SetText("-4");
  panel.XToEdit->SetText("4");
  panel.DrawButton->click();
  EXPECT_EQ(panel.PointCount, 801);
  EXPECT_EQ(panel.Page().LastOutcome.Kind, TDrawOutcome::TKind::Normal);
  EXPECT_EQ(panel.Page().LastOutcome.Samples, 801);
  EXPECT_GT(Count(kCurve), 500);
  EXPECT_EQ(dialogs.errors.size(), 1u);
}

TEST_F(LongDraw, EscapeCancelsBeforeTheFirstSample) {
  SetUpThePower();
  TScriptedClock clock(0.2);
  DrawWhile(clock, [](QProgressDialog& window) {
    QTest::keyClick(&window, Qt::Key_Escape);
    return true;
  });
  EXPECT_EQ(Control_Panel->PointCount, 0);
  EXPECT_EQ(Control_Panel->Page().LastOutcome.Kind, TDrawOutcome::TKind::Cancelled);
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0], "Kreslení přerušeno: nevykreslen žádný bod");
  EXPECT_EQ(InkCount(), 0) << "no curve, not even a stale point";
}

TEST_F(LongDraw, ADrawShorterThanHalfASecondShowsNoWindow) {
  // 801 samples at a tenth of a millisecond a turn stay well short of it.
  TScriptedClock clock(0.0001);
  Control_Panel->DrawButton->click();
  EXPECT_GT(clock.turns, 800) << "the Draw was watched";
  Control_Panel->ExpressionBox->SetText("x^65537");  // polls inside the power too
  Control_Panel->DrawButton->click();
  EXPECT_EQ(clock.TimesShown(), 0);
  EXPECT_EQ(Control_Panel->Page().LastOutcome.Kind, TDrawOutcome::TKind::Fault)
      << "x^65537 overflows";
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
