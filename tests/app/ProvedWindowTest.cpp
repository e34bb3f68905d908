// Draw Proved and the Implicit Curve window in the windows: the View menu's
// switch (shown in the curve windows too) makes the next Draws proved, whose
// plane is the proof of the curve painted on a plane of its own; an implicit
// curve is a step of the history that the curve list counts the unknown
// pixels of, Undo takes back and a session keeps; the table of values lists
// the samples as before.
#include <QAction>
#include <QCheckBox>
#include <QTableWidget>

#include <string>
#include <variant>

#include "CurveList.h"
#include "CurveWindow.h"
#include "Expression.h"
#include "HistoryControls.h"
#include "HistoryFixture.h"
#include "Interrupt.h"
#include "Progress.h"
#include "ProvedCurve.h"
#include "ProvedRelation.h"
#include "Relation.h"
#include "Replay.h"
#include "Session.h"
#include "ValueTable.h"

namespace {

class ProvedWindow : public HistoryFixture {
 protected:
  static QAction* MenuAction() {
    for (QAction* action : Draw2D->actions()) {
      if (action->text() == QStringLiteral("Draw Proved")) return action;
    }
    return nullptr;
  }
  static TCurveWindow& Window(TCurveKind kind) { return *CurveWindowOf(*Draw2D, kind); }
  // The plane of a proof of f(x) (or of a relation), without axes, on the
  // default window: what a proved Draw must leave on a cleared plane.
  static std::vector<std::uint8_t> ProvedPlane(const char* text, bool relation, TColor color) {
    TBitmapPlane plane(500, 500);
    TPlotRecord record(plane);
    record.FillPlane(255, 255, 255);
    record.SetWindow(-4, 4, -8, 8);
    TSamplingWatch watch;
    if (relation) {
      const auto read = ReadRelation(text);
      PaintRelation(plane, ProveRelation(record, std::get<TRelation>(read), {}, watch), color);
    } else {
      TProvedCurve curve;
      std::string error;
      ToPostfix(text, error, curve.X);
      PaintStates(plane,
                  ProveCurve(curve, MappingOf(record), ParameterIntervals(record), {}, watch),
                  color);
    }
    std::vector<std::uint8_t> bytes;
    for (int r = 0; r < 500; ++r) {
      bytes.insert(bytes.end(), plane.PlaneBitmap().ScanLine(r),
                   plane.PlaneBitmap().ScanLine(r) + 1500);
    }
    return bytes;
  }
  // The curve list's outcome of a row, the list shown (it is filled while
  // it is).
  static std::string OutcomeCell(int row) {
    THistoryControls& controls = HistoryControlsOf(*Control_Panel);
    if (!controls.CurveList->isVisible()) controls.Curves->trigger();
    const QTableWidgetItem* item =
        HistoryControlsOf(*Control_Panel).CurveList->Table->item(row, TCurveList::kOutcome);
    return item == nullptr ? "<none>" : item->text().toStdString();
  }
};

TEST_F(ProvedWindow, TheViewMenusSwitchMakesTheNextDrawsProved) {
  QAction* action = MenuAction();
  ASSERT_NE(action, nullptr) << "in the plot window's menu";
  EXPECT_TRUE(action->isCheckable());
  EXPECT_FALSE(action->isChecked()) << "off at start: the samples are joined";
  // The curve windows show the same switch, both ways.
  QCheckBox* box = Window(TCurveKind::Polar).ProvedBox;
  ASSERT_NE(box, nullptr);
  box->setChecked(true);
  EXPECT_TRUE(action->isChecked());
  EXPECT_TRUE(Window(TCurveKind::Parametric).ProvedBox->isChecked());
  EXPECT_EQ(Window(TCurveKind::Implicit).ProvedBox, nullptr) << "always proved";
  EXPECT_EQ(Control_Panel->CurrentSettings(TCurveKind::Polar).Method, TDrawMethod::Proved);

  Draw(Settings("1/(x-0.30303)", RGBColor(0, 0, 200), false));
  EXPECT_EQ(PlaneBytes(), ProvedPlane("1/(x-0.30303)", false, RGBColor(0, 0, 200)));
  EXPECT_TRUE(dialogs.errors.empty());
  const TStep& step = History().Steps().back();
  EXPECT_EQ(step.Settings.Method, TDrawMethod::Proved);
  EXPECT_EQ(OutcomeCell(0), UnknownMessage(step.Outcome.Unknown));
  // The table lists the samples, as for a Draw of the same text.
  EXPECT_EQ(LastDrawValues(*Control_Panel, *Draw2D).size(), 801u);

  action->trigger();
  Draw(Settings("1/(x-0.30303)", RGBColor(0, 0, 200), false));
  EXPECT_EQ(History().Steps().back().Settings.Method, TDrawMethod::Sampled);
  EXPECT_FALSE(box->isChecked());
}

TEST_F(ProvedWindow, AnImplicitCurveIsAStepTheListCountsAndASessionKeeps) {
  TCurveWindow& window = Window(TCurveKind::Implicit);
  EXPECT_EQ(window.TFromEdit, nullptr);
  EXPECT_EQ(window.SegmentsEdit, nullptr);
  Control_Panel->ShowAxesBox->SetChecked(false);
  Control_Panel->ClearButton->click();
  window.FirstEdit->SetText("x^2+y^2<9");
  window.DrawButton->click();
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_EQ(PlaneBytes(), ProvedPlane("x^2+y^2<9", true, RGBColor(0, 0, 200)));
  const TStep step = History().Steps().back();
  EXPECT_EQ(step.Settings.Kind, TCurveKind::Implicit);
  EXPECT_EQ(step.Settings.Expression, "x^2+y^2<9");
  EXPECT_GE(step.Outcome.Unknown, 0);
  EXPECT_EQ(OutcomeCell(0), UnknownMessage(step.Outcome.Unknown));
  EXPECT_TRUE(LastDrawValues(*Control_Panel, *Draw2D).empty()) << "a relation has no samples";
  const std::vector<std::uint8_t> drawn = PlaneBytes();

  QByteArray json;
  ASSERT_EQ(SessionFileText(CurrentSession(Control_Panel->Page()), json), "");
  EXPECT_TRUE(json.contains("\"version\": 3"));
  EXPECT_TRUE(json.contains("\"curve\": \"implicit\""));
  UndoStep(Control_Panel->Page());
  EXPECT_EQ(Plane(), WhitePlane());
  auto read = ParseSession(json);
  ASSERT_TRUE(std::holds_alternative<TSession>(read));
  ApplySession(Control_Panel->Page(), std::get<TSession>(read));
  EXPECT_EQ(PlaneBytes(), drawn);

  // A text that is no relation is told, and changes nothing.
  window.FirstEdit->SetText("x^2+y^2");
  window.DrawButton->click();
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(PlaneBytes(), drawn);
}

// A progress service whose clock asks for a turn at every poll, and that
// stops the Draw at a turn.
class TStopAtTurn final : public TProgressService {
 public:
  explicit TStopAtTurn(int turn) : turn_(turn), previous_(SetProgress(this)) {}
  ~TStopAtTurn() override { SetProgress(previous_); }
  TStopAtTurn(const TStopAtTurn&) = delete;
  TStopAtTurn& operator=(const TStopAtTurn&) = delete;
  double Now() override {
    RaiseAttention();
    return clock_ += 0.001;
  }
  bool DrawRuns(double, std::int32_t, std::int32_t) override { return ++turns_ >= turn_; }
  void DrawEnded() override {}

 private:
  int turn_;
  TProgressService* previous_;
  double clock_ = 0;
  int turns_ = 0;
};

// Cancel in a proof, as in a Draw: the box and the curve list say how many
// pixels it left unknown, and Undo and Redo give the same plane again.
TEST_F(ProvedWindow, ACancelledProofIsToldAndReplayedAsItStopped) {
  MenuAction()->setChecked(true);
  {
    TStopAtTurn stop(810);  // past the 801 samples, within the proof
    Draw(Settings("sin(1/x)", RGBColor(0, 0, 200), false));
  }
  const TStep& step = History().Steps().back();
  ASSERT_EQ(step.Outcome.Kind, TDrawOutcome::TKind::Cancelled);
  EXPECT_GT(step.ProofLimit, 0);
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0], ProofStoppedMessage(step.Outcome.Unknown));
  EXPECT_EQ(OutcomeCell(0), dialogs.errors[0]);
  const std::vector<std::uint8_t> stopped = PlaneBytes();
  UndoStep(Control_Panel->Page());
  RedoStep(Control_Panel->Page());
  EXPECT_EQ(PlaneBytes(), stopped);
  EXPECT_EQ(OutcomeCell(0), dialogs.errors[0]);
}

}  // namespace
