// The page's operations without any window: each changes the history, the
// parameters or the texts as it says, asks its observers for what it needs
// (a replay, the texts shown again, nothing), leaves a plane that Clear and
// the Draws of the page give anew, and is taken back by Undo and brought
// back by Redo exactly.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Session.h"

namespace {

const TColor kBlue = RGBColor(0, 0, 200);
const TColor kGreen = RGBColor(0, 140, 0);
const TColor kRed = RGBColor(255, 0, 0);

// The page's own state in one text: its history and position, texts and
// parameters as a session writes them.
QByteArray StateOf(const TPage& page) { return SessionJson(CurrentSession(page)); }

// The same without the steps that Redo would bring back.
QByteArray InEffect(const TPage& page) {
  TSession session = CurrentSession(page);
  session.Steps.resize(session.Position);
  return SessionJson(session);
}

struct TOperationCase {
  const char* Name;
  /// On a page of two Draws, a = sin(x)+k (blue) and b = cos(x) (green):
  /// the operation, given the Draws' steps.
  std::function<void(TPage&, std::size_t a, std::size_t b)> Operation;
  bool Step;    ///< records a step of the history
  bool Replay;  ///< asks for a replay
  bool Texts;   ///< asks for the texts to be shown again
  TCurveKind TextsKind = TCurveKind::Function;
  /// The Draws a fresh page needs for the same plane, and its parameters.
  std::vector<TDrawSettings> Plane;
  TParameterTexts Parameters{};
};

TDrawSettings A(TColor color = kBlue) { return Curve("sin(x)+k", color); }
TDrawSettings B() { return Curve("cos(x)", kGreen); }

TDrawSettings Parametric() {
  TDrawSettings settings = Curve("3*cos(t)", kRed);
  settings.Kind = TCurveKind::Parametric;
  settings.YOfT = "6*sin(2*t)";
  settings.TFrom = "0";
  settings.TTo = "6";
  settings.Segments = "300";
  return settings;
}

void PrintTo(const TOperationCase& operation, std::ostream* out) { *out << operation.Name; }

class PageOperations : public testing::TestWithParam<TOperationCase> {};

TEST_P(PageOperations, ChangeThePageAskForWhatTheyNeedAndUndoExactly) {
  const TOperationCase& c = GetParam();
  TShownPage shown;
  TPage& page = shown.page;
  shown.Draw(A());
  shown.Draw(B());
  const std::size_t a = page.History().Page().at(0).Step;
  const std::size_t b = page.History().Page().at(1).Step;
  const QByteArray before = InEffect(page);
  const TPixels planeBefore = shown.Pixels();
  const std::size_t steps = page.History().Steps().size();
  shown.changes.clear();

  c.Operation(page, a, b);
  ASSERT_EQ(shown.changes.size(), 1u) << "one change, told once";
  EXPECT_EQ(shown.changes[0].Replay, c.Replay);
  EXPECT_EQ(shown.changes[0].Texts, c.Texts);
  if (c.Texts) {
    EXPECT_EQ(shown.changes[0].TextsKind, c.TextsKind);
  }
  EXPECT_EQ(page.History().Steps().size(), steps + (c.Step ? 1 : 0));
  EXPECT_EQ(page.Parameters, c.Parameters);
  EXPECT_EQ(shown.Pixels(), PlaneOf(c.Plane, c.Parameters)) << "the page's own plane";
  const QByteArray after = InEffect(page);
  const TPixels planeAfter = shown.Pixels();

  UndoStep(page);
  EXPECT_EQ(InEffect(page), before);
  EXPECT_EQ(shown.Pixels(), planeBefore);
  RedoStep(page);
  EXPECT_EQ(InEffect(page), after);
  EXPECT_EQ(shown.Pixels(), planeAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, PageOperations,
    testing::Values(
        TOperationCase{
            "Hide",
            [](TPage& page, std::size_t, std::size_t b) { SetCurveShown(page, b, false); },
            true,
            true,
            false,
            TCurveKind::Function,
            {A()}},
        TOperationCase{"Delete",
                       [](TPage& page, std::size_t a, std::size_t) { DeleteCurve(page, a); },
                       true,
                       true,
                       false,
                       TCurveKind::Function,
                       {B()}},
        TOperationCase{"Recolour",
                       [](TPage& page, std::size_t a, std::size_t) { RecolorCurve(page, a, kRed); },
                       true,
                       true,
                       false,
                       TCurveKind::Function,
                       {A(kRed), B()}},
        TOperationCase{"SetAParameter",
                       [](TPage& page, std::size_t, std::size_t) { SetParameter(page, 'k', "2"); },
                       true,
                       true,
                       false,
                       TCurveKind::Function,
                       {A(), B()},
                       {"2"}},
        TOperationCase{"Use",
                       [](TPage& page, std::size_t, std::size_t b) { UseCurve(page, b); },
                       true,
                       false,
                       true,
                       TCurveKind::Function,
                       {A(), B()}}),
    [](const testing::TestParamInfo<TOperationCase>& operation) {
      return std::string(operation.param.Name);
    });

// A Clear is recorded but draws nothing itself: its plane is the caller's
// to whiten. Its page is empty, Undo brings the page before it back and
// Redo the empty one.
TEST(PageClear, StartsAnEmptyPageThatUndoTakesBack) {
  TShownPage shown;
  shown.Draw(A());
  shown.changes.clear();
  ClearPage(shown.page);
  ASSERT_EQ(shown.changes.size(), 1u);
  EXPECT_FALSE(shown.changes[0].Replay);
  EXPECT_TRUE(shown.page.History().Page().empty());
  UndoStep(shown.page);
  EXPECT_EQ(shown.Pixels(), PlaneOf({A()}));
  RedoStep(shown.page);
  EXPECT_EQ(shown.Pixels(), PlaneOf({}));
}

// Changes that name no Draw of the page, a value that is no number and a
// value already in force change nothing and tell no one.
TEST(PageOperationsRefused, ChangeNothingAndTellNoOne) {
  TShownPage shown;
  TPage& page = shown.page;
  shown.Draw(A());
  const std::size_t a = page.History().Page().at(0).Step;
  ClearPage(page);
  shown.changes.clear();
  const QByteArray before = StateOf(page);
  const std::vector<std::pair<const char*, std::function<void()>>> refused = {
      {"hide a Draw of the page before", [&] { SetCurveShown(page, a, false); }},
      {"delete it", [&] { DeleteCurve(page, a); }},
      {"recolour it", [&] { RecolorCurve(page, a, kRed); }},
      {"use it", [&] { UseCurve(page, a); }},
      {"a value that is no number", [&] { EXPECT_FALSE(SetParameter(page, 'k', "two")); }},
      {"a letter that is no parameter", [&] { EXPECT_FALSE(SetParameter(page, 'x', "1")); }},
      {"the value in force", [&] { EXPECT_TRUE(SetParameter(page, 'k', "")); }},
  };
  for (const auto& [what, operation] : refused) {
    SCOPED_TRACE(what);
    operation();
    EXPECT_EQ(StateOf(page), before);
    EXPECT_TRUE(shown.changes.empty());
  }
}

// A Use of a parametric Draw fills its window's texts and the panel's
// ranges, axes and colour, and leaves the panel's expression alone; Undo
// gives all of them back.
TEST(PageUse, OfAParametricDrawFillsItsKindsTexts) {
  TShownPage shown;
  TPage& page = shown.page;
  page.Panel.Expression = "x*x";
  shown.Draw(Parametric());
  page.Panel.XFrom = "-1";
  page.CurveTexts(TCurveKind::Parametric).Expression = "t";
  const TDrawSettings typed = page.CurrentSettings(TCurveKind::Parametric);
  UseCurve(page, page.History().Page().at(0).Step);
  EXPECT_EQ(shown.changes.back().TextsKind, TCurveKind::Parametric);
  EXPECT_EQ(page.CurrentSettings(TCurveKind::Parametric), Parametric());
  EXPECT_EQ(page.Panel.Expression, "x*x");
  UndoStep(page);
  EXPECT_EQ(page.CurrentSettings(TCurveKind::Parametric), typed);
  EXPECT_EQ(page.Panel.Expression, "x*x");
}

// Several values at once are several steps and one replay; live values
// replay without a step and end with the page's own.
TEST(PageParameters, SeveralValuesReplayOnceAndLiveOnesLeaveNoStep) {
  TShownPage shown;
  TPage& page = shown.page;
  shown.Draw(A());
  shown.changes.clear();
  ASSERT_TRUE(SetParameterValues(page, {{'k', "1"}, {'z', "-2"}, {'k', "3"}}));
  EXPECT_EQ(page.Parameters[0], "3");
  EXPECT_EQ(page.Parameters[6], "-2");
  EXPECT_EQ(shown.changes.size(), 1u);
  EXPECT_EQ(page.History().Steps().size(), 4u) << "the Draw and three Sets";
  EXPECT_EQ(shown.Pixels(), PlaneOf({A()}, {"3", "", "", "", "", "", "-2"}));

  ShowLiveParameters(page, {"0.5"});
  EXPECT_EQ(shown.Pixels(), PlaneOf({A()}, {"0.5"}));
  EXPECT_EQ(page.History().Steps().size(), 4u);
  EndLiveParameters(page);
  EXPECT_FALSE(page.LiveParameters);
  EXPECT_EQ(shown.Pixels(), PlaneOf({A()}, {"3", "", "", "", "", "", "-2"}));
}

// The view in force replaces every Draw's ranges in a replay until a Draw
// at ranges of its own ends it.
TEST(PageView, ReplaysEveryDrawAtItsRangesUntilADrawOfOtherRanges) {
  TShownPage shown;
  TPage& page = shown.page;
  shown.Draw(A());
  shown.Draw(B());
  page.View = TViewRanges{"-2", "2", "-4", "4"};
  ShowLiveParameters(page, page.Parameters);
  TDrawSettings a = A(), b = B();
  for (TDrawSettings* settings : {&a, &b}) {
    settings->XFrom = "-2";
    settings->XTo = "2";
    settings->YFrom = "-4";
    settings->YTo = "4";
  }
  EXPECT_EQ(shown.Pixels(), PlaneOf({a, b}));
  shown.Draw(a);
  EXPECT_TRUE(page.View) << "a Draw at the view's ranges keeps it";
  shown.Draw(Curve("x"));
  EXPECT_FALSE(page.View);
}

// Observers are told in the order they began, until they forget.
TEST(PageObservers, AreToldInOrderUntilTheyForget) {
  TPage page;
  std::string told;
  const std::size_t first = page.Observe([&told](const TPageChange&) { told += '1'; });
  page.Observe([&told](const TPageChange&) { told += '2'; });
  ClearPage(page);
  page.Forget(first);
  ClearPage(page);
  EXPECT_EQ(told, "122");
}

}  // namespace
