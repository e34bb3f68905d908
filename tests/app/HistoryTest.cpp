// The Draw history: the list of steps and its undo position, replaying a
// page to the exact plane of Clear and the same Draws, Undo and Redo (also
// across a Clear and from the keyboard), and the curve list's changes.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <optional>

#include "HistoryFixture.h"

namespace {

// The same value as the default colour of Settings, so a Draw made without naming a colour and one
// made with kBlue look alike.
constexpr TColor kBlue = RGBColor(0, 0, 200);
constexpr TColor kGreen = RGBColor(0, 140, 0);
constexpr TColor kPurple = RGBColor(160, 0, 160);

// ------------------------------------------------------- the list of steps

TStep DrawStep(TColor color = kBlue) {
  // Kind keeps its default, which the tests count on being Draw: these steps must turn up as
  // entries of the page.
  TStep step;
  step.Settings.Color = color;
  return step;
}
TStep ClearStep() {
  TStep step;
  step.Kind = TStep::TKind::Clear;
  return step;
}
// The target is an index into the whole list of steps, not a place on the page. The colour matters
// for Recolor; the other kinds are made with 0.
TStep ChangeStep(TStep::TKind kind, std::size_t target, TColor color = 0) {
  TStep step;
  step.Kind = kind;
  step.Target = target;
  step.Settings.Color = color;
  return step;
}

TEST(History, UndoRedoMoveThePositionAndANewStepDropsTheRest) {
  THistory history;
  EXPECT_FALSE(history.CanUndo());
  // With nothing to undo the result tests as false; otherwise it equals the index of the step
  // taken back, as the calls below show.
  EXPECT_FALSE(history.Undo());
  history.Add(DrawStep());
  history.Add(ClearStep());
  history.Add(DrawStep(kGreen));
  // Three steps put the position at 3. Undo takes back step 2, then step 1, so each result is also
  // the new position.
  EXPECT_EQ(history.Undo(), 2u);
  EXPECT_EQ(history.Undo(), 1u);
  EXPECT_EQ(history.Position(), 1u);
  EXPECT_TRUE(history.CanRedo());
  EXPECT_EQ(history.Page().size(), 1u) << "the Clear undone: the first page again";
  // Redo gives the index of the step it applies again. That is the Clear at 1, so the position
  // becomes 2 and the page is empty.
  EXPECT_EQ(history.Redo(), 1u);
  EXPECT_TRUE(history.Page().empty());

  // The position is 2, so the new step gets index 2 in place of the green Draw and the list still
  // has three steps.
  EXPECT_EQ(history.Add(DrawStep(kPurple)), 2u);
  EXPECT_FALSE(history.CanRedo()) << "the green Draw could have been redone; now it is gone";
  EXPECT_EQ(history.Steps().size(), 3u);
  EXPECT_EQ(history.Page().at(0).Color, kPurple);
}

TEST(History, PageFollowsTheChangesOfItsDraws) {
  THistory history;
  history.Add(DrawStep());                                     // 0: on the first page only
  history.Add(ClearStep());                                    // 1
  history.Add(DrawStep());                                     // 2
  history.Add(DrawStep(kGreen));                               // 3
  history.Add(DrawStep());                                     // 4
  history.Add(ChangeStep(TStep::TKind::Hide, 2));              // 5
  history.Add(ChangeStep(TStep::TKind::Recolor, 3, kPurple));  // 6
  history.Add(ChangeStep(TStep::TKind::Delete, 4));            // 7
  history.Add(ChangeStep(TStep::TKind::Use, 3));               // 8: no effect on the page
  const struct {
    // The number of steps that apply: at 7, steps 0 to 6 count, so the Recolor (6) has been
    // applied and the Delete (7) has not.
    std::size_t position;
    // Expected list indexes of the page's Draws, in drawing order. A hidden Draw stays listed with
    // shown false; a deleted one is gone.
    std::vector<std::size_t> steps;
    std::vector<bool> shown;
    std::vector<TColor> colors;
  } cases[] = {
      {9, {2, 3}, {false, true}, {kBlue, kPurple}},
      {8, {2, 3}, {false, true}, {kBlue, kPurple}},
      {7, {2, 3, 4}, {false, true, true}, {kBlue, kPurple, kBlue}},
      {6, {2, 3, 4}, {false, true, true}, {kBlue, kGreen, kBlue}},
      {5, {2, 3, 4}, {true, true, true}, {kBlue, kGreen, kBlue}},
      {2, {}, {}, {}},
      {1, {0}, {true}, {kBlue}},
  };
  // One history serves all the cases, since Undo and Redo move the position without dropping
  // steps. The loops allow the cases to stand in any order of position.
  for (const auto& c : cases) {
    while (history.Position() > c.position) history.Undo();
    while (history.Position() < c.position) history.Redo();
    // Collecting the entries into columns lets whole vectors be compared, so a page of the wrong
    // length fails the test instead of being read past its end.
    std::vector<std::size_t> steps;
    std::vector<bool> shown;
    std::vector<TColor> colors;
    for (const TPageEntry& entry : history.Page()) {
      steps.push_back(entry.Step);
      shown.push_back(entry.Shown);
      colors.push_back(entry.Color);
    }
    EXPECT_EQ(steps, c.steps) << "at " << c.position;
    EXPECT_EQ(shown, c.shown) << "at " << c.position;
    EXPECT_EQ(colors, c.colors) << "at " << c.position;
  }
}

// A change may name only a Draw that lies before it, on the same page, and is not yet deleted.
// Check goes by the list alone, so it can judge steps before any history holds them.
TEST(History, CheckFindsTheFirstStepThatNamesNoDrawOfItsPage) {
  using K = TStep::TKind;
  const struct {
    const char* name;
    std::vector<TStep> steps;
    std::size_t position;
    // Index of the first bad step, or nullopt for a sound list. A position past the end is
    // reported as the size of the list: one step with position 2 gives 1.
    std::optional<std::size_t> bad;
  } cases[] = {
      {"sound", {DrawStep(), ChangeStep(K::Hide, 0), ChangeStep(K::Show, 0)}, 3, std::nullopt},
      {"redo part is checked too", {DrawStep(), ChangeStep(K::Delete, 0)}, 0, std::nullopt},
      {"empty", {}, 0, std::nullopt},
      {"names a later step", {ChangeStep(K::Hide, 1), DrawStep()}, 2, 0},
      {"names itself", {DrawStep(), ChangeStep(K::Hide, 1)}, 2, 1},
      {"names a Clear", {ClearStep(), ChangeStep(K::Recolor, 0)}, 2, 1},
      {"names a change", {DrawStep(), ChangeStep(K::Hide, 0), ChangeStep(K::Use, 1)}, 3, 2},
      {"names a Draw of an earlier page", {DrawStep(), ClearStep(), ChangeStep(K::Use, 0)}, 3, 2},
      {"names a deleted Draw",
       {DrawStep(), ChangeStep(K::Delete, 0), ChangeStep(K::Show, 0)},
       3,
       2},
      {"names a step far outside", {DrawStep(), ChangeStep(K::Hide, 1'000'000)}, 2, 1},
      {"position past the end", {DrawStep()}, 2, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(THistory::Check(c.steps, c.position), c.bad) << c.name;
}

TEST(History, KeepsTheNewestPagesWithinTheBound) {
  THistory history;
  // Pages of three steps (Draw, Draw, Clear) until the bound is passed.
  for (std::size_t i = 0; i < THistory::kMaxSteps; ++i) {
    // Indexes 2, 5, 8 and so on are Clears. The loop adds exactly kMaxSteps steps, so it is the
    // green Draw after it that goes over the bound.
    history.Add(i % 3 == 2 ? ClearStep() : DrawStep());
  }
  history.Add(DrawStep(kGreen));
  // The target is worked out after the green Draw was added, because forgetting old pages moves
  // the later steps to lower indexes. At this point the green Draw is the last step.
  history.Add(ChangeStep(TStep::TKind::Recolor, history.Steps().size() - 1, kPurple));
  EXPECT_LE(history.Steps().size(), THistory::kMaxSteps);
  EXPECT_EQ(history.Steps().front().Kind, TStep::TKind::Draw) << "whole pages are forgotten";
  EXPECT_EQ(history.Position(), history.Steps().size());
  // Targets are list indexes, so whenever steps are dropped from the front the remaining targets
  // must go down by the same number, or Check would find one that names the wrong step.
  EXPECT_EQ(THistory::Check(history.Steps(), history.Position()), std::nullopt)
      << "the changes still name their Draws";
  // Stops the test here on an empty page, where back() would be undefined.
  ASSERT_FALSE(history.Page().empty());
  // Purple shows that the Recolor still finds the green Draw after the steps were renumbered.
  EXPECT_EQ(history.Page().back().Color, kPurple);
}

// ------------------------------------------------------------- replaying

TEST_F(HistoryFixture, ReplayGivesThePlaneOfClearAndTheSameDraws) {
  // Every way a Draw can end, with and without axes, in several colours.
  TDrawSettings wide = Settings("x*x/8-2", kGreen);
  wide.XFrom = "-6";
  wide.XTo = "6";
  // 1000 segments make this Draw end at the point limit, the fourth kind expected below.
  TDrawSettings tooMany = Settings("x/2", kPurple, false);
  tooMany.Segments = "1000";
  TDrawSettings reversed = Settings("x", kBlue);
  reversed.XFrom = "4";
  reversed.XTo = "-4";
  const std::vector<TDrawSettings> draws = {
      Settings("sin(x)"),
      wide,
      Settings("sqrt(x)", kBlue),  // a message after good samples
      tooMany,
      Settings("1/x", kGreen, false),  // a fault after the left branch
      reversed,                        // a fault of the axes
      Settings("cos(x)", kPurple, false)};
  const TPlane expected = PlaneOf(draws);
  // Four of the seven Draws end early, two with an error and two with a fault. The counts are
  // fixed here so that the same numbers after the replay prove that no box was added.
  ASSERT_EQ(dialogs.errors.size(), 2u);
  ASSERT_EQ(dialogs.faults.size(), 2u);
  // Spoils every pixel first. Otherwise a replay that did nothing would pass, because the expected
  // plane would still be standing.
  Draw2D->FillPlane(0, 0, 0);

  // The result matches the number of Draws that do not end normally: sqrt(x), tooMany, 1/x and
  // reversed.
  EXPECT_EQ(Control_Panel->ReplayPage(), 4);
  EXPECT_EQ(Differing(expected), 0);
  EXPECT_EQ(dialogs.errors.size(), 2u) << "a replay shows no box";
  EXPECT_EQ(dialogs.faults.size(), 2u);
  std::vector<TDrawOutcome::TKind> kinds;
  for (const TPageEntry& entry : History().Page()) {
    // The entry holds only the index of its step; the outcome is looked up in the list.
    kinds.push_back(History().Steps()[entry.Step].Outcome.Kind);
  }
  using K = TDrawOutcome::TKind;
  EXPECT_EQ(kinds, (std::vector<K>{K::Normal, K::Normal, K::Message, K::PointLimit, K::Fault,
                                   K::Fault, K::Normal}));
  EXPECT_EQ(History().Steps()[PageStep(4)].Outcome.Text, "Invalid floating point operation.");
  EXPECT_EQ(Control_Panel->Page().LastOutcome.Kind, K::Normal)
      << "the last pressed Draw's outcome stays";
  EXPECT_EQ(RGBColor(Draw2D->CurveRed, Draw2D->CurveGreen, Draw2D->CurveBlue), kPurple)
      << "the panel's colour stays";
  EXPECT_EQ(Control_Panel->ExpressionBox->Text(), "cos(x)");
}

TEST_F(HistoryFixture, ReplayInAViewUsesItsRangesForEveryStep) {
  TDrawSettings a = Settings("sin(x)");
  TDrawSettings b = Settings("x*x", kGreen);
  // Differs from the 8 of the first Draw, so the view has to replace the ranges of each step and
  // not just those of one.
  b.YTo = "20";
  const std::vector<TDrawSettings> draws = {a, b};
  std::vector<TDrawSettings> inView = draws;
  for (TDrawSettings& s : inView) {
    s.XFrom = "-1";
    s.XTo = "3";
    s.YFrom = "-2";
    s.YTo = "2.5";
  }
  // The expected plane comes first, because the page to be replayed must be the last one drawn.
  // The second PlaneOf is called only for the history it leaves, with the steps' own ranges.
  const TPlane expected = PlaneOf(inView);
  PlaneOf(draws);
  Control_Panel->ReplayPage(TViewRanges{"-1", "3", "-2", "2.5"});
  EXPECT_EQ(Differing(expected), 0);
  EXPECT_EQ(History().Steps()[PageStep(1)].Settings.YTo, "20") << "the steps keep their own";
}

TEST_F(HistoryFixture, ASampleLimitEndsTheReplayedDrawThere) {
  // Without axes the ink is the curve alone, so the pixel counts below measure how much of it was
  // drawn.
  const TPlane full = PlaneOf({Settings("x/2", kBlue, false)});
  const int fullInk = InkCount();
  const std::size_t step = PageStep(0);
  // As a cancelled Draw would be recorded: its outcome stays as it was.
  TStep limited = History().Steps()[step];
  limited.SampleLimit = 300;
  // A text that no Draw would produce: if the replay wrote its own outcome into the step, it would
  // be lost.
  limited.Outcome = {TDrawOutcome::TKind::Message, "recorded"};
  std::vector<TStep> steps = {limited};
  // Replaces the whole list by the one step with position 1, so the Draw now has index 0 whatever
  // index it was copied from.
  History().Assign(steps, 1);

  // Stopping at the sample limit does not count in the result, even though the recorded outcome is
  // a Message.
  EXPECT_EQ(Control_Panel->ReplayPage(), 0);
  EXPECT_EQ(Control_Panel->PointCount, 300);
  EXPECT_EQ(History().Steps()[0].Outcome.Text, "recorded");
  EXPECT_TRUE(dialogs.errors.empty());
  const TPlane part = Plane();
  int ink = 0;
  for (std::size_t i = 0; i < part.size(); ++i) {
    // White pixels are skipped because the rest of the curve is missing here; what was drawn must
    // lie on the full curve.
    if (part[i] == 0xFFFFFFu) continue;
    ++ink;
    EXPECT_EQ(full[i], part[i]) << "pixel " << i << " is not on the whole curve";
  }
  // 300 of about 800 samples are 0.375 of a straight line, which lies between a third and a half.
  EXPECT_GT(ink, fullInk / 3);
  EXPECT_LT(ink, fullInk / 2);

  // A limit of 0 means no samples at all, not "no limit", so with the axes off the plane stays
  // white.
  steps[0].SampleLimit = 0;
  History().Assign(steps, 1);
  Control_Panel->ReplayPage();
  EXPECT_EQ(InkCount(), 0);
}

// --------------------------------------------------------- Undo and Redo

TEST_F(HistoryFixture, UndoAndRedoAcrossAClear) {
  const TDrawSettings a = Settings("sin(x)");
  const TDrawSettings b = Settings("cos(x)", kGreen, false);
  const TDrawSettings c = Settings("x/3", kPurple);
  // Each PlaneOf presses Clear and adds to the same history, so these three calls both record the
  // expected planes and build the pages that the moves walk through.
  const TPlane onlyA = PlaneOf({a});
  const TPlane firstPage = PlaneOf({a, b});
  const TPlane secondPage = PlaneOf({c});
  // The history now ends: Clear a Clear a b Clear c.
  const struct {
    void (*move)(TPage&);
    const TPlane* plane;  // nullptr: white
  } moves[] = {
      {UndoStep, nullptr},      // c taken back: the second page is empty
      {UndoStep, &firstPage},   // the Clear taken back
      {UndoStep, &onlyA},       //
      {RedoStep, &firstPage},   //
      {RedoStep, nullptr},      // the Clear again
      {RedoStep, &secondPage},  //
      {RedoStep, &secondPage},  // nothing to redo: nothing changes
  };
  // The position starts at 7 and goes 6, 5, 4, 5, 6, 7, 7. At 5 the page is a and b, at 4 only a.
  for (std::size_t i = 0; i < std::size(moves); ++i) {
    moves[i].move(Control_Panel->Page());
    EXPECT_EQ(Differing(moves[i].plane ? *moves[i].plane : WhitePlane()), 0) << "move " << i;
  }
  EXPECT_TRUE(dialogs.errors.empty());

  // A Draw after an Undo drops what could have been redone.
  UndoStep(Control_Panel->Page());
  // Two Undos lead from 7 to 5, before the last Clear, so the next Draw joins a and b on their
  // page.
  UndoStep(Control_Panel->Page());
  Draw(c);
  EXPECT_FALSE(History().CanRedo());
  EXPECT_EQ(Differing(PlaneOf({a, b, c})), 0);
}

TEST_F(HistoryFixture, UndoAllTheWayGivesTheWhitePlaneOfTheStart) {
  Draw(Settings("sin(x)"));
  Control_Panel->ClearButton->click();
  Draw(Settings("cos(x)", kGreen));
  while (History().CanUndo()) UndoStep(Control_Panel->Page());
  EXPECT_EQ(InkCount(), 0);
  // The position is unsigned, so an Undo at 0 must leave it alone rather than count below zero.
  UndoStep(Control_Panel->Page());  // nothing left: nothing happens
  EXPECT_EQ(History().Position(), 0u);
}

// The actions: greyed when impossible, in the plot window's menu, and the
// keys with either window active, except in a text box.
class HistoryKeys : public HistoryFixture {
 protected:
  static QAction* Action(const char* text) {
    for (QAction* action : Draw2D->actions()) {
      // The text must match exactly, mnemonic ampersand included. Without a match the result is
      // nullptr, so callers check it before use.
      if (action->text() == QLatin1String(text)) return action;
    }
    return nullptr;
  }
  static void Activate(QWidget* window) {
    window->activateWindow();
    // The keys are meant for the active window, so the tests wait for it. ASSERT needs a void
    // function and on failure leaves only this one, not the calling test.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
};

TEST_F(HistoryKeys, UndoAndRedoAreGreyedWhenThereIsNothingToDo) {
  QAction* undo = Action("Undo");
  QAction* redo = Action("Redo");
  ASSERT_NE(undo, nullptr);
  ASSERT_NE(redo, nullptr);
  // Compares pointers: both windows hold one QAction, so greying it changes both at once.
  EXPECT_TRUE(Control_Panel->actions().contains(undo)) << "the panel has the same action";
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());
  Draw(Settings("sin(x)"));
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());
  // Goes through the action itself, which shows that it is connected and that its state is brought
  // up to date after the step.
  undo->trigger();
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_TRUE(redo->isEnabled());
  EXPECT_EQ(InkCount(), 0);
}

TEST_F(HistoryKeys, CtrlZInATextBoxUndoesTheTypingNotTheDraw) {
  Draw(Settings("sin(x)", kBlue, false));
  const TPlane drawn = Plane();
  Activate(Control_Panel);
  TEdit* edit = Control_Panel->XFromEdit;
  edit->setFocus();
  // With everything selected, the typing replaces the -4 that Draw put there, and the box's undo
  // has that text to return to.
  edit->selectAll();
  QTest::keyClicks(edit, "-6");
  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(edit->Text(), "-4") << "the text box's own undo";
  EXPECT_EQ(History().Position(), 1u);
  EXPECT_EQ(Differing(drawn), 0);

  // With a button focused, the same key takes back the Draw.
  Control_Panel->DrawButton->setFocus();
  QTest::keyClick(Control_Panel->DrawButton, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(History().Position(), 0u);
  EXPECT_EQ(InkCount(), 0);

  // Redo from the plot window, with both of its keys.
  Activate(Draw2D);
  QTest::keyClick(Draw2D, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Differing(drawn), 0);
  // Takes the Draw back again without a key, so that the second redo key has something to bring
  // back.
  UndoStep(Control_Panel->Page());
  QTest::keyClick(Draw2D, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Differing(drawn), 0);
}

// With a Draw to redo, none of the redo keys in a text box brings it back:
// they redo the typing, as Ctrl+Z undoes it.
TEST_F(HistoryKeys, EveryUndoKeyInATextBoxBelongsToTheBox) {
  Draw(Settings("sin(x)", kBlue, false));
  // Leaves one Draw waiting to be redone. A redo key that slipped past the box would move the
  // position to 1 and put ink on the plane.
  UndoStep(Control_Panel->Page());
  ASSERT_EQ(History().Position(), 0u);
  Activate(Control_Panel);
  const struct {
    const char* name;
    // The box gets the focus and the keys, and the edit holds the text. They are one widget except
    // for the expression, whose line edit sits inside its box.
    QWidget* box;
    QLineEdit* edit;
  } boxes[] = {
      {"x from", Control_Panel->XFromEdit, Control_Panel->XFromEdit},
      {"segments", Control_Panel->SegmentsEdit, Control_Panel->SegmentsEdit},
      {"expression", Control_Panel->ExpressionBox, Control_Panel->ExpressionBox->lineEdit()},
  };
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } redoKeys[] = {
      {"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier},
      {"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
  };
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.name);
    b.box->setFocus();
    ASSERT_TRUE(b.box->hasFocus());
    const QString before = b.edit->text();
    b.edit->selectAll();
    QTest::keyClicks(b.box, "77");
    // Each pass starts with 77 in the box, undoes it to the former text and redoes it, so the next
    // key starts from the same state.
    for (const auto& r : redoKeys) {
      SCOPED_TRACE(r.name);
      QTest::keyClick(b.box, Qt::Key_Z, Qt::ControlModifier);
      EXPECT_EQ(b.edit->text(), before) << "the typing undone";
      QTest::keyClick(b.box, r.key, r.modifiers);
      EXPECT_EQ(b.edit->text(), QStringLiteral("77")) << "and redone";
      EXPECT_EQ(History().Position(), 0u) << "the Draw stays undone";
      EXPECT_EQ(InkCount(), 0);
    }
  }
}

// ------------------------------------------------------ the curve list

TEST_F(HistoryFixture, ListChangesGiveThePlaneOfTheRemainingDraws) {
  const TDrawSettings a = Settings("sin(x)");
  const TDrawSettings b = Settings("x*x/4-3", kGreen);
  const TDrawSettings c = Settings("cos(2*x)", kPurple, false);
  // A recoloured curve keeps its place in the drawing order: bRed stands between a and c, so
  // crossings must come out as if it had been drawn there.
  TDrawSettings bRed = b;
  bRed.Color = RGBColor(220, 0, 0);
  const struct {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture and have to name the colour
    // again.
    void (*change)(std::size_t step);
    std::vector<TDrawSettings> remaining;
  } cases[] = {
      {"hide", [](std::size_t s) { SetCurveShown(Control_Panel->Page(), s, false); }, {a, c}},
      {"delete", [](std::size_t s) { DeleteCurve(Control_Panel->Page(), s); }, {a, c}},
      {"recolour",
       [](std::size_t s) { RecolorCurve(Control_Panel->Page(), s, RGBColor(220, 0, 0)); },
       {a, bRed, c}},
      {"hide, then show",
       [](std::size_t s) {
         SetCurveShown(Control_Panel->Page(), s, false);
         SetCurveShown(Control_Panel->Page(), s, true);
       },
       {a, b, c}},
  };
  for (const auto& c0 : cases) {
    const TPlane expected = PlaneOf(c0.remaining);
    // Drawn after the expected plane so that a, b and c form the current page when the change is
    // made.
    const TPlane all = PlaneOf({a, b, c});
    // Finds b's index in the list anew for each case, as the list keeps growing. In the first case
    // the steps are Clear a c Clear a b c, so b is step 5.
    c0.change(PageStep(1));
    EXPECT_EQ(Differing(expected), 0) << c0.name;
    // Undone, the plane has the three curves again.
    UndoStep(Control_Panel->Page());
    // Hide and show are two steps; after a single Undo the curve would still be hidden.
    if (std::string(c0.name) == "hide, then show") UndoStep(Control_Panel->Page());
    EXPECT_EQ(Differing(all), 0) << c0.name << ", undone";
  }
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(HistoryFixture, UsePutsTheDrawBackIntoThePanelAndUndoTakesItOut) {
  TDrawSettings first = Settings("x*x/4-3", kGreen, false);
  // This range, the segments and the missing axes differ from the second Draw, so Use has to bring
  // back those settings too and not just the expression.
  first.XFrom = "-3";
  first.Segments = "50";
  Draw(first);
  RecolorCurve(Control_Panel->Page(), PageStep(0), kPurple);
  const TDrawSettings second = Settings("sin(x)");
  Draw(second);
  const TPlane drawn = Plane();
  // Text that belongs to no recorded Draw. Undoing the Use must bring it back, so it cannot be
  // taken from the Draws in the list.
  Control_Panel->YToEdit->SetText("12 typed, not drawn");
  const TDrawSettings before = Control_Panel->CurrentSettings();

  UseCurve(Control_Panel->Page(), PageStep(0));
  TDrawSettings used = first;
  used.Color = kPurple;  // the colour the list shows for it
  EXPECT_EQ(Control_Panel->CurrentSettings(), used);
  EXPECT_TRUE(SwatchIs(kPurple));
  EXPECT_EQ(Differing(drawn), 0) << "Use draws nothing";

  // Undo of a Use restores the panel as it stood just before, typed text and colour included, and
  // Redo puts the Draw's settings in again.
  UndoStep(Control_Panel->Page());
  EXPECT_EQ(Control_Panel->CurrentSettings(), before);
  EXPECT_TRUE(SwatchIs(before.Color));
  RedoStep(Control_Panel->Page());
  EXPECT_EQ(Control_Panel->CurrentSettings(), used);
  EXPECT_EQ(Differing(drawn), 0);
}

TEST_F(HistoryFixture, ChangesOfADrawOffThePageAreIgnored) {
  Draw(Settings("sin(x)"));
  // Taken before the Clear, while the Draw is still on the page; afterwards the index names a step
  // of the earlier page.
  const std::size_t old = PageStep(0);
  Control_Panel->ClearButton->click();
  const std::size_t steps = History().Steps().size();
  DeleteCurve(Control_Panel->Page(), old);
  SetCurveShown(Control_Panel->Page(), old, false);
  // An index far beyond the list must be turned away as well, not used to look up a step.
  UseCurve(Control_Panel->Page(), 12345);
  // The ignored changes add no step either, so a later Undo would not meet one that did nothing.
  EXPECT_EQ(History().Steps().size(), steps);
  EXPECT_EQ(InkCount(), 0);
}

}  // namespace
