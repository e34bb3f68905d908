// The Curves window: what it lists for the current page, and its check
// boxes and buttons, each equal in effect to the history's own changes.
#include <QAction>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "CurveList.h"
#include "HistoryControls.h"
#include "HistoryFixture.h"

namespace {

// Each test opens the Curves window through its action, changes the page by Draws or by the
// window's own controls, then reads the table or compares the plane with one drawn for the
// expected settings. Rows follow the order of the Draws, so row 1 is the second curve. Items are
// looked up again for each check rather than held across a change. Undo at the end of a sequence
// shows that the controls went through the page's history.
constexpr TColor kGreen = RGBColor(0, 140, 0);
constexpr TColor kRed = RGBColor(220, 0, 0);

class CurveListFixture : public HistoryFixture {
 protected:
  static TCurveList& List() { return *HistoryControlsOf(*Control_Panel).CurveList; }
  static std::string Cell(int row, int column) {
    const QTableWidgetItem* item = List().Table->item(row, column);
    // The marker keeps a missing item apart from an item with empty text, which is what a Draw
    // without a message has in its outcome cell.
    return item == nullptr ? "<none>" : item->text().toStdString();
  }
};

TEST_F(CurveListFixture, ListsTheDrawsOfThePageWithHowTheyEnded) {
  QAction* curves = HistoryControlsOf(*Control_Panel).Curves;
  EXPECT_EQ(curves->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
  curves->trigger();
  EXPECT_TRUE(List().isVisible());
  EXPECT_EQ(List().windowTitle().toStdString(), "Curves");

  // This curve belongs to the page before Clear; if the list took in earlier pages, the count
  // below would be 4, not 3.
  Draw(Settings("old page"));
  Control_Panel->ClearButton->click();
  TDrawSettings wide = Settings("x*x", kGreen, false);
  wide.XFrom = "-6";
  // The range cell is expected to keep the text as typed, "-8 .. 1e2" and not "-8 .. 100".
  wide.YTo = "1e2";
  Draw(wide);
  Draw(Settings("sqrt(x)"));
  Draw(Settings("1/x", kRed, false));
  QTableWidget& table = *List().Table;
  // A wrong count has to stop the test here, because the loop dereferences the items of rows 0 to
  // 2.
  ASSERT_EQ(table.rowCount(), 3);
  const struct {
    const char* expression;
    const char* x;
    const char* y;
    const char* outcome;
    TColor color;
  } rows[] = {
      {"x*x", "-6 .. 4", "-8 .. 1e2", "", kGreen},
      {"sqrt(x)", "-4 .. 4", "-8 .. 8", "Záporný argument odmocniny", RGBColor(0, 0, 200)},
      {"1/x", "-4 .. 4", "-8 .. 8", "Invalid floating point operation.", kRed},
  };
  for (int row = 0; row < 3; ++row) {
    const auto& r = rows[row];
    EXPECT_EQ(Cell(row, TCurveList::kExpression), r.expression);
    EXPECT_EQ(Cell(row, TCurveList::kXRange), r.x);
    EXPECT_EQ(Cell(row, TCurveList::kYRange), r.y);
    EXPECT_EQ(Cell(row, TCurveList::kOutcome), r.outcome);
    EXPECT_EQ(FromQColor(table.item(row, TCurveList::kColor)->background().color()), r.color);
    EXPECT_EQ(table.item(row, TCurveList::kShown)->checkState(), Qt::Checked);
  }

  Control_Panel->ClearButton->click();
  EXPECT_EQ(table.rowCount(), 0);
  UndoStep(Control_Panel->Page());
  EXPECT_EQ(table.rowCount(), 3);

  // Hidden, it catches up when shown again.
  List().hide();
  // Drawn while the window is hidden, so only the trigger that follows can show it: the three
  // restored rows plus this one make 4.
  Draw(Settings("x/3"));
  curves->trigger();
  ASSERT_EQ(table.rowCount(), 4);
  EXPECT_EQ(Cell(3, TCurveList::kExpression), "x/3");
}

TEST_F(CurveListFixture, ItsControlsChangeTheCurvesAndCanBeUndone) {
  const TDrawSettings a = Settings("sin(x)");
  const TDrawSettings b = Settings("x/2", kGreen, false);
  TDrawSettings bRed = b;
  bRed.Color = kRed;
  // PlaneOf leaves its curves on the page, so the call with both must come last: the window then
  // opens on the two rows that the rest of the test works on.
  const TPlane onlyA = PlaneOf({a});
  const TPlane redB = PlaneOf({a, bRed});
  const TPlane both = PlaneOf({a, b});
  HistoryControlsOf(*Control_Panel).Curves->trigger();
  QTableWidget& table = *List().Table;
  ASSERT_EQ(table.rowCount(), 2);

  // The check box hides, and shows again.
  table.item(1, TCurveList::kShown)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(Differing(onlyA), 0);
  // Hiding keeps the row and only clears its check, whereas Delete further down takes the row
  // away.
  EXPECT_EQ(table.item(1, TCurveList::kShown)->checkState(), Qt::Unchecked);
  table.item(1, TCurveList::kShown)->setCheckState(Qt::Checked);
  EXPECT_EQ(Differing(both), 0);

  // The buttons act on the selected row; without one they are greyed.
  table.clearSelection();
  EXPECT_FALSE(List().DeleteButton->isEnabled());
  List().SelectRow(1);
  ASSERT_TRUE(List().ColorButton->isEnabled());
  dialogs.colorReplies = {kRed};
  List().ColorButton->click();
  EXPECT_EQ(dialogs.colorsOffered.back(), kGreen) << "the dialog opens with the curve's colour";
  EXPECT_EQ(Differing(redB), 0);
  EXPECT_EQ(FromQColor(table.item(1, TCurveList::kColor)->background().color()), kRed);
  dialogs.colorReplies = {std::nullopt};  // Cancel: nothing changes
  // A cancelled dialog must not add a step, or the count of undos at the end would be off by one.
  const std::size_t steps = History().Steps().size();
  List().ColorButton->click();
  EXPECT_EQ(History().Steps().size(), steps);

  ASSERT_EQ(List().SelectedStep(), PageStep(1)) << "the selection stays on its Draw";
  List().DeleteButton->click();
  EXPECT_EQ(Differing(onlyA), 0);
  EXPECT_EQ(table.rowCount(), 1);

  List().SelectRow(0);
  // A text unlike either curve's shows both that Use overwrites the box and that undoing it
  // restores what was there.
  Control_Panel->ExpressionBox->SetText("typed");
  List().UseButton->click();
  EXPECT_EQ(Control_Panel->ExpressionBox->Text(), "sin(x)");

  // The controls made five steps: hide, show, recolour, Delete and Use. Four undos stop just after
  // the hide, so only the first curve is seen, and the fifth brings back both.
  for (int i = 0; i < 4; ++i) UndoStep(Control_Panel->Page());  // Use, Delete, recolour, show
  EXPECT_EQ(Control_Panel->ExpressionBox->Text(), "typed");
  EXPECT_EQ(Differing(onlyA), 0) << "hidden again";
  UndoStep(Control_Panel->Page());
  EXPECT_EQ(Differing(both), 0);
  EXPECT_TRUE(dialogs.errors.empty());
}

// The Delete key deletes the selected curve as the button does, and the
// selected row still shows its curve's colour.
TEST_F(CurveListFixture, DeleteKeyDeletesTheSelectedCurveWhoseColourStaysVisible) {
  const TDrawSettings a = Settings("sin(x)");
  const TDrawSettings b = Settings("x/2", kGreen, false);
  const TPlane onlyA = PlaneOf({a});
  const TPlane both = PlaneOf({a, b});
  HistoryControlsOf(*Control_Panel).Curves->trigger();
  TCurveList& list = List();
  QTableWidget& table = *list.Table;
  ASSERT_EQ(table.rowCount(), 2);
  list.activateWindow();
  // Window activation is asynchronous in Qt, so the test waits for it before it gives the table
  // the focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
  table.setFocus();
  list.SelectRow(1);

  // visualItemRect answers in the viewport's coordinates, so the picture is grabbed from the
  // viewport; in one of the whole table the headers would shift the point.
  const QRect swatch = table.visualItemRect(table.item(1, TCurveList::kColor));
  const QImage shown = table.viewport()->grab().toImage();
  EXPECT_EQ(FromQColor(shown.pixelColor(swatch.center())), kGreen) << "not the highlight";

  QTest::keyClick(&table, Qt::Key_Delete);
  EXPECT_EQ(table.rowCount(), 1);
  EXPECT_EQ(Differing(onlyA), 0);
  UndoStep(Control_Panel->Page());
  EXPECT_EQ(table.rowCount(), 2);
  EXPECT_EQ(Differing(both), 0) << "Undo brings it back";

  table.clearSelection();
  // The number of steps is compared as well as the rows, since a step that deletes nothing would
  // leave the row count at 2.
  const std::size_t steps = History().Steps().size();
  QTest::keyClick(&table, Qt::Key_Delete);
  EXPECT_EQ(History().Steps().size(), steps) << "nothing selected, nothing deleted";
  EXPECT_EQ(table.rowCount(), 2);
}

}  // namespace
