// Draw Where Defined: the plot window's menu switches it, a Draw then skips
// the samples where f is undefined without a box, the curve list and the
// table of values say what was skipped, and a session keeps the switch with
// each Draw, so that opening it draws the same plane.
#include <QAction>

#include <cmath>

#include "AppFixture.h"
#include "Expression.h"
#include "History.h"
#include "HistoryEdits.h"
#include "Session.h"
#include "ValueTable.h"

namespace {

class WhereDefined : public AppFixture {
 protected:
  static QAction* MenuAction() {
    for (QAction* action : Draw2D->actions()) {
      if (action->text() == QStringLiteral("Draw Where Defined")) return action;
    }
    return nullptr;
  }
  static std::vector<std::uint8_t> Plane() { return PlaneBytes(); }
};

TEST_F(WhereDefined, SkipsWithoutABoxAndSaysSoInTheListAndTheTable) {
  QAction* action = MenuAction();
  ASSERT_NE(action, nullptr) << "in the plot window's menu";
  EXPECT_TRUE(action->isCheckable());
  EXPECT_FALSE(action->isChecked()) << "off at start: a Draw ends where the engine refuses";
  EXPECT_TRUE(Control_Panel->DrawButton->toolTip().contains(QStringLiteral("Draw Where Defined")));

  TControl_Panel& panel = *Control_Panel;
  panel.ExpressionBox->SetText("sqrt(x)");
  action->trigger();
  EXPECT_TRUE(panel.CurrentSettings().WhereDefined);
  panel.DrawButton->click();
  EXPECT_TRUE(dialogs.errors.empty()) << "no box for a skipped sample";
  EXPECT_EQ(panel.PointCount, 801);
  EXPECT_EQ(panel.Page().LastOutcome.Kind, TDrawOutcome::TKind::Normal);
  // x = -4 .. -0.01, and the sample where 0 would be: stepping by 0.01
  // reaches a tiny negative number there.
  EXPECT_EQ(panel.Page().LastOutcome.Skipped, 401);
  EXPECT_EQ(panel.Page().LastOutcome.Text,
            "401 sample(s) skipped where undefined: " + std::string(msgNegativeRoot));
  EXPECT_GT(InkCount(), 0);
  // The step records the switch and the outcome the curve list shows.
  const TStep& step = panel.History().Steps().back();
  EXPECT_TRUE(step.Settings.WhereDefined);
  EXPECT_EQ(step.Outcome.Text, panel.Page().LastOutcome.Text);

  const std::vector<TValueRow> rows = LastDrawValues(panel, *Draw2D);
  ASSERT_EQ(rows.size(), 801u);
  EXPECT_FALSE(rows.front().Message.empty()) << "x = -4 was skipped";
  EXPECT_TRUE(rows.back().Message.empty());
  EXPECT_NEAR(rows.back().Y, 2.0, 1e-12);

  // Off again: the same Draw ends at its first sample, with the box.
  action->trigger();
  panel.DrawButton->click();
  EXPECT_EQ(panel.Page().LastOutcome.Kind, TDrawOutcome::TKind::Message);
  EXPECT_EQ(dialogs.errors.size(), 1u);
}

TEST_F(WhereDefined, ASessionKeepsTheSwitchWithEachDraw) {
  TControl_Panel& panel = *Control_Panel;
  MenuAction()->setChecked(true);
  panel.ExpressionBox->SetText("ln(x)");
  panel.DrawButton->click();
  MenuAction()->setChecked(false);
  panel.ExpressionBox->SetText("sin(x)");
  panel.DrawButton->click();
  const std::vector<std::uint8_t> plane = Plane();

  QByteArray json;
  ASSERT_EQ(SessionFileText(CurrentSession(panel.Page()), json), "");
  EXPECT_EQ(json.count("\"whereDefined\""), 1) << "written for the Draw that had it on only";
  auto read = ParseSession(json);
  ASSERT_TRUE(std::holds_alternative<TSession>(read));
  const TSession& session = std::get<TSession>(read);
  ASSERT_EQ(session.Steps.size(), 2u);
  EXPECT_TRUE(session.Steps[0].Settings.WhereDefined);
  EXPECT_FALSE(session.Steps[1].Settings.WhereDefined);
  EXPECT_FALSE(session.Panel.WhereDefined);

  panel.ClearButton->click();
  MenuAction()->setChecked(true);
  ApplySession(panel.Page(), session);
  EXPECT_EQ(Plane(), plane) << "the replay skips as the Draw did";
  EXPECT_FALSE(MenuAction()->isChecked()) << "the panel's switch as saved";
}

}  // namespace
