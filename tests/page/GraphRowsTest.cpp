// The rows of a workspace read by their form: what each form becomes in the
// picture's scene, messages with the characters they are about, constants
// and their sliders, letters no row defines, the view's boxes, and the
// values of tangents and areas against independent computations.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GraphAxes.h"
#include "GraphRows.h"
#include "Sampler.h"

namespace {

// Turns row texts into a workspace state, has ReadGraph read it, and checks the meaning that comes
// back: each row's form, message and values, and the scene the picture is drawn from. Tests start
// with Rows, then set sliders, domains, view, areas or tangents on the state before reading, since
// the meaning is computed from the state as passed. CurveValue, AreaValue and MissingConstants
// then work on that meaning. The state names rows by ids from 1, the scene by indexes from 0.
TGraphState Rows(const std::vector<std::string>& texts) {
  TGraphState state;
  for (const std::string& text : texts) {
    TGraphRowEntry row;
    // The size is read before the row is added, so the first text gets id 1. The tangents and
    // areas below refer to rows by these ids.
    row.Id = static_cast<std::uint32_t>(state.Rows.size() + 1);
    row.Text = text;
    state.Rows.push_back(row);
  }
  return state;
}

struct TFormCase {
  // Further rows only supply what the first one needs, as "f(x) = x^3" does for "f'(x)".
  std::vector<std::string> rows;  // the row looked at is the first
  TGraphRowForm form;
  TGraphRow::TKind kind;
  // Compared only when the kind is Curve; rows of another kind carry Function here as a filler.
  TCurveKind curve;
  bool visible;
};

// An equation solved for y, or a bare expression in x, is a Function, while "x = 3" and
// inequalities are Relations. A constant and a blank row have nothing to draw: they expect the
// kind Points and not visible.
const TFormCase kForms[] = {
    {{"y = sin x"}, TGraphRowForm::Function, TGraphRow::TKind::Curve, TCurveKind::Function, true},
    {{"x^2 - 1"}, TGraphRowForm::Function, TGraphRow::TKind::Curve, TCurveKind::Function, true},
    {{"f(x) = x^2"},
     TGraphRowForm::Definition,
     TGraphRow::TKind::Curve,
     TCurveKind::Function,
     true},
    {{"f'(x)", "f(x) = x^3"},
     TGraphRowForm::Function,
     TGraphRow::TKind::Curve,
     TCurveKind::Function,
     true},
    {{"g(t) = f(t - 2) + a", "f(x) = x^2", "a = 1"},
     TGraphRowForm::Definition,
     TGraphRow::TKind::Curve,
     TCurveKind::Function,
     true},
    {{"a = 2"}, TGraphRowForm::Constant, TGraphRow::TKind::Points, TCurveKind::Function, false},
    {{"(cos t, sin t)"},
     TGraphRowForm::Parametric,
     TGraphRow::TKind::Curve,
     TCurveKind::Parametric,
     true},
    {{"r = 1 + cos θ"}, TGraphRowForm::Polar, TGraphRow::TKind::Curve, TCurveKind::Polar, true},
    {{"(1, 2), (3, -4)"},
     TGraphRowForm::Points,
     TGraphRow::TKind::Points,
     TCurveKind::Function,
     true},
    {{"P = (1, 2)"}, TGraphRowForm::Points, TGraphRow::TKind::Points, TCurveKind::Function, true},
    {{"x^2 + y^2 = 4"},
     TGraphRowForm::Relation,
     TGraphRow::TKind::Relation,
     TCurveKind::Function,
     true},
    {{"y > sin x"},
     TGraphRowForm::Relation,
     TGraphRow::TKind::Relation,
     TCurveKind::Function,
     true},
    {{"x = 3"}, TGraphRowForm::Relation, TGraphRow::TKind::Relation, TCurveKind::Function, true},
    {{"1 < x^2 + y^2 <= 4"},
     TGraphRowForm::Relation,
     TGraphRow::TKind::Relation,
     TCurveKind::Function,
     true},
    {{"   "}, TGraphRowForm::Empty, TGraphRow::TKind::Points, TCurveKind::Function, false},
};

TEST(GraphRows, EachFormBecomesItsKindOfRow) {
  for (const TFormCase& c : kForms) {
    const TGraphMeaning meaning = ReadGraph(Rows(c.rows));
    const TGraphRowMeaning& row = meaning.Rows[0];
    EXPECT_EQ(row.Form, c.form) << c.rows[0];
    // This holds for the blank row too: an empty row is not an error.
    EXPECT_EQ(row.Message, "") << c.rows[0];
    EXPECT_EQ(row.Scene.Kind, c.kind) << c.rows[0];
    EXPECT_EQ(row.Scene.Visible, c.visible) << c.rows[0];
    if (c.kind == TGraphRow::TKind::Curve) {
      EXPECT_EQ(row.Scene.Curve.Kind, c.curve) << c.rows[0];
      EXPECT_TRUE(row.Scene.Programs) << c.rows[0];
      EXPECT_TRUE(row.Scene.Curve.WhereDefined) << c.rows[0];
    }
    if (c.kind == TGraphRow::TKind::Relation) {
      EXPECT_TRUE(row.Scene.Relation) << c.rows[0];
    }
  }
}

TEST(GraphRows, PointsAreTheirCoordinatesWithTheirNamesAsLabels) {
  TGraphState state = Rows({"(1, 2), (3, -4/2)", "P = (pi, 1)", "(1, x)"});
  state.Rows[0].Labels = true;
  state.Rows[1].Labels = true;
  const TGraphMeaning meaning = ReadGraph(state);
  // An unnamed point is labelled with its computed coordinates, so "-4/2" shows as -2, while "P =
  // (pi, 1)" is labelled with its name alone.
  const std::vector<TGraphPoint> expected = {{1, 2, "(1, 2)"}, {3, -2, "(3, -2)"}};
  EXPECT_EQ(meaning.Rows[0].Scene.Points, expected);
  ASSERT_EQ(meaning.Rows[1].Scene.Points.size(), 1u);
  EXPECT_EQ(meaning.Rows[1].Scene.Points[0], (TGraphPoint{M_PI, 1, "P"}));
  // A coordinate that reads x is no number: the part is marked.
  EXPECT_NE(meaning.Rows[2].Message, "");
  // Places count characters from 1 and include the last one: in "(1, x)" the x is the fifth
  // character, so First and Last are both 5.
  EXPECT_EQ(meaning.Rows[2].First, 5);
  EXPECT_EQ(meaning.Rows[2].Last, 5);
}

// A broken row and the characters its message must mark, counted from 1 with the last included. In
// "r = 1 + θ +" the final plus is number 11 only if θ counts as one character and not as its two
// UTF-8 bytes.
struct TMessageCase {
  const char* text;
  int first, last;  // 0, 0: the whole text
};

// A message is about the characters as typed, also after a prefix the row
// takes apart ("r =", the brackets of a pair) and after non-ASCII letters.
const TMessageCase kMessages[] = {
    {"y = 2x +", 8, 8},   {"y = sinx", 5, 8},     {"r = 1 + θ +", 11, 11}, {"(cos t, sin )", 9, 11},
    {"f(x) = 1,5", 0, 0}, {"x^2 + y^2 = ", 0, 0}, {"y = (x", 5, 5},        {"(cos t, x)", 9, 9},
};

TEST(GraphRows, ARowThatDoesNotReadSaysWhereAndDrawsNothingWhileTheOthersDraw) {
  for (const TMessageCase& c : kMessages) {
    // The second row is sound and must still get its programs, so one unreadable row does not stop
    // the rest.
    const TGraphMeaning meaning = ReadGraph(Rows({c.text, "y = x"}));
    const TGraphRowMeaning& row = meaning.Rows[0];
    EXPECT_NE(row.Message, "") << c.text;
    // A case of 0, 0 checks only that there is a message; First and Last are compared for the
    // others.
    if (c.first > 0) {
      EXPECT_EQ(row.First, c.first) << c.text << ": " << row.Message;
      EXPECT_EQ(row.Last, c.last) << c.text << ": " << row.Message;
    }
    EXPECT_EQ(row.Scene.Message, row.Message) << c.text;
    // With neither programs nor a relation, the row leaves the picture nothing to draw.
    EXPECT_FALSE(row.Scene.Programs) << c.text;
    EXPECT_FALSE(row.Scene.Relation) << c.text;
    EXPECT_EQ(meaning.Rows[1].Message, "") << c.text;
    EXPECT_TRUE(meaning.Rows[1].Scene.Programs) << c.text;
  }
}

TEST(GraphRows, ConstantsHaveValuesAndAPlainNumberASlider) {
  // A slider goes with a number typed as such, a sign included, so "2.5" and "-3" have one. "2pi"
  // has a value but is an expression, and gets none.
  TGraphState state = Rows({"a = 2.5", "b = 2pi", "c = -3", "y = a x + b"});
  state.Rows[0].SliderFrom = "0";
  // Slider bounds are texts read as constant expressions, so 2pi is allowed here. The refused step
  // sets SliderMessage but leaves both bounds usable.
  state.Rows[0].SliderTo = "2pi";
  state.Rows[0].SliderStep = "0";
  const TGraphMeaning meaning = ReadGraph(state);
  EXPECT_EQ(meaning.Rows[0].Value, 2.5);
  EXPECT_TRUE(meaning.Rows[0].Slider);
  EXPECT_EQ(meaning.Rows[0].SliderFrom, 0);
  EXPECT_DOUBLE_EQ(*meaning.Rows[0].SliderTo, 2 * M_PI);
  EXPECT_FALSE(meaning.Rows[0].SliderStep);  // a step of 0 is none
  EXPECT_NE(meaning.Rows[0].SliderMessage, "");
  EXPECT_DOUBLE_EQ(*meaning.Rows[1].Value, 2 * M_PI);
  EXPECT_FALSE(meaning.Rows[1].Slider);
  EXPECT_TRUE(meaning.Rows[2].Slider);
  EXPECT_TRUE(meaning.Rows[3].Undefined.empty());
  EXPECT_TRUE(MissingConstants(meaning).empty());
}

TEST(GraphRows, ALetterNoRowDefinesIsOneAndIsNamed) {
  const TGraphMeaning meaning = ReadGraph(Rows({"y = a x + b", "y = sin(k x)", "b = 3"}));
  EXPECT_EQ(meaning.Rows[0].Message, "");
  // An undefined letter is no error: the row keeps an empty message and still draws.
  // MissingConstants gathers such letters over all rows, here a from the first and k from the
  // second, while b is defined by the third.
  EXPECT_EQ(meaning.Rows[0].Undefined, std::vector<char>{'a'});
  EXPECT_EQ(MissingConstants(meaning), (std::vector<char>{'a', 'k'}));
  // y = 1 x + 3 at x = 2.
  std::string message;
  double x = 2, zero = 0;
  // The variables go by position and x is the sixth. If x were read from another slot it would be
  // 0, and the result 1·0 + 3 = 3 instead of 5.
  const TVariables variables{&zero, &zero, &zero, &zero, &zero, &x, &zero, &zero};
  std::string error;
  EXPECT_EQ(EvaluatePostfix(*meaning.Rows[0].Program, error, variables), 5);
}

TEST(GraphRows, SlidersWriteTheirValueAfterTheEqualsAsTyped) {
  // All up to the equals sign and the spaces after it stay as typed; only the number is replaced.
  // With a step of 0.1 the stray digits of 2.30000000001 are dropped, and without a step 3.14159
  // is written in full.
  EXPECT_EQ(SliderText("a = 2", 2.30000000001, 0.1), "a = 2.3");
  EXPECT_EQ(SliderText("A=2", -0.5, 0.25), "A=-0.5");
  EXPECT_EQ(SliderText("k  =  1", 3.14159, std::nullopt), "k  =  3.14159");
}

struct TValueCase {
  const char* text;
  double value;  // NaN: refused
};

// "x" is refused as a variable, "a" because no constant rows are passed with it, and "1/0" because
// it has no finite value.
const TValueCase kValues[] = {
    {"2pi", 2 * M_PI}, {"-pi/2", -M_PI / 2}, {"1e3", 1000}, {"sqrt 2", std::sqrt(2.0)},
    {"x", NAN},        {"a", NAN},           {"1/0", NAN},  {"", NAN},
};

TEST(GraphRows, TheBoxesTakeConstantExpressions) {
  for (const TValueCase& c : kValues) {
    std::string message;
    const auto value = ConstantValue(c.text, {}, false, message);
    // NaN is unequal even to itself, so a refused case has to be recognised with isnan and not by
    // comparison.
    if (std::isnan(c.value)) {
      EXPECT_FALSE(value) << c.text;
      EXPECT_NE(message, "") << c.text;
    } else {
      // An ASSERT, because the next line dereferences the value.
      ASSERT_TRUE(value) << c.text << ": " << message;
      EXPECT_DOUBLE_EQ(*value, c.value) << c.text;
    }
  }
  // The rows' constants may be used; degrees change the angles.
  std::string message;
  // The second argument holds constant rows as typed, so 2a with a = 4 is 8. The third switches to
  // degrees, which makes sin 90 equal to 1 below.
  EXPECT_EQ(ConstantValue("2a", {"a = 4"}, false, message), 8);
  EXPECT_DOUBLE_EQ(*ConstantValue("sin 90", {}, true, message), 1);
}

TEST(GraphRows, TheViewComesFromTheBoxesOrStaysWhereItWas) {
  TGraphState state = Rows({"y = x"});
  // The texts stand in the order x from, x to, y from, y to.
  state.View = {"-2pi", "2pi", "-1.5", "1.5"};
  TGraphMeaning meaning = ReadGraph(state);
  EXPECT_EQ(meaning.ViewMessage, "");
  EXPECT_DOUBLE_EQ(meaning.Scene.View.XMin, -2 * M_PI);
  EXPECT_EQ(meaning.Scene.View.YMax, 1.5);
  const TGraphView last{-1, 1, -1, 1};
  // Three ways to fail: a range that runs backwards, a bound that reads x, and a range of no
  // height.
  for (const TGraphViewTexts& bad :
       {TGraphViewTexts{"3", "2", "-1", "1"}, TGraphViewTexts{"-1", "1", "-1", "2x"},
        TGraphViewTexts{"-1", "1", "1", "1"}}) {
    state.View = bad;
    // The second argument is the view to fall back on. It is kept as a whole, even when only one
    // of the four texts is wrong.
    meaning = ReadGraph(state, last);
    EXPECT_NE(meaning.ViewMessage, "");
    EXPECT_EQ(meaning.Scene.View, last);
  }
}

TEST(GraphRows, ALogarithmicAxisTakesOnlyARangeAboveZeroAndNamesItself) {
  TGraphState state = Rows({"y = 10^x"});
  state.Settings.YScale = TAxisScale::Logarithmic;
  state.View = {"-1", "2", "0.1", "1e3"};
  TGraphMeaning meaning = ReadGraph(state);
  EXPECT_EQ(meaning.ViewMessage, "");
  EXPECT_EQ(meaning.Scene.Options.YScale, TAxisScale::Logarithmic);
  EXPECT_EQ(meaning.Scene.Options.XScale, TAxisScale::Linear);
  EXPECT_EQ(meaning.Scene.View.YMin, 0.1);
  // The same range on the other axis, and one reaching 0, are refused in
  // the picture's words, and the picture keeps the view it had.
  const TGraphView last{1, 10, 1, 10};
  // The y axis stays logarithmic throughout. The first two views fail on y, starting at 0 and at
  // -5; the third has a good y range but an x range from -1 on an axis now logarithmic too.
  for (const auto& [view, x] : {std::pair{TGraphViewTexts{"-1", "2", "0", "1e3"}, false},
                                std::pair{TGraphViewTexts{"-1", "2", "-5", "1e3"}, false},
                                std::pair{TGraphViewTexts{"-1", "2", "1", "10"}, true}}) {
    state.View = view;
    state.Settings.XScale = x ? TAxisScale::Logarithmic : TAxisScale::Linear;
    meaning = ReadGraph(state, last);
    // The expected words come from one fixed view, so the refusal depends on the axis and not on
    // the bound typed: -5 gives the same text as 0. In the third case the fixed view fits neither
    // axis, so equal texts also need x to be reported before y.
    EXPECT_EQ(meaning.ViewMessage,
              AxesRefusal(TGraphView{-1, 2, 0, 1}, state.Settings.XScale, state.Settings.YScale))
        << view.YFrom;
    EXPECT_NE(meaning.ViewMessage.find(x ? "x axis" : "y axis"), std::string::npos);
    EXPECT_EQ(meaning.Scene.View, last);
  }
}

TEST(GraphRows, ADomainAndATRangeAreReadAsConstants) {
  TGraphState state = Rows({"y = sqrt x", "(cos t, sin t)", "(t, t)"});
  state.Rows[0].DomainFrom = "1";
  state.Rows[0].DomainTo = "pi";
  state.Rows[1].TTo = "pi";
  state.Rows[2].TTo = "2x";
  const TGraphMeaning meaning = ReadGraph(state);
  EXPECT_EQ(meaning.Rows[0].Scene.DomainFrom, 1);
  EXPECT_EQ(meaning.Rows[0].Scene.DomainTo, M_PI);
  EXPECT_EQ(meaning.Rows[1].Scene.Curve.TFrom, "0");
  // The bound is evaluated and written back as text, with enough digits to read as the same double
  // as M_PI. "2x" is no constant, so the third row gets a message instead.
  EXPECT_EQ(meaning.Rows[1].Scene.Curve.TTo, "3.141592653589793");
  EXPECT_NE(meaning.Rows[2].Message, "");
}

TEST(GraphRows, ACurvesValueIsWhereItIsDrawnOnly) {
  // What the trace reads: the curve inside its domain, nothing outside it,
  // where it faults, or for a row that is no curve y = f(x).
  TGraphState state = Rows({"y = sqrt x", "(cos t, sin t)", "a = 2", "y = a x"});
  state.Rows[0].DomainTo = "4";
  const TGraphMeaning meaning = ReadGraph(state);
  const TGraphRow& root = meaning.Scene.Rows[0];
  EXPECT_EQ(CurveValue(root, 2.25), 1.5);
  // The end of the domain belongs to it: 4 gives 2, while 4.5 gives nothing although its root
  // exists. At -1 no lower bound is set, and it is the root itself that faults.
  EXPECT_EQ(CurveValue(root, 4), 2);
  EXPECT_EQ(CurveValue(root, 4.5), std::nullopt);
  EXPECT_EQ(CurveValue(root, -1), std::nullopt);
  EXPECT_EQ(CurveValue(meaning.Scene.Rows[1], 0), std::nullopt);
  EXPECT_EQ(CurveValue(meaning.Scene.Rows[2], 0), std::nullopt);
  EXPECT_EQ(CurveValue(meaning.Scene.Rows[3], 3), 6);
}

TEST(GraphRows, TangentsHaveTheCurvesValueAndSlopeAtTheirPoint) {
  TGraphState state = Rows({"y = sin x", "f(x) = x^3 - 2x", "a = 2"});
  // Ids 1 to 3 name the rows in order. The third row gets no tangent, yet its constant places the
  // second one: "a" is read as 2.
  state.Tangents = {{1, "pi/3"}, {2, "a"}, {3, "1"}};  // the constant has no tangent
  const TGraphMeaning meaning = ReadGraph(state);
  ASSERT_EQ(meaning.Scene.Tangents.size(), 2u);
  const TGraphTangent& sine = meaning.Scene.Tangents[0];
  // The state's id 1 has become index 0 in the scene.
  EXPECT_EQ(sine.Row, 0u);
  EXPECT_DOUBLE_EQ(sine.X, M_PI / 3);
  EXPECT_NEAR(sine.Y, std::sqrt(3.0) / 2, 1e-15);
  EXPECT_NEAR(sine.Slope, 0.5, 1e-15);
  const TGraphTangent& cubic = meaning.Scene.Tangents[1];
  EXPECT_EQ(cubic.X, 2);
  // At x = 2 the cubic is 8 - 4 = 4 and its slope 12 - 2 = 10.
  EXPECT_EQ(cubic.Y, 4);
  EXPECT_EQ(cubic.Slope, 10);  // 3x^2 - 2
}

TEST(GraphRows, AreasAreTheIntegralsOfTheCurveOrOfTheDifference) {
  TGraphState state = Rows({"y = x^2", "f(x) = x", "y = 1/x"});
  // Each area names its row, an optional second row and the two bounds. With a second row the
  // integrand is the first minus the second, so the order decides the sign.
  state.Areas = {{1, std::nullopt, "0", "3"},
                 {2, 1u, "0", "1"},
                 {1, 2u, "-1", "1"},
                 {3, std::nullopt, "-1", "1"}};
  const TGraphMeaning meaning = ReadGraph(state);
  // The area across the pole is in the scene as well; its refusal appears only when AreaValue
  // computes it.
  ASSERT_EQ(meaning.Scene.Areas.size(), 4u);
  TSamplingWatch watch;
  const TArea square = AreaValue(meaning, state, 0, watch);
  EXPECT_EQ(square.Refusal, "");
  EXPECT_NEAR(square.Value, 9, 1e-12);
  EXPECT_EQ(AreaLabel(square), "\u222B = 9");
  // x - x^2 over [0, 1]: 1/6.
  const TArea between = AreaValue(meaning, state, 1, watch);
  EXPECT_NEAR(between.Value, 1.0 / 6, 1e-12);
  // x^2 - x over [-1, 1]: 2/3.
  EXPECT_NEAR(AreaValue(meaning, state, 2, watch).Value, 2.0 / 3, 1e-12);
  // Across the pole of 1/x there is no area, and the label says why.
  const TArea pole = AreaValue(meaning, state, 3, watch);
  // The two halves of 1/x would cancel to 0 by symmetry, so a plausible number here would be wrong
  // and a refusal is required.
  EXPECT_NE(pole.Refusal, "");
  EXPECT_EQ(AreaLabel(pole).rfind("no area: ", 0), 0u) << AreaLabel(pole);
}

}  // namespace
