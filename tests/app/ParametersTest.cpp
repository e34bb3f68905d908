// Parameters in the windows: a value given to a letter draws exactly what
// the number typed in its place draws; the Parameters window replays the
// page live while a slider moves and makes one step of the history where it
// stops; the values live in sessions; a page that sets none is as before.
#include <QCoreApplication>
#include <QSlider>
#include <QTest>

#include <string>

#include "HistoryFixture.h"
#include "ParametersWindow.h"
#include "PlotView.h"
#include "Session.h"
#include "ValueTable.h"

namespace {

// The expression with '@' replaced by the letter, or by the value in
// brackets: the two Draws that must agree.
std::string WithLetter(std::string expression, char letter) {
  for (char& c : expression)
    if (c == '@') c = letter;
  return expression;
}
// The brackets keep the number one operand wherever it lands: "-3" in "x*x/4+@" gives
// "x*x/4+(-3)", and "-1" in "sqrt(@-x)" gives "sqrt((-1)-x)".
std::string WithNumber(const std::string& expression, const std::string& literal) {
  std::string out;
  for (const char c : expression) out += c == '@' ? "(" + literal + ")" : std::string(1, c);
  return out;
}

// One parameter value in its two spellings. They differ where the window takes an exponent and an
// expression does not: "2.5e1" is typed as the value, "25" stands in the expression.
struct TLetterCase {
  char letter;
  std::string value;       // as typed into the Parameters window
  std::string literal;     // the same number in the expression language
  const char* expression;  // '@' stands for the parameter
};

class ParametersTest : public HistoryFixture {
 protected:
  // Finds the window that belongs to Draw2D and brings it to the front on each call, so Row()
  // opens it as well.
  static TParametersWindow& Window() {
    TParametersWindow& window = *ParametersWindowOf(*Draw2D);
    window.ShowInFront();
    return window;
  }
  // The letter has to be listed already, so tests first draw an expression that uses it. They then
  // hold the returned row across later steps, undo and redo, and read its boxes and slider again.
  static const TParametersWindow::TRow& Row(char letter) {
    const TParametersWindow::TRow* row = Window().RowOf(letter);
    if (row == nullptr) ADD_FAILURE() << letter << " is not listed";
    return *row;
  }
  /// The plane of a Clear and one Draw of the expression, with every
  /// parameter at 0; the parameters in force are put back afterwards.
  TPlane PlaneWithoutParameters(const std::string& expression) {
    // The texts are assigned straight to the page instead of going through SetParameter, which
    // would make steps of its own. Putting them back redraws nothing, so a test that goes on
    // comparing planes has to draw again first.
    const TParameterTexts kept = Control_Panel->Page().Parameters;
    Control_Panel->Page().Parameters = {};
    const TPlane plane = PlaneOf({Settings(expression.c_str())});
    Control_Panel->Page().Parameters = kept;
    return plane;
  }
};

TEST_F(ParametersTest, ALettersValueDrawsWhatTheNumberInItsPlaceDraws) {
  // Expressions have no exponent form: 1e-300 and 1e308 are written out.
  const std::string tiny = "0." + std::string(299, '0') + "1";
  // 299 zeros after the point put the 1 in the 300th decimal place, which is 1e-300; 308 zeros
  // after a 1 make 1e308.
  const std::string huge = "1" + std::string(308, '0');
  // The values are picked for their edges. With 1e-300, "@/@*x+@" is the line x only while the
  // value stays above zero, as 0/0 has no value. 1e308 fits a double but its square does not.
  // sqrt(-1-x) has no real value right of x = -1, so part of the curve is missing.
  const TLetterCase cases[] = {
      {'k', "2", "2", "sin(@*x)"},
      {'n', "-3", "-3", "x*x/4+@"},
      {'r', "0.5", "0.5", "@*x*x"},
      {'s', "1e-300", tiny, "@/@*x+@"},
      {'t', "2.5e1", "25", "x*@/10"},  // t is a parameter of y = f(x)
      {'y', "-0.125", "-0.125", "sin(x)+@"},
      {'z', "3", "3", "x/@"},
      {'k', "1e308", huge, "@*@*x"},   // ends with a fault
      {'k', "-1", "-1", "sqrt(@-x)"},  // ends with a message
      {'K', "1.5", "1.5", "@*x"},      // the letter in either case
  };
  for (const TLetterCase& c : cases) {
    SCOPED_TRACE(std::string(1, c.letter) + " = " + c.value + " in " + c.expression);
    // The boxes each Draw shows: the same texts, or none.
    const auto boxesSince = [this](std::size_t errors, std::size_t faults) {
      // Copies the boxes added since the given counts, errors first and then faults, so both
      // halves of a case yield lists in the same order.
      std::vector<std::string> shown(dialogs.errors.begin() + static_cast<std::ptrdiff_t>(errors),
                                     dialogs.errors.end());
      shown.insert(shown.end(), dialogs.faults.begin() + static_cast<std::ptrdiff_t>(faults),
                   dialogs.faults.end());
      return shown;
    };
    // The dialog lists grow through the whole test, so their sizes are noted before each half;
    // what lies beyond them belongs to that half.
    std::size_t errors = dialogs.errors.size(), faults = dialogs.faults.size();
    Control_Panel->ClearButton->click();
    ASSERT_TRUE(SetParameter(Control_Panel->Page(), c.letter, c.value));
    Draw(Settings(WithLetter(c.expression, c.letter).c_str()));
    const TPlane withLetter = Plane();
    // Copied, not referenced: the Clear, SetParameter and Draw below change the history that a
    // reference would point into.
    const TDrawOutcome letterOutcome = History().Steps().back().Outcome;
    const std::vector<std::string> letterBoxes = boxesSince(errors, faults);

    errors = dialogs.errors.size();
    faults = dialogs.faults.size();
    Control_Panel->ClearButton->click();
    // An empty text takes the value out of force, so the second Draw depends on nothing but the
    // number typed into its expression.
    ASSERT_TRUE(SetParameter(Control_Panel->Page(), c.letter, ""));
    Draw(Settings(WithNumber(c.expression, c.literal).c_str()));
    EXPECT_EQ(Differing(withLetter), 0);
    const TDrawOutcome& numberOutcome = History().Steps().back().Outcome;
    EXPECT_EQ(letterOutcome.Kind, numberOutcome.Kind);
    EXPECT_EQ(letterOutcome.Text, numberOutcome.Text);
    EXPECT_EQ(letterOutcome.Samples, numberOutcome.Samples);
    EXPECT_EQ(letterBoxes, boxesSince(errors, faults));
  }
  // The comparisons in the loop would also pass if neither way had raised a fault. This count
  // makes sure that the 1e308 case did so twice, and that no other case did.
  EXPECT_EQ(dialogs.faults.size(), 2u) << "the overflow, both ways";
}

TEST_F(ParametersTest, ValuesThatAreNoNumberChangeNothing) {
  Draw(Settings("sin(k*x)"));
  const std::size_t steps = History().Steps().size();
  // In turn: no number at all, a decimal comma, trailing text, a number beyond the largest double
  // (about 1.8e308) and a blank. The blank is refused although a wholly empty text is accepted as
  // taking the value away.
  for (const char* text : {"abc", "1,5", "2x", "1e999", " "}) {
    EXPECT_FALSE(SetParameter(Control_Panel->Page(), 'k', text)) << text;
  }
  EXPECT_FALSE(SetParameter(Control_Panel->Page(), 'x', "1")) << "x is the variable";
  EXPECT_FALSE(SetParameter(Control_Panel->Page(), 'q', "1"));
  EXPECT_EQ(History().Steps().size(), steps);
  EXPECT_EQ(Control_Panel->Page().Parameters, TParameterTexts{});
}

TEST_F(ParametersTest, TIsTheCurvesOwnInAParametricDrawAndKIsAParameter) {
  ASSERT_TRUE(SetParameter(Control_Panel->Page(), 'k', "2"));
  // Set so that it could do harm: if this 5 reached the curve, cos(t) and sin(t) would be constant
  // and the circle of radius 2 would shrink to a point.
  ASSERT_TRUE(SetParameter(Control_Panel->Page(), 't', "5"));
  TDrawSettings curve = Settings("k*cos(t)");
  curve.Kind = TCurveKind::Parametric;
  curve.YOfT = "sin(t)*k";
  curve.TFrom = "0";
  // Two pi, one full turn of the circle.
  curve.TTo = "6.283185307179586";
  Control_Panel->DrawWith(curve);
  const TPlane withK = Plane();
  Control_Panel->ClearButton->click();
  // Both k and t are taken away, so the second curve has its radius from the typed 2 and its t
  // from the range alone.
  Control_Panel->Page().Parameters = {};
  curve.Expression = "2*cos(t)";
  curve.YOfT = "sin(t)*2";
  Control_Panel->DrawWith(curve);
  EXPECT_EQ(Differing(withK), 0);
}

TEST_F(ParametersTest, TheWindowListsTheLettersThePageUses) {
  Draw(Settings("sin(k*x)+z"));
  // The letters come from two places: k and z from the drawn step, n from the box. The expected
  // "knz" also shows that they are listed in alphabetical order, not in the order they were found.
  Control_Panel->ExpressionBox->SetText("n*x");  // typed, not drawn yet
  TParametersWindow& window = Window();
  std::string listed;
  for (const auto& row : window.Rows()) listed += row.Letter;
  EXPECT_EQ(listed, "knz");
  // Both sources have to lose their letters before the list can be empty: the box gets a text
  // without parameters, and Clear empties the page.
  Control_Panel->ExpressionBox->SetText("x");
  Control_Panel->ClearButton->click();
  window.Refresh();
  EXPECT_TRUE(window.Rows().empty());
  EXPECT_FALSE(window.Note()->text().isEmpty()) << "says how parameters are used";
  // A value in force stays listed although nothing reads it.
  ASSERT_TRUE(SetParameter(Control_Panel->Page(), 'y', "4"));
  // The test calls no Refresh here, so setting the value has to be enough for the row to appear.
  ASSERT_EQ(window.Rows().size(), 1u);
  EXPECT_EQ(window.Rows()[0].Letter, 'y');
  EXPECT_EQ(window.Rows()[0].Value->Text(), "4");
}

TEST_F(ParametersTest, ADragIsLiveAndItsReleaseIsOneUndoableStep) {
  Draw(Settings("sin(k*x)"));
  Draw(Settings("x*x/4+k", RGBColor(0, 140, 0)));
  const TPlane atZero = Plane();
  const std::size_t steps = History().Steps().size();
  const TParametersWindow::TRow& row = Row('k');
  int replays = 0;
  // Counts the history notifications and passes them on to the handler that was there before, so
  // whatever already listened keeps working. The capture holds the counter's address, since the
  // count is read outside the lambda.
  Control_Panel->OnHistoryChange = [replays = &replays, before = Control_Panel->OnHistoryChange] {
    ++*replays;
    if (before) before();
  };

  QSlider& slider = *row.Slider;
  // Position = (value - minimum) / step, here (0 + 10) / 0.1 = 100. Likewise position 120 below
  // stands for -10 + 120 * 0.1 = 2.
  EXPECT_EQ(slider.value(), 100) << "0 on -10 .. 10 by 0.1";
  slider.setSliderDown(true);
  // The value box follows at once, but the replay waits for the event loop. Three moves before
  // processEvents() therefore end in one replay, with the last value.
  for (int position : {105, 110, 120}) slider.setValue(position);
  EXPECT_EQ(row.Value->Text(), "2");
  QCoreApplication::processEvents();
  EXPECT_EQ(replays, 1) << "moves before the replay runs are not queued";
  ASSERT_TRUE(Control_Panel->Page().LiveParameters.has_value());
  // Slot 0 of the parameter texts is k's. While the slider is held, the value is in LiveParameters
  // and the page's own Parameters stay as they were.
  EXPECT_EQ((*Control_Panel->Page().LiveParameters)[0], "2");
  EXPECT_EQ(History().Steps().size(), steps) << "no step while dragging";
  EXPECT_EQ(Control_Panel->Page().Parameters[0], "") << "not yet the page's";
  const TPlane live = Plane();

  slider.setSliderDown(false);
  ASSERT_EQ(History().Steps().size(), steps + 1);
  const TStep& step = History().Steps().back();
  EXPECT_EQ(step.Kind, TStep::TKind::Set);
  EXPECT_EQ(step.Letter, 'k');
  EXPECT_EQ(step.Value, "2");
  // The step records the text from before the whole drag, not the last position passed on the way,
  // so one undo goes back to the start.
  EXPECT_EQ(step.Before, "");
  EXPECT_FALSE(Control_Panel->Page().LiveParameters.has_value());
  EXPECT_EQ(Differing(live), 0);

  // Undo and redo have to carry the plane, the value box and the slider together; the row fetched
  // before the drag is read again to show this.
  UndoStep(Control_Panel->Page());
  EXPECT_EQ(Differing(atZero), 0);
  EXPECT_EQ(row.Value->Text(), "");
  EXPECT_EQ(slider.value(), 100);
  RedoStep(Control_Panel->Page());
  EXPECT_EQ(Differing(live), 0);
  EXPECT_EQ(row.Value->Text(), "2");
  EXPECT_EQ(slider.value(), 120);
  EXPECT_TRUE(dialogs.errors.empty());

  // The page the numbers draw.
  Control_Panel->Page().Parameters = {};
  // The last comparison ties the dragged page to one drawn without parameters, so live replay and
  // committed step cannot agree on a wrong picture.
  Control_Panel->ClearButton->click();
  Draw(Settings("sin((2)*x)"));
  Draw(Settings("x*x/4+(2)", RGBColor(0, 140, 0)));
  EXPECT_EQ(Differing(live), 0);
}

TEST_F(ParametersTest, ATypedValueIsOneStepAndARefusedOneIsKeptAndTold) {
  Draw(Settings("k*x"));
  const TParametersWindow::TRow& row = Row('k');
  const std::size_t steps = History().Steps().size();
  row.Value->clear();
  QTest::keyClicks(row.Value, "0.5");
  QTest::keyClick(row.Value, Qt::Key_Return);
  ASSERT_EQ(History().Steps().size(), steps + 1);
  EXPECT_EQ(Control_Panel->Page().Parameters[0], "0.5");
  // (0.5 + 10) / 0.1 = 105: a typed value moves the slider too.
  EXPECT_EQ(row.Slider->value(), 105);
  EXPECT_EQ(Differing(PlaneWithoutParameters("(0.5)*x")), 0);
  // PlaneWithoutParameters cleared the page and drew its own curve, so the page is drawn anew and
  // the plane and step count for the refusal below are taken from here.
  Draw(Settings("k*x"));
  const TPlane half = Plane();
  const std::size_t drawn = History().Steps().size();

  row.Value->clear();
  QTest::keyClicks(row.Value, "1,5");
  QTest::keyClick(row.Value, Qt::Key_Return);
  EXPECT_EQ(History().Steps().size(), drawn);
  EXPECT_EQ(Control_Panel->Page().Parameters[0], "0.5");
  EXPECT_NE(row.Value->Warning(), "");
  // The note quotes the refused text, so the user can see which entry it speaks of.
  EXPECT_TRUE(Window().Note()->text().contains(QStringLiteral("1,5")));
  EXPECT_EQ(Differing(half), 0);
  // The refused text is the user's: another change leaves it to be mended.
  ASSERT_TRUE(SetParameter(Control_Panel->Page(), 'k', "3"));
  // The page's value is 3 by now, yet a refresh must not write it over the text still waiting to
  // be corrected.
  Window().Refresh();
  EXPECT_EQ(row.Value->Text(), "1,5");
}

TEST_F(ParametersTest, PlayTurnsAtTheEndsAndItsStopIsOneStep) {
  Draw(Settings("sin(k*x)"));
  TParametersWindow& window = Window();
  const TParametersWindow::TRow& row = Row('k');
  row.Minimum->SetText("0");
  row.Maximum->SetText("1");
  row.Step->SetText("0.5");
  // SetText alone applies nothing; Return in one of the range boxes takes all three together. The
  // range 0 .. 1 by 0.5 has (1 - 0) / 0.5 = 2 as its last position.
  QTest::keyClick(row.Step, Qt::Key_Return);
  ASSERT_EQ(row.Slider->maximum(), 2);
  EXPECT_EQ(row.Slider->value(), 0);
  const std::size_t steps = History().Steps().size();

  row.Play->click();
  ASSERT_EQ(window.Playing(), 'k');
  std::string seen;
  // Starting from 0, the steps go up to the maximum 1, turn there, and come back to 0. The ends
  // are shown once per pass, not twice.
  for (int i = 0; i < 4; ++i) {
    window.PlayStep();
    seen += row.Value->Text() + " ";
  }
  EXPECT_EQ(seen, "0.5 1 0.5 0 ");
  window.PlayStep();
  // Runs the pending live replay. The fifth step has turned at 0 and gone up again, which gives
  // the 0.5 expected below.
  QCoreApplication::processEvents();
  EXPECT_EQ(History().Steps().size(), steps) << "no step while playing";
  EXPECT_EQ((*Control_Panel->Page().LiveParameters)[0], "0.5");
  // The same button starts and stops. Stopping acts like letting go of the slider: the value shown
  // becomes the page's, in one step.
  row.Play->click();  // Stop
  EXPECT_FALSE(window.Playing().has_value());
  ASSERT_EQ(History().Steps().size(), steps + 1);
  EXPECT_EQ(History().Steps().back().Value, "0.5");
  EXPECT_EQ(Differing(PlaneWithoutParameters("sin((0.5)*x)")), 0);
}

TEST_F(ParametersTest, SliderRangesAreCheckedAndKeepTheValue) {
  struct TRangeCase {
    const char *minimum, *maximum, *step;
    bool accepted;
  };
  // An empty refusal means accepted. Refused are a range without width, one turned round, a step
  // of zero or less, ten million steps from end to end, and a missing or malformed number.
  for (const TRangeCase& c : {TRangeCase{"-1", "1", "0.25", true},
                              {"1", "1", "0.1", false},
                              {"2", "1", "0.1", false},
                              {"0", "1", "0", false},
                              {"0", "1", "-0.1", false},
                              {"0", "1e7", "1", false},
                              {"0", "", "1", false},
                              {"0", "1,5", "1", false}}) {
    TSliderRange range;
    const std::string refusal = SliderRangeRefusal(c.minimum, c.maximum, c.step, range);
    EXPECT_EQ(refusal.empty(), c.accepted) << c.minimum << " " << c.maximum << " " << c.step;
  }
  const TSliderRange standard;
  EXPECT_EQ(standard.Positions(), 200);
  // -10 + 37 * 0.1 = -6.3. The text has to be the short decimal a user would type, because it
  // becomes the parameter's value.
  EXPECT_EQ(standard.TextAt(37), "-6.3");
  EXPECT_EQ(standard.TextAt(120), "2") << "not the sum's 2.0000000000000004";
  EXPECT_EQ(standard.TextAt(100), "0");
  EXPECT_EQ(standard.ValueAt(200), 10.0);
  EXPECT_EQ(standard.PositionOf(2), 120);
  // Values outside the range are held at the nearer end, so a huge value still gives a valid
  // slider position.
  EXPECT_EQ(standard.PositionOf(1e300), 200);
  EXPECT_EQ(standard.PositionOf(-1e300), 0);
  // 1 / 0.3 is not whole, so it is rounded up: positions 0 to 4 stand for 0, 0.3, 0.6, 0.9 and 1.
  // Rounding down would leave the maximum out of reach.
  const TSliderRange uneven{0, 1, 0.3};
  EXPECT_EQ(uneven.Positions(), 4);
  EXPECT_EQ(uneven.ValueAt(4), 1.0) << "the last step is shorter";

  Draw(Settings("k*x"));
  ASSERT_TRUE(SetParameter(Control_Panel->Page(), 'k', "0.3"));
  const TParametersWindow::TRow& row = Row('k');
  const std::size_t steps = History().Steps().size();
  // -20 lies below the minimum of -10, so the range is refused and the slider keeps its 200
  // positions.
  row.Maximum->SetText("-20");
  QTest::keyClick(row.Maximum, Qt::Key_Return);
  EXPECT_NE(row.Maximum->Warning(), "");
  EXPECT_EQ(row.Slider->maximum(), 200) << "the range as it was";
  row.Maximum->SetText("1");
  row.Minimum->SetText("0");
  // Return in the Maximum box applies the new minimum as well. The range is now 0 .. 1 by 0.1, so
  // the slider has 10 positions and 0.3 sits at 3.
  QTest::keyClick(row.Maximum, Qt::Key_Return);
  EXPECT_EQ(row.Maximum->Warning(), "");
  EXPECT_EQ(row.Slider->maximum(), 10);
  EXPECT_EQ(row.Slider->value(), 3);
  EXPECT_EQ(Control_Panel->Page().Parameters[0], "0.3") << "the value stays";
  // A range belongs to the slider, not to the page, so changing it leaves no step to undo.
  EXPECT_EQ(History().Steps().size(), steps);
}

TEST_F(ParametersTest, MessagesOfALiveReplayMarkTheCurveAndOpenNoBox) {
  // With k at 0 this is ln(5), which draws without a message, so what comes later is due to the
  // slider. Position 20 gives ln(-8 + 5) = ln(-3).
  Draw(Settings("ln(k+5)"));
  ASSERT_TRUE(dialogs.errors.empty());
  const TParametersWindow::TRow& row = Row('k');
  row.Slider->setSliderDown(true);
  row.Slider->setValue(20);  // k = -8: ln of a negative number
  QCoreApplication::processEvents();
  EXPECT_EQ(History().Steps()[PageStep(0)].Outcome.Kind, TDrawOutcome::TKind::Message);
  row.Slider->setSliderDown(false);
  // Letting go commits the value and must stay as quiet as the drag: the message is kept in the
  // Draw's outcome, and no box opens.
  EXPECT_EQ(History().Steps()[PageStep(0)].Outcome.Kind, TDrawOutcome::TKind::Message);
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_TRUE(dialogs.faults.empty());
}

TEST_F(ParametersTest, TheReadoutAndTheTableFollowTheValues) {
  TDrawSettings line = Settings("k*x");
  // Two segments have three end points, hence three rows in the table. The last one lies at x = 4,
  // where k = 0.5 gives the 2 checked below.
  line.Segments = "2";
  Draw(line);
  TValueTableWindow& table = *ValueTableOf(*Draw2D);
  table.Refresh();
  table.show();
  ASSERT_EQ(table.Model().Rows().size(), 3u);
  EXPECT_EQ(table.Model().Rows()[2].Y, 0);
  // The list fills slot 0, k's, and leaves the others empty. The table is read without another
  // Refresh, so it has to follow both the start and the end of the live values.
  ShowLiveParameters(Control_Panel->Page(), {"0.5"});
  EXPECT_EQ(table.Model().Rows()[2].Y, 2) << "live";
  EndLiveParameters(Control_Panel->Page());
  EXPECT_EQ(table.Model().Rows()[2].Y, 0);
  ASSERT_TRUE(SetParameter(Control_Panel->Page(), 'k', "3"));
  // At x = 1 the line k*x has the value k itself, so the readout shows directly which k is in
  // force: the page's 3, the live -2, then 3 again.
  const auto readout = ReadoutAtPoint(*Draw2D, 1.0, 0.0);
  ASSERT_TRUE(readout.has_value());
  EXPECT_EQ(readout->Value, "3.00");
  ShowLiveParameters(Control_Panel->Page(), {"-2"});
  EXPECT_EQ(ReadoutAtPoint(*Draw2D, 1.0, 0.0)->Value, "-2.00");
  EndLiveParameters(Control_Panel->Page());
  EXPECT_EQ(ReadoutAtPoint(*Draw2D, 1.0, 0.0)->Value, "3.00");
}

TEST_F(ParametersTest, ValuesSurviveASessionWithTheirSteps) {
  Draw(Settings("sin(k*x)+z"));
  ASSERT_TRUE(SetParameter(Control_Panel->Page(), 'k', "2"));
  ASSERT_TRUE(SetParameter(Control_Panel->Page(), 'z', "-0.5"));
  const TPlane page = Plane();
  QByteArray json;
  ASSERT_EQ(SessionFileText(CurrentSession(Control_Panel->Page()), json), "");
  // A session that holds parameters is written as version 2; the last test checks that one without
  // them stays at version 1.
  EXPECT_TRUE(json.contains("\"version\": 2")) << json.constData();

  // Another page with other values, then the session put in place.
  Control_Panel->ClearButton->click();
  // A different k and another curve, so the checks after ApplySession cannot pass on what was left
  // from before.
  ASSERT_TRUE(SetParameter(Control_Panel->Page(), 'k', "7"));
  Draw(Settings("x"));
  auto read = ParseSession(json);
  ASSERT_TRUE(std::holds_alternative<TSession>(read));
  ApplySession(Control_Panel->Page(), std::get<TSession>(read));
  EXPECT_EQ(Control_Panel->Page().Parameters[0], "2");
  EXPECT_EQ(Control_Panel->Page().Parameters[6], "-0.5");
  EXPECT_EQ(Differing(page), 0);
  // The restored history holds the Draw and the two settings, so the undos take back z (slot 6)
  // first and then k (slot 0).
  UndoStep(Control_Panel->Page());
  EXPECT_EQ(Control_Panel->Page().Parameters[6], "") << "the steps came along";
  UndoStep(Control_Panel->Page());
  EXPECT_EQ(Control_Panel->Page().Parameters[0], "");
  // With both values gone the letters count as 0, as in the plane drawn here for comparison.
  EXPECT_EQ(Differing(PlaneWithoutParameters("sin(k*x)+z")), 0);
}

TEST_F(ParametersTest, APageThatSetsNoParameterIsAsBefore) {
  Draw(Settings("sin(x)"));
  QByteArray before;
  ASSERT_EQ(SessionFileText(CurrentSession(Control_Panel->Page()), before), "");
  const TPlane plane = Plane();
  const std::size_t steps = History().Steps().size();
  // Opening the window, and Play stopped where it started, record nothing.
  Draw(Settings("sin(k*x)"));
  // The undone Draw stays in the history for redo, which is why the count further down is one
  // higher than before.
  UndoStep(Control_Panel->Page());
  TParametersWindow& window = Window();
  ASSERT_FALSE(window.Rows().empty());
  // Play and Stop with no step between them: the value has not changed, so there is nothing to
  // record.
  window.Rows()[0].Play->click();
  window.Rows()[0].Play->click();
  window.hide();
  EXPECT_EQ(History().Steps().size(), steps + 1) << "the undone Draw alone";
  EXPECT_EQ(Differing(plane), 0);
  // Cuts the history back to its first step, dropping the undone Draw, and the box gets its old
  // text again. Without this the two session texts could not be compared byte for byte.
  History().Assign(std::vector<TStep>(History().Steps().begin(), History().Steps().begin() + 1), 1);
  Control_Panel->ExpressionBox->SetText("sin(x)");
  QByteArray after;
  ASSERT_EQ(SessionFileText(CurrentSession(Control_Panel->Page()), after), "");
  EXPECT_EQ(after, before);
  // Equality alone would also hold if both texts had changed in the same way, so the version and
  // the absence of a parameters entry are checked on their own.
  EXPECT_TRUE(after.contains("\"version\": 1"));
  EXPECT_FALSE(after.contains("parameters"));
}

}  // namespace
