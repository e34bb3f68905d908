// The Analysis window: what it lists for the page's curves, the curve
// selector, the rings on the overlay (never in the plane) that follow the
// view and go with the window, Copy, Save as CSV, a cancelled analysis, and
// following the history.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include "AnalysisWindow.h"
#include "HistoryEdits.h"
#include "Interrupt.h"
#include "NumberText.h"
#include "Progress.h"
#include "ValueTable.h"
#include "ViewFixture.h"

namespace {

const double kRoot2 = std::sqrt(2.0);

class AnalysisWindowTest : public ViewFixture {
 protected:
  static QAction* OpenAction() {
    for (QAction* action : Draw2D->actions()) {
      if (action->text() == QStringLiteral("Analysis\u2026")) return action;
    }
    return nullptr;
  }
  static TAnalysisWindow& Open() {
    OpenAction()->trigger();
    return *AnalysisWindowOf(*Draw2D);
  }
  static std::vector<TFinding> OfKind(const TAnalysis& analysis, TFindingKind kind) {
    std::vector<TFinding> found;
    std::copy_if(analysis.Findings.begin(), analysis.Findings.end(), std::back_inserter(found),
                 [kind](const TFinding& finding) { return finding.Kind == kind; });
    return found;
  }
  // The row of the first finding of the kind whose bracket holds x, or -1.
  static int RowOf(const TAnalysis& analysis, TFindingKind kind, double x) {
    for (std::size_t i = 0; i < analysis.Findings.size(); ++i) {
      const TFinding& finding = analysis.Findings[i];
      if (finding.Kind == kind && Holds(finding, x)) return static_cast<int>(i);
    }
    return -1;
  }
  // Whether the finding's bracket holds x. The engine's rounding may move a
  // crossing of two curves by an ulp or so from the exact real one.
  static bool Holds(const TFinding& finding, double x, double slack = 0) {
    return finding.X - slack <= x && x <= finding.XTo + slack;
  }
  // The plot window's image as the screen shows it, overlay included.
  // The plane as the window shows it, below the menu bar.
  static QImage Shown() {
    return Draw2D->grab()
        .toImage()
        .convertToFormat(QImage::Format_RGB888)
        .copy(QRect(Draw2D->Picture->mapTo(Draw2D, QPoint(0, 0)), Draw2D->Picture->size()));
  }
  static QString Cell(const TAnalysisWindow& window, int row, int column) {
    const QAbstractItemModel& model = *window.Table()->model();
    return model.data(model.index(row, column)).toString();
  }
  static std::string ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "(cannot open)";
    return file.readAll().toStdString();
  }
};

TEST_F(AnalysisWindowTest, AreaOverAnIntervalOfTheUsersOwn) {
  // The value and the estimate as the window writes them.
  const auto areaIn = [](const QString& text) {
    const QString prefix = QStringLiteral("Area from 0 to 3: ");
    EXPECT_TRUE(text.startsWith(prefix)) << text.toStdString();
    return text.mid(prefix.size()).section(QLatin1Char(' '), 0, 0).toDouble();
  };
  Draw({.expression = "x*x"});
  TAnalysisWindow& window = Open();
  window.IntervalFromEdit()->setText(QStringLiteral("0"));
  window.IntervalToEdit()->setText(QStringLiteral("3"));
  emit window.IntervalToEdit()->returnPressed();  // Enter in a box integrates
  EXPECT_NEAR(areaIn(window.IntervalText()), 9.0, 1e-12);

  const struct {
    const char* expression;
    const char* from;
    const char* to;
    const char* says;  // how the text begins
  } cases[] = {
      // The area itself refused, with the reason.
      {"1/x", "-1", "1", "No area from -1 to 1: "},
      {"sqrt(x)", "-1", "1", "No area from -1 to 1: "},
      // A box that holds no number is named, and nothing is computed.
      {"x*x", "abc", "1", "The \u201cfrom\u201d box holds no number"},
      {"x*x", "0", "1,5", "The \u201cto\u201d box holds no number"},
      {"x*x", "0", "1e400", "The \u201cto\u201d box holds no number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.expression) + " from " + c.from + " to " + c.to);
    Draw({.expression = c.expression});
    window.IntegrateInterval(c.from, c.to);
    EXPECT_TRUE(window.IntervalText().startsWith(QString::fromUtf8(c.says)))
        << window.IntervalText().toStdString();
  }
}

TEST_F(AnalysisWindowTest, ActionHasAShortcutOfItsOwn) {
  QAction* open = OpenAction();
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
  // No other action of the program's windows answers the same keys.
  QSet<const QAction*> sharing;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    for (const QAction* action : window->findChildren<QAction*>()) {
      if (action->shortcuts().contains(open->shortcut())) sharing.insert(action);
    }
  }
  EXPECT_EQ(sharing, QSet<const QAction*>{open});
}

TEST_F(AnalysisWindowTest, ListsTheFindingsOfTheLastDraw) {
  Draw({.expression = "sin(x)"});
  Draw({.expression = "x*x-2"});
  TAnalysisWindow& window = Open();
  EXPECT_TRUE(window.isVisible());
  ASSERT_EQ(window.CurveBox()->count(), 2);
  EXPECT_EQ(window.CurveBox()->currentText(), "x*x-2");

  // The range on the plane, a scan column by column, the other curve.
  const TAnalysisRequest request = AnalysisRequestFor(window.Curves(), 1, *Draw2D);
  EXPECT_EQ(request.XFrom, -4);
  EXPECT_EQ(request.XTo, 4);
  EXPECT_EQ(request.Columns, 500);
  EXPECT_EQ(request.Others, std::vector<std::string>{"sin(x)"});

  const TAnalysis& analysis = window.Analysis();
  EXPECT_EQ(window.Status(), QString());
  const std::vector<TFinding> zeros = OfKind(analysis, TFindingKind::Zero);
  ASSERT_EQ(zeros.size(), 2u);
  EXPECT_TRUE(Holds(zeros[0], -kRoot2));
  EXPECT_TRUE(Holds(zeros[1], kRoot2));
  const std::vector<TFinding> minima = OfKind(analysis, TFindingKind::Minimum);
  ASSERT_EQ(minima.size(), 1u);
  EXPECT_TRUE(Holds(minima[0], 0));
  EXPECT_EQ(minima[0].Y, -2);
  const std::vector<TFinding> intercepts = OfKind(analysis, TFindingKind::YIntercept);
  ASSERT_EQ(intercepts.size(), 1u);
  EXPECT_EQ(intercepts[0].Y, -2);
  EXPECT_TRUE(OfKind(analysis, TFindingKind::Pole).empty());
  EXPECT_FALSE(OfKind(analysis, TFindingKind::Intersection).empty());

  // One row a finding: the kind's name, 17 significant digits, the bracket.
  ASSERT_EQ(window.Table()->model()->rowCount(), static_cast<int>(analysis.Findings.size()));
  const int row = RowOf(analysis, TFindingKind::Zero, kRoot2);
  const TFinding& zero = analysis.Findings[static_cast<std::size_t>(row)];
  ASSERT_LT(zero.X, zero.XTo);
  EXPECT_EQ(Cell(window, row, 0), "Zero");
  EXPECT_EQ(Cell(window, row, 1).toStdString(), SignificantText(zero.X));
  EXPECT_EQ(Cell(window, row, 2).toStdString(), SignificantText(zero.Y));
  EXPECT_EQ(Cell(window, row, 3).toStdString(), SignificantText(zero.XTo));
  EXPECT_EQ(Cell(window, row, 4).toStdString(), SignificantText(zero.YTo));
  const int intercept = RowOf(analysis, TFindingKind::YIntercept, 0);
  EXPECT_EQ(Cell(window, intercept, 0), "y-intercept");
  EXPECT_EQ(Cell(window, intercept, 3), "");  // a single point has no bracket
  const auto crossing = std::find_if(
      analysis.Findings.begin(), analysis.Findings.end(),
      [](const TFinding& finding) { return finding.Kind == TFindingKind::Intersection; });
  ASSERT_NE(crossing, analysis.Findings.end());
  EXPECT_EQ(Cell(window, static_cast<int>(crossing - analysis.Findings.begin()), 5), "with sin(x)");

  EXPECT_EQ(window.ScanText().toStdString(),
            "Zeros closer than " + SignificantText(analysis.Spacing) + " apart may be missed.");
  EXPECT_GT(analysis.Spacing, 0);
  EXPECT_TRUE(window.AreaText().startsWith("Area from -4 to 4: ") ||
              window.AreaText().startsWith("No area from -4 to 4: "))
      << window.AreaText().toStdString();
  EXPECT_EQ(View().Marks().size(), analysis.Findings.size());
}

TEST_F(AnalysisWindowTest, AnExpressionThatDoesNotCompileSaysSo) {
  Draw({.expression = "sin(x"});
  TAnalysisWindow& window = Open();
  EXPECT_EQ(window.Status(), "The expression cannot be analysed: Chybny vyraz");
  EXPECT_EQ(window.Table()->model()->rowCount(), 0);
  EXPECT_EQ(window.AreaText(), "");
  EXPECT_EQ(window.ScanText(), "");
  EXPECT_TRUE(View().Marks().empty());
}

TEST_F(AnalysisWindowTest, TheSelectorSwitchesCurvesAndKeepsTheChoice) {
  Draw({.expression = "x*x-2"});
  Draw({.expression = "x-1"});
  TAnalysisWindow& window = Open();
  ASSERT_EQ(window.CurveBox()->count(), 2);
  EXPECT_EQ(window.CurveBox()->itemText(0), "x*x-2");
  EXPECT_EQ(window.CurveBox()->itemText(1), "x-1");
  {
    SCOPED_TRACE("x-1, the last Draw");
    const TAnalysis& analysis = window.Analysis();
    EXPECT_EQ(window.Others(), std::vector<std::string>{"x*x-2"});
    const std::vector<TFinding> zeros = OfKind(analysis, TFindingKind::Zero);
    ASSERT_EQ(zeros.size(), 1u);
    EXPECT_TRUE(Holds(zeros[0], 1));
    const std::vector<TFinding> crossings = OfKind(analysis, TFindingKind::Intersection);
    ASSERT_EQ(crossings.size(), 2u);
    EXPECT_TRUE(Holds(crossings[0], (1 - std::sqrt(5.0)) / 2, 1e-12));
    EXPECT_TRUE(Holds(crossings[1], (1 + std::sqrt(5.0)) / 2, 1e-12));
  }

  window.CurveBox()->setCurrentIndex(0);  // as the user picks it
  {
    SCOPED_TRACE("x*x-2, chosen");
    EXPECT_EQ(window.Others(), std::vector<std::string>{"x-1"});
    const std::vector<TFinding> zeros = OfKind(window.Analysis(), TFindingKind::Zero);
    ASSERT_EQ(zeros.size(), 2u);
    EXPECT_TRUE(Holds(zeros[1], kRoot2));
    EXPECT_EQ(OfKind(window.Analysis(), TFindingKind::Intersection).size(), 2u);
    EXPECT_EQ(View().Marks().size(), window.Analysis().Findings.size());
  }

  // A curve chosen stays chosen through later Draws; the last one, when
  // chosen, follows them.
  Draw({.expression = "x+1"});
  EXPECT_EQ(window.CurveBox()->count(), 3);
  EXPECT_EQ(window.CurveBox()->currentText(), "x*x-2");
  EXPECT_EQ(window.Others(), (std::vector<std::string>{"x-1", "x+1"}));
  window.CurveBox()->setCurrentIndex(2);
  Draw({.expression = "x"});
  EXPECT_EQ(window.CurveBox()->currentText(), "x");
  ASSERT_EQ(OfKind(window.Analysis(), TFindingKind::Zero).size(), 1u);

  // A copy of the curve is no other curve to meet.
  Draw({.expression = "x"});
  EXPECT_EQ(window.Others(), (std::vector<std::string>{"x*x-2", "x-1", "x+1"}));

  Control_Panel->ClearButton->click();
  EXPECT_EQ(window.CurveBox()->count(), 0);
  EXPECT_EQ(window.Status(), "No curve is shown on this page.");
  EXPECT_EQ(window.Table()->model()->rowCount(), 0);
  EXPECT_TRUE(View().Marks().empty());
}

TEST_F(AnalysisWindowTest, FollowsTheHistoryAfterTheOtherWindows) {
  Draw({.expression = "x*x-2"});
  TAnalysisWindow& window = Open();
  Draw({.expression = "x-1"});
  EXPECT_EQ(window.CurveBox()->currentText(), "x-1");
  UndoStep(Control_Panel->Page());
  ASSERT_EQ(window.CurveBox()->count(), 1);
  EXPECT_EQ(window.CurveBox()->currentText(), "x*x-2");
  EXPECT_EQ(OfKind(window.Analysis(), TFindingKind::Zero).size(), 2u);
  // The history's controls still follow it too.
  const QList<QAction*> actions = Draw2D->actions();
  const auto redo = std::find_if(actions.begin(), actions.end(),
                                 [](QAction* action) { return action->text() == "Redo"; });
  ASSERT_NE(redo, actions.end());
  EXPECT_TRUE((*redo)->isEnabled());
}

TEST_F(AnalysisWindowTest, SelectingARowMarksThePointAboveThePlane) {
  Draw({.expression = "x*x-2"});
  TAnalysisWindow& window = Open();
  const QImage plane = Plane();
  const QImage bitmap = Draw2D->Picture->Bitmap().Image().copy();

  const int row = RowOf(window.Analysis(), TFindingKind::Zero, kRoot2);
  ASSERT_GE(row, 0);
  window.Table()->selectRow(row);  // as a click on the row does
  EXPECT_EQ(View().SelectedMark(), static_cast<std::size_t>(row));
  // The readout stands at the point, naming what was found there; f(x) is
  // the last Draw's at the x shown.
  EXPECT_EQ(View().OverlayLines().front(), "x = 1.41");
  EXPECT_EQ(View().OverlayLines().back(), "Zero");
  EXPECT_EQ(View().OverlayLines().at(2), "f(x) = -0.01");

  // The ring is on the screen, at the mark's pixel...
  const std::optional<QPointF> at = View().MarkPosition(static_cast<std::size_t>(row));
  ASSERT_TRUE(at.has_value());
  const QImage shown = Shown();
  int changed = 0;
  for (int dy = -8; dy <= 8; ++dy) {
    for (int dx = -8; dx <= 8; ++dx) {
      const QPoint pixel(static_cast<int>(std::lround(at->x())) + dx,
                         static_cast<int>(std::lround(at->y())) + dy);
      changed += shown.pixel(pixel) != plane.pixel(pixel) ? 1 : 0;
    }
  }
  EXPECT_GT(changed, 0) << "no ring on the screen";
  // ...and nowhere in the plane nor in what Save Image writes.
  EXPECT_EQ(Draw2D->Picture->Bitmap().Image(), bitmap);
  EXPECT_EQ(Plane(), plane);

  window.SelectRow(RowOf(window.Analysis(), TFindingKind::Minimum, 0));
  EXPECT_EQ(View().SelectedMark(), static_cast<std::size_t>(window.Table()->currentIndex().row()));
  EXPECT_EQ(View().OverlayLines().back(), "Minimum");
  EXPECT_EQ(Plane(), plane);
}

TEST_F(AnalysisWindowTest, MarksFollowTheViewAndGoWithTheWindow) {
  Draw({.expression = "x*x-2"});
  Open();
  ValueTableOf(*Draw2D)->show();
  TAnalysisWindow& window = *AnalysisWindowOf(*Draw2D);
  const auto ringOfRoot = [&window] {
    const int row = RowOf(window.Analysis(), TFindingKind::Zero, kRoot2);
    EXPECT_GE(row, 0);
    const TMark& mark = View().Marks().at(static_cast<std::size_t>(row));
    const std::optional<QPointF> at = View().MarkPosition(static_cast<std::size_t>(row));
    EXPECT_TRUE(at.has_value());
    // Where the current mapping puts the point, as PixelX and PixelY round.
    EXPECT_EQ(at->x(), static_cast<double>(Draw2D->ColumnOf(mark.X)));
    EXPECT_EQ(at->y(), static_cast<double>(Draw2D->RowOf(mark.Y)));
    EXPECT_EQ(std::lround(at->x()), Draw2D->PixelX(mark.X));
    return *at;
  };
  const QPointF before = ringOfRoot();
  ASSERT_TRUE(View().ZoomCentre(1));
  EXPECT_EQ(window.Analysis().Area.From, Draw2D->XMin);  // analysed anew for the view
  const QPointF zoomed = ringOfRoot();
  // Twice as far from the plane's centre as before, give or take rounding.
  EXPECT_NEAR(zoomed.x() - 250, 2 * (before.x() - 250), 2);
  ASSERT_TRUE(View().Pan(-1, 0));  // the window moves left: the point right
  EXPECT_NEAR(ringOfRoot().x(), zoomed.x() + 50, 1);
  // The table of values still follows the view too.
  EXPECT_EQ(ValueTableOf(*Draw2D)->Model().Rows(), LastDrawValues(*Control_Panel, *Draw2D));

  window.close();
  EXPECT_TRUE(View().Marks().empty());
  EXPECT_EQ(Shown(), Plane());
  // A closed window no longer analyses; opened again, it marks again.
  Draw({.expression = "x*x-3"});
  EXPECT_TRUE(View().Marks().empty());
  Open();
  EXPECT_EQ(View().Marks().size(), window.Analysis().Findings.size());
  EXPECT_FALSE(View().Marks().empty());
}

TEST_F(AnalysisWindowTest, CopyPutsTheTabSeparatedTableOnTheClipboard) {
  Draw({.expression = "x*x-2"});
  TAnalysisWindow& window = Open();
  QGuiApplication::clipboard()->clear();
  window.Copy();
  const std::string text = QGuiApplication::clipboard()->text().toStdString();
  EXPECT_EQ(text, AnalysisTable(window.Analysis(), window.Others()));
  EXPECT_EQ(text.rfind("kind\tx\ty\tx_to\ty_to\tnote\n", 0), 0u) << text;
}

TEST_F(AnalysisWindowTest, CsvText) {
  const auto S = [](double value) { return SignificantText(value); };
  TAnalysis analysis;
  analysis.Findings = {
      {TFindingKind::Zero, -1.5, -1.25, -0.5, 0.25, "", 0},
      {TFindingKind::Minimum, 0, 0, -2, -2, "", 0},
      {TFindingKind::UndefinedFrom, 2, 2.5, 1, 0, "a \"quoted\", message", 0},
      {TFindingKind::Intersection, 3, 3.5, 4, 5, "", 1},
  };
  analysis.Spacing = 0.25;
  analysis.Area = {-4, 4, 0, 0, "a pole in the interval"};
  const std::vector<std::string> others = {"x", "max(x,1)"};
  // The fields of one line, already written as the file has them.
  const auto line = [](const std::vector<std::string>& fields) {
    std::string text;
    for (const std::string& field : fields) text += (text.empty() ? "" : ",") + field;
    return text + "\n";
  };
  EXPECT_EQ(AnalysisCsv(analysis, others),
            "kind,x,y,x_to,y_to,note\n" + line({"zero", S(-1.5), S(-0.5), S(-1.25), S(0.25), ""}) +
                line({"minimum", S(0), S(-2), "", "", ""}) +
                line({"undefined-from", S(2), S(1), S(2.5), "", "\"a \"\"quoted\"\", message\""}) +
                line({"intersection", S(3), S(4), S(3.5), S(5), "\"with max(x,1)\""}) +
                line({"area", S(-4), "", S(4), "", "a pole in the interval"}) +
                line({"scan", S(0.25), "", "", "", "zeros closer than this may be missed"}));

  analysis.Area = {-4, 4, 2.5, 1e-15, ""};
  const std::string csv = AnalysisCsv(analysis, others);
  EXPECT_NE(csv.find("\n" + line({"area", S(-4), S(2.5), S(4), "", "error " + S(1e-15)})),
            std::string::npos)
      << csv;

  TAnalysis refused;
  refused.Message = "Chybny vyraz";
  EXPECT_EQ(AnalysisCsv(refused, {}), "kind,x,y,x_to,y_to,note\nmessage,,,,,Chybny vyraz\n");
}

TEST_F(AnalysisWindowTest, SaveAsCsvThroughTheDialog) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("analysis.csv"));
  Draw({.expression = "x*x-2"});
  TAnalysisWindow& window = Open();

  dialogs.csvReplies = {std::nullopt};  // Cancel
  window.SaveCsv();
  EXPECT_FALSE(QFile::exists(path));

  dialogs.csvReplies = {path.toStdString()};
  window.SaveCsv();
  const std::string written = ReadFile(path);
  EXPECT_EQ(written, AnalysisCsv(window.Analysis(), window.Others()));
  EXPECT_NE(written.find("\nminimum,"), std::string::npos) << written;

  // A folder that is not there: refused, said, the earlier file kept.
  const std::string missing = folder.filePath(QStringLiteral("no/analysis.csv")).toStdString();
  dialogs.csvReplies = {missing};
  window.SaveCsv();
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0].rfind("Cannot save the analysis to " + missing + ": ", 0), 0u)
      << dialogs.errors[0];
  EXPECT_EQ(ReadFile(path), written);

  EXPECT_EQ(dialogs.csvNamesOffered,
            (std::vector<std::string>{"analysis.csv", "analysis.csv", path.toStdString()}));
}

// A progress service whose user cancels at the first turn. Reading the clock
// asks for attention, so the first poll gives that turn at once.
class TCancelAtOnce final : public TProgressService {
 public:
  TCancelAtOnce() : previous_(SetProgress(this)) {}
  ~TCancelAtOnce() override { SetProgress(previous_); }
  TCancelAtOnce(const TCancelAtOnce&) = delete;
  TCancelAtOnce& operator=(const TCancelAtOnce&) = delete;
  double Now() override {
    RaiseAttention();
    return 0;
  }
  bool DrawRuns(double /*seconds*/, std::int32_t /*done*/, std::int32_t /*expected*/) override {
    ++turns;
    return true;
  }
  void DrawEnded() override { ++ended; }
  int turns = 0;
  int ended = 0;

 private:
  TProgressService* previous_;
};

TEST_F(AnalysisWindowTest, ACancelledAnalysisShowsWhatItFound) {
  Draw({.expression = "x*x-2"});
  const QImage plane = Plane();
  {
    TCancelAtOnce progress;
    TAnalysisWindow& window = Open();
    EXPECT_EQ(progress.turns, 1);
    EXPECT_EQ(progress.ended, 1);  // the progress window is closed
    EXPECT_TRUE(window.Analysis().Cancelled);
    EXPECT_EQ(window.Status(), "The analysis was cancelled: only what it found before is listed.");
    EXPECT_EQ(window.Table()->model()->rowCount(),
              static_cast<int>(window.Analysis().Findings.size()));
    EXPECT_EQ(View().Marks().size(), window.Analysis().Findings.size());
  }
  EXPECT_EQ(Plane(), plane);
  // The next analysis runs to its end.
  ASSERT_TRUE(View().ZoomCentre(1));
  EXPECT_FALSE(AnalysisWindowOf(*Draw2D)->Analysis().Cancelled);
  EXPECT_EQ(OfKind(AnalysisWindowOf(*Draw2D)->Analysis(), TFindingKind::Zero).size(), 2u);
}

// What the complete analysis adds comes after the findings, a row and a
// mark each, its kind translated; numbers show in their shortest text.
TEST_F(AnalysisWindowTest, BreaksAsymptotesAndWhatIsNotDecided) {
  Draw({.expression = "(x*x-1)/(x-1)"});
  TAnalysisWindow& window = Open();
  const TAnalysis& analysis = window.Analysis();
  ASSERT_EQ(analysis.Features.size(), 1u) << AnalysisTable(analysis, {});
  const int row = static_cast<int>(analysis.Findings.size());
  ASSERT_EQ(window.Table()->model()->rowCount(), row + 1);
  EXPECT_EQ(Cell(window, row, 0), "Hole");
  EXPECT_EQ(Cell(window, row, 2).toStdString(), SignificantText(2));
  EXPECT_EQ(Cell(window, row, 5), "both sides tend to 2 (within 1.7763568394002505e-15)");
  ASSERT_EQ(View().Marks().size(), analysis.Findings.size() + 1);
  const TMark& hole = View().Marks().back();
  EXPECT_EQ(hole.Label, "Hole");
  ASSERT_EQ(hole.Dots.size(), 1u);
  EXPECT_EQ(hole.Dots[0].Y, 2);
  EXPECT_FALSE(hole.Dots[0].Filled);
  // The open dot is on the screen, white within: the curve does not show
  // through where it has no value. The plane keeps the curve.
  const std::optional<QPointF> at = View().MarkPosition(View().Marks().size() - 1);
  ASSERT_TRUE(at.has_value());
  const QPoint centre(static_cast<int>(std::lround(at->x())),
                      static_cast<int>(std::lround(at->y())));
  EXPECT_EQ(Shown().pixel(centre), qRgb(255, 255, 255));
  const QImage plane = Plane();
  int curve = 0;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx)
      curve += plane.pixel(centre + QPoint(dx, dy)) != qRgb(255, 255, 255);
  }
  EXPECT_GT(curve, 0) << "no curve in the plane at the hole";
  EXPECT_EQ(window.ProofText().toStdString().rfind(
                "Breaks: all in the range. Zeros: all in the range.", 0),
            0u)
      << window.ProofText().toStdString();

  // A jump has two open dots; what the proof cannot decide is named with
  // its interval and why.
  Draw({.expression = "exp(-1/(x*x))"});
  EXPECT_NE(window.ProofText().indexOf(QStringLiteral("Zeros: not decided on [")), -1)
      << window.ProofText().toStdString();
  EXPECT_NE(window.ProofText().indexOf(QStringLiteral("(|f| is below the double range).")), -1);
  EXPECT_NE(window.ProofText().indexOf(QStringLiteral("Extrema: not decided on [")), -1);
  Draw({.expression = "abs(x)/x"});
  const auto jump = std::find_if(View().Marks().begin(), View().Marks().end(),
                                 [](const TMark& mark) { return mark.Label == "Jump"; });
  ASSERT_NE(jump, View().Marks().end());
  EXPECT_EQ(jump->Dots, (std::vector<TMark::TDot>{{-1, false}, {1, false}}));

  // An asymptote at infinity is marked at the edge of the plane it leads to.
  Draw({.expression = "x+1/x"});
  const auto oblique =
      std::find_if(View().Marks().begin(), View().Marks().end(),
                   [](const TMark& mark) { return mark.Label == "Oblique asymptote"; });
  ASSERT_NE(oblique, View().Marks().end());
  EXPECT_EQ(oblique->X, -4);
  EXPECT_EQ(oblique->Y, -4);
}

// The window hands the analysis the curve's derivatives: extrema and
// inflection points are proved, the stretches where f rises and bends
// named; where a derivative cannot be formed, the engine's reason says so.
TEST_F(AnalysisWindowTest, ExtremaAndInflectionsProvedWithTheCurvesDerivatives) {
  Draw({.expression = "sin(x)"});
  TAnalysisWindow& window = Open();
  const std::string proof = window.ProofText().toStdString();
  for (const char* sentence : {"Extrema: all in the range.", "Inflection points: all in the range.",
                               "decreasing on [-4, -1.5707963", "concave on [-4, -3.1415926"}) {
    EXPECT_NE(proof.find(sentence), std::string::npos) << sentence << "\n" << proof;
  }
  const TAnalysis& analysis = window.Analysis();
  const int row = static_cast<int>(analysis.Findings.size());
  ASSERT_EQ(analysis.Features.size(), 3u) << AnalysisTable(analysis, {});
  EXPECT_EQ(Cell(window, row, 0), "Inflection point");
  EXPECT_EQ(View().Marks().size(), analysis.Findings.size() + 3);

  Draw({.expression = "fa(x)+x"});
  EXPECT_NE(window.ProofText().indexOf(
                QStringLiteral("Extrema: not proved. The derivative of fa cannot be formed.")),
            -1)
      << window.ProofText().toStdString();
}

// A session's Draws of the standard notation are analysed as they were
// drawn: the same findings as their twins in the panel's language, the
// derivatives' proofs and the intersections included.
TEST_F(AnalysisWindowTest, DrawsOfTheStandardNotationAreAnalysedAsDrawn) {
  Draw({.expression = "sin(x)"});
  Draw({.expression = "x*x-2"});
  TAnalysisWindow& window = Open();
  const std::string classic = AnalysisTable(window.Analysis(), {"sin(x)"});
  const QString classicProof = window.ProofText();
  Control_Panel->ClearButton->click();

  Control_Panel->Page().Panel.Notation = TNotation::Standard;
  Control_Panel->Page().Panel.Definitions = {"f(x) = x^2 - 2"};
  Draw({.expression = "sin(x)"});
  Draw({.expression = "f(x)"});
  ASSERT_EQ(window.CurveBox()->currentText(), "f(x)");
  EXPECT_EQ(window.Status(), QString());
  EXPECT_EQ(AnalysisTable(window.Analysis(), {"sin(x)"}), classic);
  EXPECT_EQ(window.ProofText(), classicProof);
}

TEST_F(AnalysisWindowTest, NumbersShortOnScreenAndWholeInCopyAndCsv) {
  Draw({.expression = "x-1.7320508"});
  TAnalysisWindow& window = Open();
  const int row = RowOf(window.Analysis(), TFindingKind::Zero, 1.7320508);
  ASSERT_GE(row, 0);
  const QAbstractItemModel& model = *window.Table()->model();
  const QModelIndex x = model.index(row, 1);
  EXPECT_EQ(model.data(x).toString(), "1.7320507999999999");
  EXPECT_EQ(model.data(x, Qt::ToolTipRole).toString(), "1.7320507999999999");
  const auto* shown =
      dynamic_cast<const QStyledItemDelegate*>(window.Table()->itemDelegateForIndex(x));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->displayText(model.data(x), QLocale(QLocale::Czech)), "1.7320508");
  EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "x, other end");
  EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), "y, other end");

  window.Copy();
  const std::string copied = QGuiApplication::clipboard()->text().toStdString();
  EXPECT_NE(copied.find("\nzero\t1.7320507999999999\t0\t"), std::string::npos) << copied;
  EXPECT_NE(copied.find("\nproof\t-4\t\t4\t\tzeros: all in the range\n"), std::string::npos);
  const std::string csv = AnalysisCsv(window.Analysis(), window.Others());
  EXPECT_NE(csv.find("\nproof,-4,,4,,zeros: all in the range\n"), std::string::npos) << csv;
}

}  // namespace
