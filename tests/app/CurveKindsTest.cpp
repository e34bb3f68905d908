// Parametric and polar curves in the windows: drawn from their own windows
// into the page's history, replayed identically by every change of it,
// kept in sessions (version 2, version 1 files as before), listed in the
// table of values with their t, and read by the overlay without an f(x).
#include <QAction>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <string>

#include "CurveWindow.h"
#include "HistoryControls.h"
#include "HistoryFixture.h"
#include "PlotView.h"
#include "Sampler.h"
#include "Session.h"
#include "ValueTable.h"

namespace {

// Unlike the 0, 0, 200 the panel draws with at first, so the ellipse differs from the other curves
// in its bytes as well as in its shape.
constexpr TColor kGreen = RGBColor(0, 140, 0);

// Each test types into the curve windows and presses their Draw as a user would, then judges the
// result by the history's steps and by comparing whole planes. The helpers look up the panel and
// the plot at every call, so they still work after a test destroys the windows and creates them
// again.
class CurveKindsTest : public HistoryFixture {
 protected:
  // Needs the windows created first: the result is dereferenced unchecked. A curve window can be
  // reached here while it is still hidden.
  static TCurveWindow& Window(TCurveKind kind) { return *CurveWindowOf(*Draw2D, kind); }
  /// Types the texts into the kind's window and presses its Draw.
  static void DrawCurve(TCurveKind kind, const std::string& first, const std::string& second = {},
                        const std::string& tFrom = "0",
                        const std::string& tTo = "6.283185307179586",
                        const std::string& segments = "300") {
    TCurveWindow& window = Window(kind);
    window.FirstEdit->SetText(first);
    // A window without a second expression has no YEdit, and then the text given as second is
    // dropped.
    if (window.YEdit != nullptr) window.YEdit->SetText(second);
    window.TFromEdit->SetText(tFrom);
    window.TToEdit->SetText(tTo);
    window.SegmentsEdit->SetText(segments);
    window.DrawButton->click();
  }
  /// The page the tests below change: a y = f(x) curve, a polar rose and a
  /// parametric ellipse in another colour.
  void DrawPage() {
    Draw(Settings("x*x/4-6"));
    DrawCurve(TCurveKind::Polar, "3*cos(3*t)");
    // The reply must be queued before the click that asks for a colour. The rose, already drawn,
    // keeps its own colour; the ellipse takes the new one from the panel.
    dialogs.colorReplies = {kGreen};
    Control_Panel->CurveColorButton->click();
    DrawCurve(TCurveKind::Parametric, "3*cos(t)", "7*sin(t)");
  }
  std::string Path(const char* name) const {
    return dir.filePath(QString::fromUtf8(name)).toStdString();
  }
  static THistoryControls& Sessions() { return HistoryControlsOf(*Control_Panel); }

  // Made anew for each test and deleted with its contents when the fixture goes, so session files
  // never meet between tests.
  QTemporaryDir dir;
};

TEST_F(CurveKindsTest, AWindowsDrawIsTheSamplersDrawAndAStepOfTheHistory) {
  DrawCurve(TCurveKind::Parametric, "3*sin(3*t)", "6*sin(2*t)", "0", "6.283185307179586", "800");
  ASSERT_EQ(History().Steps().size(), 1u);
  const TDrawSettings& step = History().Steps()[0].Settings;
  EXPECT_EQ(step.Kind, TCurveKind::Parametric);
  EXPECT_EQ(step.Expression, "3*sin(3*t)");
  EXPECT_EQ(step.YOfT, "6*sin(2*t)");
  EXPECT_EQ(step.XFrom, Control_Panel->XFromEdit->Text()) << "the panel's window";
  EXPECT_EQ(step.Color, RGBColor(0, 0, 200)) << "the panel's colour";
  EXPECT_EQ(History().Steps()[0].Outcome.Kind, TDrawOutcome::TKind::Normal);

  // The same samples and bytes as the sampler gives on a plane of its own.
  TBitmapPlane plane(500, 500);
  TPlotRecord record(plane);
  // The comparison below covers the background too, so this plane has to start as white as the
  // page.
  record.FillPlane(255, 255, 255);
  std::int32_t done = 0;
  TSamplingWatch watch;
  SampleCurve(record, step, -1, done, watch);
  EXPECT_EQ(Control_Panel->PointCount, done);
  // A floor only: 800 segments cannot do with fewer samples. The exact number is tied to the
  // sampler's count just above.
  EXPECT_GE(done, 800);
  int differing = 0;
  for (int r = 0; r < 500; ++r)
    for (int c = 0; c < 500; ++c)
      differing += At(c, r) != PixelColor(plane.PlaneBitmap().ScanLine(r) + 3 * c);
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(CurveKindsTest, XInAParametricExpressionIsToldInTheErrorBox) {
  DrawCurve(TCurveKind::Polar, "1+x");
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0], kMsgCurveReadsX);
  // The refused Draw is still kept as a step, with its message as the outcome.
  EXPECT_EQ(History().Steps().back().Outcome.Kind, TDrawOutcome::TKind::Message);
  // In y = f(x) t stays a variable that is 0.
  Draw(Settings("x+t"));
  // Still the one error of the polar Draw: this Draw added none.
  EXPECT_EQ(dialogs.errors.size(), 1u);
}

TEST_F(CurveKindsTest, EveryChangeOfThePageReplaysItIdentically) {
  // The plane of the first two Draws alone, then the whole page.
  Draw(Settings("x*x/4-6"));
  DrawCurve(TCurveKind::Polar, "3*cos(3*t)");
  const TPlane firstTwo = Plane();
  Control_Panel->ClearButton->click();
  DrawPage();
  const TPlane page = Plane();
  // Guards the undo check below: if the ellipse changed no pixel, undoing it would prove nothing.
  ASSERT_NE(Differing(firstTwo), 0);

  EXPECT_EQ(Control_Panel->ReplayPage(), 0);
  EXPECT_EQ(Differing(page), 0) << "replayed";
  // Steps from before the Clear stay in the history, so a place on the page is not an index into
  // the steps; PageStep turns the one into the other. Place 1 is the rose.
  SetCurveShown(Control_Panel->Page(), PageStep(1), false);
  EXPECT_NE(Differing(page), 0) << "the rose hidden";
  SetCurveShown(Control_Panel->Page(), PageStep(1), true);
  EXPECT_EQ(Differing(page), 0) << "hidden and shown";
  ASSERT_TRUE(PlotViewOf(*Draw2D)->ZoomCentre(1));
  EXPECT_NE(Differing(page), 0) << "zoomed";
  ASSERT_TRUE(PlotViewOf(*Draw2D)->Home());
  EXPECT_EQ(Differing(page), 0) << "back home";
  // Zoom and Home leave nothing to undo, so of the four changes above only showing and hiding are
  // taken back here. If they counted, these two undos would spend themselves on the zoom, and the
  // third would hide the rose instead of removing the ellipse.
  UndoStep(Control_Panel->Page());  // shown again
  UndoStep(Control_Panel->Page());  // hidden
  EXPECT_EQ(Differing(page), 0);
  UndoStep(Control_Panel->Page());  // the ellipse
  EXPECT_EQ(Differing(firstTwo), 0) << "the ellipse undone";
  RedoStep(Control_Panel->Page());
  EXPECT_EQ(Differing(page), 0) << "redone";
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(CurveKindsTest, UseFillsTheCurvesWindowAndUndoPutsItsTextsBack) {
  DrawCurve(TCurveKind::Parametric, "2*cos(t)", "2*sin(t)", "-1", "2", "50");
  DrawCurve(TCurveKind::Parametric, "t", "t*t", "0", "1", "10");
  // Moved away from the -4 both Draws were made with, so that Use visibly puts it back and the
  // undo has a -5 to restore.
  Control_Panel->XFromEdit->SetText("-5");
  const TDrawSettings before = Control_Panel->CurrentSettings(TCurveKind::Parametric);
  const std::string panelExpression = Control_Panel->ExpressionBox->Text();

  UseCurve(Control_Panel->Page(), PageStep(0));
  const TDrawSettings used = Control_Panel->CurrentSettings(TCurveKind::Parametric);
  EXPECT_EQ(used.Expression, "2*cos(t)");
  EXPECT_EQ(used.YOfT, "2*sin(t)");
  EXPECT_EQ(used.TFrom, "-1");
  EXPECT_EQ(used.TTo, "2");
  EXPECT_EQ(used.Segments, "50");
  EXPECT_EQ(used.XFrom, "-4") << "the Draw's window into the panel";
  EXPECT_EQ(Control_Panel->ExpressionBox->Text(), panelExpression) << "f(x) stays";
  // Use opens the window itself; pressing Draw through the fixture never showed it.
  EXPECT_TRUE(Window(TCurveKind::Parametric).isVisible());

  UndoStep(Control_Panel->Page());
  EXPECT_EQ(Control_Panel->CurrentSettings(TCurveKind::Parametric), before);
  RedoStep(Control_Panel->Page());
  EXPECT_EQ(Control_Panel->CurrentSettings(TCurveKind::Parametric), used);
}

TEST_F(CurveKindsTest, ASessionKeepsTheKindsAndOpensAtTheSamePlane) {
  DrawPage();
  const TPlane page = Plane();
  const std::string file = Path("kinds.graph2d");
  ASSERT_TRUE(Sessions().SaveSessionFile(file));
  QFile saved(QString::fromStdString(file));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray json = saved.readAll();
  EXPECT_TRUE(json.contains("\"version\": 2"));
  EXPECT_TRUE(json.contains("\"curve\": \"polar\""));
  EXPECT_TRUE(json.contains("\"yOfT\": \"7*sin(t)\""));

  // New windows start with an empty history and a white plane, which the next check confirms, so
  // the equal page afterwards can only come from the file.
  app.DestroyForms();
  CreateWindows(app);
  ASSERT_EQ(Differing(WhitePlane()), 0);
  ASSERT_TRUE(Sessions().OpenSessionFile(file));
  EXPECT_EQ(Differing(page), 0);
  ASSERT_EQ(History().Page().size(), 3u);
  EXPECT_EQ(History().Steps()[PageStep(2)].Settings.Kind, TCurveKind::Parametric);
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(CurveKindsTest, SessionsOfYOfXDrawsStayVersionOne) {
  // The example session is of version 1: read and written again, it is
  // version 1 still, and reads back to the same steps.
  QFile example(QStringLiteral(GRAPH2D_SOURCE_DIR "/docs/example.graph2d"));
  ASSERT_TRUE(example.open(QIODevice::ReadOnly));
  const QByteArray bytes = example.readAll();
  const auto read = ParseSession(bytes);
  ASSERT_TRUE(std::holds_alternative<TSession>(read));
  const QByteArray written = SessionJson(std::get<TSession>(read));
  // The newline pins the whole number: without it, version 10 would match as well.
  EXPECT_TRUE(written.contains("\"version\": 1\n"));
  EXPECT_FALSE(written.contains("curve"));
  const auto again = ParseSession(written);
  ASSERT_TRUE(std::holds_alternative<TSession>(again));
  ASSERT_EQ(std::get<TSession>(again).Steps.size(), std::get<TSession>(read).Steps.size());
  for (std::size_t i = 0; i < std::get<TSession>(read).Steps.size(); ++i) {
    EXPECT_EQ(std::get<TSession>(again).Steps[i].Settings,
              std::get<TSession>(read).Steps[i].Settings);
  }

  // In version 1 a curve member is one it ignores, as it always did.
  QByteArray v1 = bytes;
  // Replaces every occurrence, so each draw step gets the member. The match depends on the file's
  // exact spacing; were it to miss, the loop below would pass idly, but the polar check on v2
  // would fail.
  v1.replace("\"kind\": \"draw\",", "\"kind\": \"draw\", \"curve\": \"polar\",");
  const auto ignored = ParseSession(v1);
  ASSERT_TRUE(std::holds_alternative<TSession>(ignored));
  for (const TStep& step : std::get<TSession>(ignored).Steps) {
    EXPECT_EQ(step.Settings.Kind, TCurveKind::Function);
  }
  // In version 2 it is read, and a kind it does not know is refused.
  QByteArray v2 = v1;
  v2.replace("\"version\": 1", "\"version\": 2");
  v2.replace("\"curve\": \"polar\",", "\"curve\": \"polar\", \"tFrom\": \"0\", \"tTo\": \"1\",");
  const auto polar = ParseSession(v2);
  ASSERT_TRUE(std::holds_alternative<TSession>(polar));
  EXPECT_EQ(std::get<TSession>(polar).Steps.front().Settings.Kind, TCurveKind::Polar);
  // The same change hits every draw step; the error names the first, steps[0].
  v2.replace("\"curve\": \"polar\"", "\"curve\": \"spiral\"");
  const auto refused = ParseSession(v2);
  ASSERT_TRUE(std::holds_alternative<TSessionError>(refused));
  EXPECT_EQ(std::get<TSessionError>(refused).Field, "steps[0].curve");
}

TEST_F(CurveKindsTest, TheTableListsTXAndY) {
  // Radius 2 over half a turn in two segments gives t = 0, pi/2 and pi, so the points (2, 0), (0,
  // 2) and (-2, 0). Only values that come out exact in doubles are compared; the middle x and the
  // last y carry rounding of about 1e-16.
  DrawCurve(TCurveKind::Polar, "2", "", "0", "3.141592653589793", "2");
  const std::vector<TValueRow> rows = LastDrawValues(*Control_Panel, *Draw2D);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (TValueRow{2, 0, "", 0.0}));
  EXPECT_EQ(rows[1].T, 1.5707963267948966);
  EXPECT_EQ(rows[2].X, -2);
  const std::string tab = ValuesAsTabText(rows);
  // The heading line is six characters, its newline at index 5, so searching from 6 finds the end
  // of the first row.
  EXPECT_EQ(tab.substr(0, tab.find('\n', 6) + 1), "t\tx\ty\n0\t2\t0\n");
  const std::string csv = ValuesAsCsv(rows, LastDrawHeading(*Control_Panel, *Draw2D));
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "t,x,\"r(t) = 2, t from 0 to 3.141592653589793, x from -4 to 4, y from -8 to 8\"");

  // A message ends the rows with the t that gave it, without an x.
  DrawCurve(TCurveKind::Parametric, "t", "sqrt(t)", "-1", "1", "2");
  ASSERT_EQ(LastDrawValues(*Control_Panel, *Draw2D).size(), 1u);
  EXPECT_EQ(ValueCells(LastDrawValues(*Control_Panel, *Draw2D)[0]),
            (std::vector<std::string>{"-1", "", "Záporný argument odmocniny"}));
}

TEST_F(CurveKindsTest, TheReadoutShowsNoFOfXForAParametricCurve) {
  Draw(Settings("x"));
  ASSERT_TRUE(ReadoutAt(*Draw2D, 250, 250));
  EXPECT_TRUE(ReadoutAt(*Draw2D, 250, 250)->HasValue);
  // The line y = x is still on the page, yet the readout follows the latest Draw and so has no
  // value to show.
  DrawCurve(TCurveKind::Polar, "1");
  const auto readout = ReadoutAt(*Draw2D, 250, 250);
  ASSERT_TRUE(readout);
  EXPECT_FALSE(readout->HasValue);
  // Column 250 of 500 is the middle of x from -4 to 4: -4 + 250 * 8 / 500 = 0.
  EXPECT_EQ(readout->X, "0.00");
}

TEST_F(CurveKindsTest, TheMenuOpensTheWindowsFromEitherWindow) {
  for (const char* text : {"Parametric Curve\u2026", "Polar Curve\u2026"}) {
    bool onPlot = false, onPanel = false;
    for (QAction* action : Draw2D->actions()) onPlot |= action->text() == QString::fromUtf8(text);
    for (QAction* action : Control_Panel->actions())
      onPanel |= action->text() == QString::fromUtf8(text);
    EXPECT_TRUE(onPlot && onPanel) << text;
  }
  for (QAction* action : Draw2D->actions()) {
    // The text must match to the ellipsis character, or nothing is triggered and the check below
    // fails.
    if (action->text() == QString::fromUtf8("Polar Curve\u2026")) action->trigger();
  }
  EXPECT_TRUE(Window(TCurveKind::Polar).isVisible());
  EXPECT_FALSE(Window(TCurveKind::Parametric).isVisible());
}

}  // namespace
