/*
 * Shows what a complete analysis finds on one function curve of the page: a table of findings and
 * features, their marks in the plot, sentences on area and proof, and a CSV export. ShownCurves
 * picks the curves, AnalysisRequestFor turns one of them and the drawn window into a request, and
 * Analyse compiles and runs it, then hands the result to the model and the marks to the view. Rows
 * and marks share one order, findings before features, and MarkRow relies on it. AttachAnalysis
 * builds the window and chains it to the history and view handlers, so that an open window
 * analyses again after a change.
 */
#include "AnalysisWindow.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

#include "ControlPanel.h"
#include "Dialogs.h"
#include "Draw2D.h"
#include "FaultGuard.h"
#include "Files.h"
#include "Forms.h"
#include "History.h"
#include "Interrupt.h"
#include "NumberText.h"
#include "Numeric.h"
#include "PlotView.h"
#include "ProgressWatch.h"
#include "StandardText.h"
#include "ValueTable.h"

namespace {

// The longer text, for the cells of the model and the area sentences; ShownNumber gives the
// shortest one, for the delegate and the notes.
QString Significant(double value) { return QString::fromStdString(SignificantText(value)); }

// A bracket shows its right end; a single point (XTo == X) does not.
bool HasBracket(const TFinding& finding) { return finding.XTo != finding.X; }
// The value at the right end means something wherever both ends have one.
bool HasValueTo(const TFinding& finding) {
  // At the edge of a domain one end of the bracket lies where the curve is undefined, so there is
  // no second y to show, though the second x still is.
  return HasBracket(finding) && finding.Kind != TFindingKind::DefinedFrom &&
         finding.Kind != TFindingKind::UndefinedFrom;
}

// For the lifetime of one analysis, the progress service's turns as a long
// Draw has them (the analysis runs between Draws, never inside one, so the
// watches do not nest): its steps are the thousandths of the work that the
// complete analysis says it has done (Begin).
class TAnalysisWatch final : public TSamplingWatch {
 public:
  // done_ is declared before watch_, so it already holds its 0 when it is handed to the
  // constructor of watch_. Keep that order of the members.
  TAnalysisWatch() : watch_(done_, kSteps, 0) {}

  // Keeps the address of the caller's counter, not its value, since Poll reads it again on each
  // turn. The counter has to live as long as the polling goes on.
  void Begin(const std::int32_t& done, std::int32_t expected) override {
    source_ = &done;
    expected_ = expected;
  }
  void Poll() override {
    // Until Begin has been called there is no counter to read, and an expected count of 0 would
    // divide by zero; done_ then stays as it was.
    if (source_ != nullptr && expected_ > 0) {
      // The product is formed in 64 bits: 3,000,000 of 4,000,000 steps times 1000 is
      // 3,000,000,000, too large for 32 bits, while the quotient 750 fits again.
      done_ = static_cast<std::int32_t>(std::int64_t{*source_} * kSteps / expected_);
    }
    // Polled even before Begin, so an interrupt is noticed from the start. Analyse and
    // IntegrateInterval catch DrawInterrupted around the work they give this watch to.
    PollInterrupt();
  }

 private:
  static constexpr std::int32_t kSteps = 1000;
  std::int32_t done_ = 0;
  const std::int32_t* source_ = nullptr;
  std::int32_t expected_ = 0;
  TProgressWatch watch_;
};

// Shows the numbers of the table's middle columns in the shortest text;
// the model's own text (17 digits, as Copy has them) is the tool tip.
class TShortestNumbers final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Reads the model's text back into a number with from_chars, which knows no locale and so
  // expects the point as the decimal sign, and writes that number anew in its shortest form.
  QString displayText(const QVariant& value, const QLocale& locale) const override {
    const std::string text = value.toString().toStdString();
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be one number. An empty cell, such as the other end of a finding without
    // a bracket, a number out of range, or trailing characters leave the text as the model gave
    // it.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
      return QStyledItemDelegate::displayText(value, locale);
    }
    return ShownNumber(number);
  }
};

// A note is quoted only where it must be: a comma, a quote or a line break.
void AppendCsvField(std::string& text, const std::string& field) {
  text += field.find_first_of(",\"\r\n") == std::string::npos ? field : QuotedCsvCell(field);
}

// Writes one line of six fields. The first five go out as they are, so callers must pass words and
// numbers without commas or quotes there; the note alone is checked for quoting.
void AppendCsvLine(std::string& text, const std::string& kind, const std::string& x,
                   const std::string& y, const std::string& xTo, const std::string& yTo,
                   const std::string& note) {
  text += kind + ',' + x + ',' + y + ',' + xTo + ',' + yTo + ',';
  AppendCsvField(text, note);
  text += '\n';
}

}  // namespace

// Keeps the order of the page, on which Refresh and SelectCurve rely when they take the last
// element for the latest Draw. Entry.Step is an index into the history's steps and later serves to
// find the same curve again.
std::vector<TAnalysedCurve> ShownCurves(const THistory& history) {
  std::vector<TAnalysedCurve> curves;
  for (const TPageEntry& entry : history.Page()) {
    // Zeros, extrema and areas are of y = f(x): a parametric or polar curve
    // has no y at an x to look for them in.
    const TDrawSettings& settings = history.Steps()[entry.Step].Settings;
    if (entry.Shown && settings.Kind == TCurveKind::Function) {
      curves.push_back({entry.Step, settings.Expression, settings});
    }
  }
  return curves;
}

// Asks for the curve at index over the x range now drawn, with the other curves' texts as partners
// for intersections. The index is not checked here; Analyse does that before it calls.
TAnalysisRequest AnalysisRequestFor(const std::vector<TAnalysedCurve>& curves, std::size_t index,
                                    const TDraw2D& plot) {
  TAnalysisRequest request;
  request.Expression = curves[index].Expression;
  const TWorldWindow window = DrawnWindow(plot);
  request.XFrom = window.XMin;
  request.XTo = window.XMax;
  request.Columns = plot.PlaneWidth();
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const std::string& other = curves[i].Expression;
    // Each partner is listed once and the curve itself is left out, compared by text. With the
    // curves sin(x), x, sin(x), x and index 0, Others becomes just x: the third equals the
    // request's own text and the fourth is already listed.
    if (i == index || other == request.Expression) continue;
    if (std::find(request.Others.begin(), request.Others.end(), other) != request.Others.end()) {
      continue;
    }
    request.Others.push_back(other);
  }
  // Extrema and inflection points are proved with the curve's derivatives.
  DeriveForAnalysis(request);
  return request;
}

// The switch has no default, so a compiler that warns of unhandled enumerators points here when a
// kind is added. The empty text at the end serves a value outside the enumeration.
QString FindingKindLabel(TFindingKind kind) {
  switch (kind) {
    case TFindingKind::Zero:
      return QCoreApplication::translate("AnalysisWindow", "Zero");
    case TFindingKind::ZeroInterval:
      return QCoreApplication::translate("AnalysisWindow", "Zero interval");
    case TFindingKind::Pole:
      return QCoreApplication::translate("AnalysisWindow", "Pole or jump");
    case TFindingKind::Minimum:
      return QCoreApplication::translate("AnalysisWindow", "Minimum");
    case TFindingKind::Maximum:
      return QCoreApplication::translate("AnalysisWindow", "Maximum");
    case TFindingKind::Intersection:
      return QCoreApplication::translate("AnalysisWindow", "Intersection");
    case TFindingKind::DefinedFrom:
      return QCoreApplication::translate("AnalysisWindow", "Defined from");
    case TFindingKind::UndefinedFrom:
      return QCoreApplication::translate("AnalysisWindow", "Undefined from");
    case TFindingKind::YIntercept:
      return QCoreApplication::translate("AnalysisWindow", "y-intercept");
  }
  return {};
}

// The note as the CSV export has it, in untranslated English; the model words its own translated
// note for an intersection. Other is an index into the same list of texts the request carried, and
// an index beyond it gives an empty note.
std::string FindingNote(const TFinding& finding, const std::vector<std::string>& others) {
  if (finding.Kind == TFindingKind::Intersection) {
    return finding.Other < others.size() ? "with " + others[finding.Other] : std::string();
  }
  return finding.Text;
}

// Turns a finding into the mark that belongs to its table row. It starts from the finding's own
// point and kind label, and the switch changes what does not suit some kinds.
TMark FindingMark(const TFinding& finding, const std::vector<std::string>& others) {
  TMark mark{finding.X, finding.Y, FindingKindLabel(finding.Kind).toStdString()};
  switch (finding.Kind) {
    case TFindingKind::Pole:
      // A pole has no value to place a mark at, so the mark goes on the x axis.
      mark.Y = 0;
      break;
    case TFindingKind::DefinedFrom:
      // From left to right the curve begins inside the bracket, so its right end is the one where
      // the curve is defined.
      mark.X = finding.XTo;
      break;
    case TFindingKind::Intersection:
      // With an index beyond the list the mark keeps the plain label "Intersection" set above.
      if (finding.Other < others.size()) {
        mark.Label = QCoreApplication::translate("AnalysisWindow", "Intersection with %1")
                         .arg(QString::fromStdString(others[finding.Other]))
                         .toStdString();
      }
      break;
    default:
      break;
  }
  return mark;
}

QString ShownNumber(double value) { return QString::fromStdString(ShortestText(value)); }

QString FeatureKindLabel(TFeatureKind kind) {
  switch (kind) {
    case TFeatureKind::VerticalAsymptote:
      return QCoreApplication::translate("AnalysisWindow", "Vertical asymptote");
    case TFeatureKind::Hole:
      return QCoreApplication::translate("AnalysisWindow", "Hole");
    case TFeatureKind::Jump:
      return QCoreApplication::translate("AnalysisWindow", "Jump");
    case TFeatureKind::Break:
      return QCoreApplication::translate("AnalysisWindow", "Break");
    case TFeatureKind::Inflection:
      return QCoreApplication::translate("AnalysisWindow", "Inflection point");
    case TFeatureKind::Constant:
      return QCoreApplication::translate("AnalysisWindow", "Constant");
    case TFeatureKind::HorizontalAsymptote:
      return QCoreApplication::translate("AnalysisWindow", "Horizontal asymptote");
    case TFeatureKind::ObliqueAsymptote:
      return QCoreApplication::translate("AnalysisWindow", "Oblique asymptote");
    case TFeatureKind::Overflow:
      return QCoreApplication::translate("AnalysisWindow", "Overflow of the engine");
    case TFeatureKind::Underflow:
      return QCoreApplication::translate("AnalysisWindow", "Underflow to 0");
  }
  return {};
}

// The same fields mean different things by kind. Bound is the size |f| reaches near a vertical
// asymptote, but the |x| from which on a horizontal one holds; Y and YTo are the two one-sided
// limits of a jump, but slope and intercept of an oblique asymptote. Check the kind before reusing
// a field.
QString FeatureNoteText(const TFeature& feature) {
  const QString bound = ShownNumber(feature.Bound), within = ShownNumber(feature.Within);
  switch (feature.Kind) {
    case TFeatureKind::VerticalAsymptote: {
      // The text is chosen at run time, so translate below sees a variable. QT_TRANSLATE_NOOP
      // marks each literal where it stands, so that Qt's tools still collect it for translation.
      const char* text =
          feature.Sides == TSides::Both
              ? QT_TRANSLATE_NOOP("AnalysisWindow", "|f| grows to %1 at %2 from it on both sides")
          : feature.Sides == TSides::Left
              ? QT_TRANSLATE_NOOP("AnalysisWindow", "|f| grows to %1 at %2 from it on the left")
              : QT_TRANSLATE_NOOP("AnalysisWindow", "|f| grows to %1 at %2 from it on the right");
      return QCoreApplication::translate("AnalysisWindow", text).arg(bound, within);
    }
    case TFeatureKind::Hole:
      return QCoreApplication::translate("AnalysisWindow", "both sides tend to %1 (within %2)")
          .arg(ShownNumber(feature.Y), within);
    case TFeatureKind::Jump:
      return QCoreApplication::translate("AnalysisWindow",
                                         "the left side tends to %1, the right side to %2")
          .arg(ShownNumber(feature.Y), ShownNumber(feature.YTo));
    case TFeatureKind::Break:
      return QCoreApplication::translate("AnalysisWindow", "the values do not settle");
    case TFeatureKind::Inflection:
      return QCoreApplication::translate("AnalysisWindow", "f'' changes sign");
    case TFeatureKind::Constant:
      return QCoreApplication::translate("AnalysisWindow", "the values differ by at most %1")
          .arg(within);
    case TFeatureKind::HorizontalAsymptote:
      return QCoreApplication::translate("AnalysisWindow", "f lies within %1 of it for |x| >= %2")
          .arg(within, bound);
    case TFeatureKind::ObliqueAsymptote:
      return QCoreApplication::translate(
                 "AnalysisWindow",
                 "y = %1 x + %2; f minus it lies within %3 of 0 for |x| >= %4, term by term")
          .arg(ShownNumber(feature.Y), ShownNumber(feature.YTo), within, bound);
    case TFeatureKind::Overflow:
      return QCoreApplication::translate("AnalysisWindow",
                                         "the engine overflows; f lies in [%1, %2]")
          .arg(ShownNumber(feature.Y), ShownNumber(feature.YTo));
    case TFeatureKind::Underflow:
      return QCoreApplication::translate("AnalysisWindow", "the engine gives 0; |f| <= %1")
          .arg(within);
  }
  return {};
}

// Makes the mark for a feature's row; from and to are the ends of the analysed range, needed where
// the feature lies out towards infinity rather than at a point.
TMark FeatureMark(const TFeature& feature, double from, double to) {
  // Each end is halved before adding, because the sum could overflow: 1e308 and 1.6e308 add up to
  // more than a double holds, while 5e307 + 8e307 gives 1.3e308.
  const double middle = feature.X / 2 + feature.XTo / 2;
  TMark mark{middle, feature.Y, FeatureKindLabel(feature.Kind).toStdString()};
  switch (feature.Kind) {
    case TFeatureKind::VerticalAsymptote:
    case TFeatureKind::Break:
    case TFeatureKind::Underflow:
      // These kinds have no single height of their own, or the engine's value is 0 there, so the
      // mark sits on the x axis.
      mark.Y = 0;
      break;
    case TFeatureKind::Hole:
      mark.Dots = {{feature.Y, false}};
      break;
    case TFeatureKind::Jump:
      // One dot for each side at the same x: Y is what the left side tends to, YTo what the right
      // side tends to.
      mark.Dots = {{feature.Y, false}, {feature.YTo, false}};
      break;
    case TFeatureKind::Inflection:
      mark.X = feature.X;
      break;
    case TFeatureKind::HorizontalAsymptote:
    case TFeatureKind::ObliqueAsymptote: {
      // An asymptote is marked at the edge of the range on its own side. For the range -10 to 10
      // and a negative X that is x = -10; with slope 2 and intercept 1 the line's height there is
      // 2 * -10 + 1 = -19. min and max keep this right if the ends come in reverse order.
      mark.X = feature.X < 0 ? std::min(from, to) : std::max(from, to);
      mark.Y = feature.Kind == TFeatureKind::HorizontalAsymptote ? feature.Y
                                                                 : feature.Y * mark.X + feature.YTo;
      break;
    }
    case TFeatureKind::Constant:
    // Both keep the middle of their interval and Y. For an overflow Y is the lower end of the
    // enclosure that the note gives as [Y, YTo].
    case TFeatureKind::Overflow:
      break;
  }
  return mark;
}

namespace {

// Names the subject of one sentence of the proof. Intersections are proved separately for each
// partner curve, so the partner's text is part of the name when the index is in the list.
QString KindName(const TKindProof& kind, const std::vector<std::string>& others) {
  switch (kind.Kind) {
    case TProofKind::Zeros:
      return QCoreApplication::translate("AnalysisWindow", "Zeros");
    case TProofKind::Breaks:
      return QCoreApplication::translate("AnalysisWindow", "Breaks");
    case TProofKind::Extrema:
      return QCoreApplication::translate("AnalysisWindow", "Extrema");
    case TProofKind::Inflections:
      return QCoreApplication::translate("AnalysisWindow", "Inflection points");
    case TProofKind::Intersections:
      return kind.Other < others.size()
                 ? QCoreApplication::translate("AnalysisWindow", "Intersections with %1")
                       .arg(QString::fromStdString(others[kind.Other]))
                 : QCoreApplication::translate("AnalysisWindow", "Intersections");
  }
  return {};
}

// These are parts of a sentence, without a capital or a full stop: ProofSummary puts them in
// brackets behind an interval or after "not proved:".
QString ReasonText(TProofReason reason) {
  switch (reason) {
    case TProofReason::None:
      return {};
    case TProofReason::Budget:
      return QCoreApplication::translate("AnalysisWindow", "the budget ended");
    case TProofReason::Stopped:
      return QCoreApplication::translate("AnalysisWindow", "the analysis was stopped");
    case TProofReason::Underflow:
      return QCoreApplication::translate("AnalysisWindow", "|f| is below the double range");
    case TProofReason::Unresolved:
      return QCoreApplication::translate("AnalysisWindow", "not resolved");
    case TProofReason::NoDerivative:
      return QCoreApplication::translate("AnalysisWindow", "no derivative was given");
    case TProofReason::NotOnIntervals:
      return QCoreApplication::translate("AnalysisWindow",
                                         "the expression cannot be evaluated on intervals");
    case TProofReason::NotFormed:
      return QCoreApplication::translate("AnalysisWindow", "its derivative cannot be formed");
  }
  return {};
}

QString Interval(double from, double to) {
  return QStringLiteral("[%1, %2]").arg(ShownNumber(from), ShownNumber(to));
}

// The intervals listed in a sentence: the first few, then how many more.
constexpr std::size_t kIntervalsListed = 6;

// Joins one phrase per run, chosen by its sign. Runs of sign 1 on 0 to 1 and -1 on 1 to 3 give
// "increasing on [0, 1]; decreasing on [1, 3]". The three texts are translated here through
// variables, so callers must mark them with QT_TRANSLATE_NOOP; the full stop is theirs to add as
// well.
QString SignStretches(const std::vector<TSignRun>& runs, const char* plus, const char* minus,
                      const char* zero) {
  QStringList parts;
  for (const TSignRun& run : runs) {
    const char* text = run.Sign > 0 ? plus : (run.Sign < 0 ? minus : zero);
    parts << QCoreApplication::translate("AnalysisWindow", text).arg(Interval(run.From, run.To));
  }
  return parts.join(QStringLiteral("; "));
}

}  // namespace

// Puts the proof into sentences: one for each kind, then the stretches of monotonicity and
// convexity, the resolution, and the budget if it ran out.
QString ProofSummary(const TAnalysis& analysis, const std::vector<std::string>& others) {
  const TAnalysisProof& proof = analysis.Proof;
  // The empty text is also a signal: Analyse hides the proof label on it and shows the scan's
  // spacing instead.
  if (!proof.Done || !analysis.Message.empty()) return {};
  QStringList sentences;
  for (const TKindProof& kind : proof.Kinds) {
    const QString name = KindName(kind, others);
    switch (kind.Status) {
      case TProofStatus::Complete:
        sentences
            << QCoreApplication::translate("AnalysisWindow", "%1: all in the range.").arg(name);
        break;
      case TProofStatus::Undecided: {
        QStringList open;
        std::size_t count = 0;
        for (const TUndecided& u : proof.Undecided) {
          // All kinds share one list of undecided intervals. Other must match as well as the kind,
          // or the open intervals of the intersections with two different curves would be mixed.
          if (u.Kind != kind.Kind || u.Other != kind.Other) continue;
          // Counting goes on past the limit so that the rest can be named: with 9 open intervals,
          // 6 are listed and "3 more" follows.
          if (++count <= kIntervalsListed) {
            open << QCoreApplication::translate("AnalysisWindow", "%1 (%2)")
                        .arg(Interval(u.From, u.To), ReasonText(u.Reason));
          }
        }
        QString list = open.join(QStringLiteral(", "));
        if (count > kIntervalsListed) {
          const auto more = static_cast<int>(count - kIntervalsListed);
          // translate fills in %n itself and picks the plural form from the number, while %1 stays
          // in place for the list.
          list = QCoreApplication::translate("AnalysisWindow", "%1 and %n more", nullptr, more)
                     .arg(list);
        }
        // The form of arg with two texts fills both places in one pass, so a percent sign in the
        // name, which may hold an expression, is not taken for a placeholder.
        sentences << QCoreApplication::translate("AnalysisWindow", "%1: not decided on %2.")
                         .arg(name, list);
        break;
      }
      case TProofStatus::Unproved:
        // A refusal by the engine says more than the general reason, so it goes first and Reason
        // is not used then.
        if (kind.Refusal) {
          // The engine's message is a sentence of its own.
          sentences << QCoreApplication::translate("AnalysisWindow", "%1: not proved. %2.")
                           .arg(name, StandardMessageText(kind.Refusal));
          break;
        }
        sentences << QCoreApplication::translate("AnalysisWindow", "%1: not proved: %2.")
                         .arg(name, ReasonText(kind.Reason));
        break;
    }
  }
  // With no runs there is nothing to state, and without this test a lone full stop would be
  // written. The same holds for convexity below.
  if (!proof.Monotonic.empty()) {
    sentences << SignStretches(proof.Monotonic,
                               QT_TRANSLATE_NOOP("AnalysisWindow", "increasing on %1"),
                               QT_TRANSLATE_NOOP("AnalysisWindow", "decreasing on %1"),
                               QT_TRANSLATE_NOOP("AnalysisWindow", "constant on %1")) +
                     QStringLiteral(".");
  }
  if (!proof.Convexity.empty()) {
    sentences << SignStretches(proof.Convexity, QT_TRANSLATE_NOOP("AnalysisWindow", "convex on %1"),
                               QT_TRANSLATE_NOOP("AnalysisWindow", "concave on %1"),
                               QT_TRANSLATE_NOOP("AnalysisWindow", "straight on %1")) +
                     QStringLiteral(".");
  }
  sentences << QCoreApplication::translate(
                   "AnalysisWindow", "Points closer than %1 to one listed are counted with it.")
                   .arg(ShownNumber(proof.Resolution));
  if (proof.BudgetEnded) {
    sentences << QCoreApplication::translate("AnalysisWindow",
                                             "The budget of %1 subdivisions ended a proof.")
                     .arg(proof.Budget);
  }
  return sentences.join(QLatin1Char(' '));
}

// The export is meant to be read by programs: kinds and notes are in fixed English whatever the
// window's language. After the header come findings, features, the area, the scan's spacing and
// the proof, in that order.
std::string AnalysisCsv(const TAnalysis& analysis, const std::vector<std::string>& others) {
  std::string text = "kind,x,y,x_to,y_to,note\n";
  // A refused expression has no results, so its message becomes the one row below the header.
  if (!analysis.Message.empty()) {
    AppendCsvLine(text, "message", "", "", "", "", analysis.Message);
    return text;
  }
  for (const TFinding& finding : analysis.Findings) {
    AppendCsvLine(
        text, FindingKindName(finding.Kind), SignificantText(finding.X), SignificantText(finding.Y),
        HasBracket(finding) ? SignificantText(finding.XTo) : "",
        HasValueTo(finding) ? SignificantText(finding.YTo) : "", FindingNote(finding, others));
  }
  for (const TAnalysisRow& row : FeatureRows(analysis)) {
    AppendCsvLine(text, row.Kind, row.X, row.Y, row.XTo, row.YTo, row.Note);
  }
  const TArea& area = analysis.Area;
  const bool refused = !area.Refusal.empty();
  // The area is fitted into the point columns: x and x_to hold the ends and y the area itself, so
  // the area from 0 to 2 has 0 under x and 2 under x_to. When it was refused y stays empty and the
  // note gives the reason instead of the error estimate.
  AppendCsvLine(text, "area", SignificantText(area.From),
                refused ? "" : SignificantText(area.Value), SignificantText(area.To), "",
                refused ? area.Refusal : "error " + SignificantText(area.ErrorEstimate));
  // The spacing of the scan stands in the x column, as it is a distance in x.
  AppendCsvLine(text, "scan", SignificantText(analysis.Spacing), "", "", "",
                "zeros closer than this may be missed");
  for (const TAnalysisRow& row : ProofRows(analysis, others)) {
    AppendCsvLine(text, row.Kind, row.X, row.Y, row.XTo, row.YTo, row.Note);
  }
  return text;
}

// ---------------------------------------------------------------- the model

void TAnalysisModel::SetAnalysis(TAnalysis analysis, std::vector<std::string> others) {
  // Both members change between the two reset calls, so the view never reads rows of one analysis
  // with the partners of another. The list must be the one the analysis was requested with, since
  // intersections refer to it by index.
  beginResetModel();
  analysis_ = std::move(analysis);
  others_ = std::move(others);
  endResetModel();
}

// The table is flat, so an item has no children and a valid parent gives 0. Findings take the
// first rows and features the rest, the order in which Analyse builds the marks.
int TAnalysisModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0
                          : static_cast<int>(analysis_.Findings.size() + analysis_.Features.size());
}

int TAnalysisModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 6;
}

// Serves display text, alignment and tool tips; other roles get an empty value. The texts keep
// their full digits, and the shortening is left to the delegate.
QVariant TAnalysisModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const int column = index.column();
  if (role == Qt::TextAlignmentRole && column >= 1 && column <= 4) {
    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
  }
  // The numbers' full text is their tool tip; the view shows them short.
  if (role == Qt::ToolTipRole && column >= 1 && column <= 4) return data(index, Qt::DisplayRole);
  const auto row = static_cast<std::size_t>(index.row());
  // Rows past the findings count into the features: with 3 findings, row 4 is feature 1.
  if (row >= analysis_.Findings.size()) {
    // The tool tips of the numbers still work here, as they have come back in as a request for the
    // display text.
    if (role != Qt::DisplayRole) return {};
    const TFeature& feature = analysis_.Features[row - analysis_.Findings.size()];
    // Supplies just the four number columns. Kind and note come from the translated functions
    // instead of from this row.
    const TAnalysisRow text = FeatureRow(feature);
    switch (column) {
      case 0:
        return FeatureKindLabel(feature.Kind);
      case 1:
        return QString::fromStdString(text.X);
      case 2:
        return QString::fromStdString(text.Y);
      case 3:
        return QString::fromStdString(text.XTo);
      case 4:
        return QString::fromStdString(text.YTo);
      default:
        return FeatureNoteText(feature);
    }
  }
  const TFinding& finding = analysis_.Findings[row];
  if (role == Qt::DisplayRole) {
    switch (column) {
      case 0:
        return FindingKindLabel(finding.Kind);
      case 1:
        return Significant(finding.X);
      case 2:
        return Significant(finding.Y);
      case 3:
        return HasBracket(finding) ? Significant(finding.XTo) : QString();
      case 4:
        return HasValueTo(finding) ? Significant(finding.YTo) : QString();
      default:
        // Worded anew rather than taken from FindingNote, because the table's note is translated
        // and the export's is not.
        if (finding.Kind == TFindingKind::Intersection && finding.Other < others_.size()) {
          return QCoreApplication::translate("AnalysisWindow", "with %1")
              .arg(QString::fromStdString(others_[finding.Other]));
        }
        return QString::fromStdString(finding.Text);
    }
  }
  return {};
}

QVariant TAnalysisModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Rows are numbered from 1 for the reader.
  if (orientation == Qt::Vertical) return section + 1;
  switch (section) {
    case 0:
      return QCoreApplication::translate("AnalysisWindow", "Kind");
    case 1:
      return QStringLiteral("x");
    case 2:
      return QStringLiteral("y");
    // A bracket's or an interval's other end.
    case 3:
      return QCoreApplication::translate("AnalysisWindow", "x, other end");
    case 4:
      return QCoreApplication::translate("AnalysisWindow", "y, other end");
    default:
      return QCoreApplication::translate("AnalysisWindow", "Note");
  }
}

// ---------------------------------------------------------------- the window

TAnalysisWindow::TAnalysisWindow(TControl_Panel& panel, TDraw2D& plot, TPlotView& view,
                                 QWidget* parent)
    : QWidget(parent, Qt::Window),
      panel_(panel),
      plot_(plot),
      view_(view),
      curveBox_(new QComboBox(this)),
      status_(new QLabel(this)),
      table_(new QTableView(this)),
      area_(new QLabel(this)),
      scan_(new QLabel(this)),
      proof_(new QLabel(this)),
      intervalFrom_(new QLineEdit(this)),
      intervalTo_(new QLineEdit(this)),
      interval_(new QLabel(this)) {
  CloseOnEscape(*this);
  setWindowTitle(QCoreApplication::translate("AnalysisWindow", "Analysis"));
  // Must come before the connection to selectionModel() below: the view gets its selection model
  // for this model here.
  table_->setModel(&model_);
  for (int column = 1; column <= 4; ++column) {
    // A view does not take ownership of its delegates; the table as parent is what deletes them.
    table_->setItemDelegateForColumn(column, new TShortestNumbers(table_));
  }
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The model is reset by each analysis, which makes a new selection model
  // unnecessary: the view keeps this one.
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // SelectRow sets selecting_ while it moves the selection and then marks the row
            // itself, so the signal must not mark it a second time.
            if (current.isValid() && !selecting_) {
              InvokeHandler([this, row = current.row()] { MarkRow(row); });
            }
          });
  connect(curveBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // filling_ is set while the code itself changes the box. Without the test, each of those
    // changes could start an analysis of its own.
    if (!filling_) InvokeHandler([this, index] { SelectCurve(index); });
  });
  for (QLabel* label : {status_, area_, scan_, proof_, interval_}) {
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }

  auto* curve = new QHBoxLayout;
  curve->addWidget(new QLabel(QCoreApplication::translate("AnalysisWindow", "Curve:"), this));
  curve->addWidget(curveBox_, 1);
  auto* copy = new QPushButton(QCoreApplication::translate("AnalysisWindow", "Copy"), this);
  auto* save =
      new QPushButton(QCoreApplication::translate("AnalysisWindow", "Save as CSV\u2026"), this);
  connect(copy, &QPushButton::clicked, this, [this] { InvokeHandler([this] { Copy(); }); });
  connect(save, &QPushButton::clicked, this, [this] { InvokeHandler([this] { SaveCsv(); }); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(copy);
  buttons->addWidget(save);
  buttons->addStretch();
  // The area over an interval of the user's own: the ends as texts, read
  // when Integrate (or Enter in either box) is pressed.
  auto* integrate =
      new QPushButton(QCoreApplication::translate("AnalysisWindow", "Integrate"), this);
  const auto askIntegral = [this] {
    InvokeHandler([this] {
      IntegrateInterval(intervalFrom_->text().toStdString(), intervalTo_->text().toStdString());
    });
  };
  connect(integrate, &QPushButton::clicked, this, askIntegral);
  connect(intervalFrom_, &QLineEdit::returnPressed, this, askIntegral);
  connect(intervalTo_, &QLineEdit::returnPressed, this, askIntegral);
  intervalFrom_->setPlaceholderText(QCoreApplication::translate("AnalysisWindow", "from"));
  intervalTo_->setPlaceholderText(QCoreApplication::translate("AnalysisWindow", "to"));
  auto* intervalRow = new QHBoxLayout;
  intervalRow->addWidget(
      new QLabel(QCoreApplication::translate("AnalysisWindow", "Area from"), this));
  intervalRow->addWidget(intervalFrom_);
  intervalRow->addWidget(new QLabel(QCoreApplication::translate("AnalysisWindow", "to"), this));
  intervalRow->addWidget(intervalTo_);
  intervalRow->addWidget(integrate);
  intervalRow->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(curve);
  layout->addWidget(status_);
  layout->addWidget(table_, 1);
  layout->addWidget(area_);
  layout->addWidget(scan_);
  layout->addWidget(proof_);
  layout->addLayout(intervalRow);
  layout->addWidget(interval_);
  layout->addLayout(buttons);
  resize(720, 420);
}

// Reads the curves from the history again and keeps the user's choice across the change. While
// chosenLast_ holds, the window follows the latest Draw; otherwise it stays with the curve of step
// chosenStep_ as long as that is on the page.
void TAnalysisWindow::Refresh() {
  curves_ = ShownCurves(panel_.History());
  std::size_t index = curves_.empty() ? 0 : curves_.size() - 1;
  if (!chosenLast_) {
    const auto chosen = std::find_if(curves_.begin(), curves_.end(), [this](const auto& curve) {
      return curve.Step == chosenStep_;
    });
    if (chosen != curves_.end()) {
      index = static_cast<std::size_t>(chosen - curves_.begin());
    } else {
      chosenLast_ = true;  // gone from the page: back to the last Draw
    }
  }
  // Clearing the box moves its index to -1 and the first item added moves it to 0, so its signals
  // are ignored until the right entry is set.
  filling_ = true;
  curveBox_->clear();
  for (const TAnalysedCurve& curve : curves_) {
    curveBox_->addItem(ShownText(curve.Expression));
  }
  curveBox_->setCurrentIndex(curves_.empty() ? -1 : static_cast<int>(index));
  filling_ = false;
  // Called once the box is final, because Analyse takes the curve from the box's index.
  Analyse();
}

// Reached from the box's signal and open to direct calls, so the index is checked; -1 is what an
// empty box reports.
void TAnalysisWindow::SelectCurve(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= curves_.size()) return;
  const auto position = static_cast<std::size_t>(index);
  chosenStep_ = curves_[position].Step;
  // Choosing the last curve means following the latest Draw. Of three curves, index 2 lets the
  // window move on to a fourth one, while index 1 keeps it on that step.
  chosenLast_ = position + 1 == curves_.size();
  // After a direct call the box still shows the old curve. It is moved under filling_, or its
  // signal would come back into this method.
  if (curveBox_->currentIndex() != index) {
    filling_ = true;
    curveBox_->setCurrentIndex(index);
    filling_ = false;
  }
  Analyse();
}

// Runs the analysis of the curve in the box and renews everything shown: rows, marks and labels.
// Without a curve or a drawn window it empties the rows and marks but still renews the labels.
void TAnalysisWindow::Analyse() {
  const int index = curveBox_->currentIndex();
  // Both scales are zero until the first Draw maps a window.
  const bool drawn = plot_.ScaleX != 0 && plot_.ScaleY != 0;
  if (index < 0 || static_cast<std::size_t>(index) >= curves_.size() || !drawn) {
    model_.SetAnalysis({}, {});
    view_.SetMarks({});
  } else {
    TAnalysisRequest request = AnalysisRequestFor(curves_, static_cast<std::size_t>(index), plot_);
    request.Parameters = panel_.ParametersInForce();
    // Each curve as its Draw read it (a session's Draws may be of the
    // standard notation): the others' Draws in the order of request.Others,
    // which lists each text once.
    std::vector<TDrawSettings> others;
    // The Draw settings are collected in step with request.Others, one for each text. The texts
    // came from these same curves, so the search finds one.
    for (const std::string& other : request.Others) {
      const auto first = std::find_if(curves_.begin(), curves_.end(), [&](const TAnalysedCurve& c) {
        return c.Expression == other;
      });
      others.push_back(first->Settings);
    }
    TAnalysis analysis;
    // An empty message means that the expressions compiled. Otherwise the analysis is not run, and
    // the message is the whole result that Status and the export give.
    analysis.Message =
        CompileAsDrawn(request, curves_[static_cast<std::size_t>(index)].Settings, others);
    if (analysis.Message.empty()) {
      TAnalysisWatch watch;
      try {
        // If this throws, nothing is assigned, so the handler below marks an analysis without
        // findings as cancelled.
        analysis = AnalyzeCurveCompletely(request, watch);
      } catch (const DrawInterrupted&) {
        // The analysis keeps what it found when stopped; this only makes sure.
        analysis.Cancelled = true;
      }
    }
    // One mark a row, in the rows' order.
    std::vector<TMark> marks;
    // Position in this list is the link between table and plot: MarkRow uses a row's number as the
    // index of its mark. A finding or feature without a mark would shift those after it.
    marks.reserve(analysis.Findings.size() + analysis.Features.size());
    for (const TFinding& finding : analysis.Findings) {
      marks.push_back(FindingMark(finding, request.Others));
    }
    for (const TFeature& feature : analysis.Features) {
      marks.push_back(FeatureMark(feature, request.XFrom, request.XTo));
    }
    // The analysis is moved away here, so whatever needs it, such as the marks above, has to be
    // done before.
    model_.SetAnalysis(std::move(analysis), request.Others);
    view_.SetMarks(std::move(marks));
  }
  // The texts from here on are built from the stored analysis, so they have to follow SetAnalysis.
  // An empty text hides its label and frees its room in the layout.
  status_->setText(Status());
  status_->setVisible(!status_->text().isEmpty());
  area_->setText(AreaText());
  // What the proof says takes the place of the scan's spacing.
  proof_->setText(ProofText());
  proof_->setVisible(!proof_->text().isEmpty());
  scan_->setText(ScanText());
  // isHidden tells whether the proof label itself was hidden. isVisible would not do: it is also
  // false while the whole window is not yet shown, and the menu action calls Refresh before
  // show().
  scan_->setVisible(proof_->isHidden());
}

QString TAnalysisWindow::ProofText() const {
  if (curves_.empty()) return {};
  return ProofSummary(Analysis(), Others());
}

// Says why the table is empty or incomplete; the empty text stands for an analysis that ran to its
// end. A message is tested first, since nothing was analysed then.
QString TAnalysisWindow::Status() const {
  if (curves_.empty())
    return QCoreApplication::translate("AnalysisWindow", "No curve is shown on this page.");
  const TAnalysis& analysis = Analysis();
  if (!analysis.Message.empty()) {
    return QCoreApplication::translate("AnalysisWindow", "The expression cannot be analysed: %1")
        .arg(QString::fromStdString(analysis.Message));
  }
  if (analysis.Cancelled) {
    return QCoreApplication::translate(
        "AnalysisWindow", "The analysis was cancelled: only what it found before is listed.");
  }
  return {};
}

namespace {

// The area over an interval as the window says it; a refusal's reason is
// the analysis's English words, translated here.
QString AreaSentence(const TArea& area) {
  // The ends are stated for a refusal too, so whoever fills a TArea must set From and To along
  // with the reason.
  if (!area.Refusal.empty()) {
    return QCoreApplication::translate("AnalysisWindow", "No area from %1 to %2: %3")
        .arg(Significant(area.From), Significant(area.To),
             QCoreApplication::translate("TAnalysis", area.Refusal.c_str()));
  }
  return QCoreApplication::translate("AnalysisWindow", "Area from %1 to %2: %3 (error estimate %4)")
      .arg(Significant(area.From), Significant(area.To), Significant(area.Value),
           Significant(area.ErrorEstimate));
}

}  // namespace

QString TAnalysisWindow::AreaText() const {
  const TAnalysis& analysis = Analysis();
  // Without a curve, or after a refused expression, no area was computed, so no sentence is given
  // in place of an empty result.
  if (curves_.empty() || !analysis.Message.empty()) return {};
  return AreaSentence(analysis.Area);
}

namespace {

// The number a box's text stands for, read as the range boxes read a
// number; nullopt for a text that is not wholly a finite number.
std::optional<double> IntervalEnd(const std::string& text) {
  int errorPos = 0;
  const Extended value = ParseReal(text, errorPos);
  constexpr Extended kLargest = std::numeric_limits<double>::max();
  // The range test is written as a negation so that NaN fails as well: its comparisons are false.
  // It is made before narrowing to double, so a number beyond the double range is refused rather
  // than turned into an infinity.
  if (errorPos != 0 || !(value >= -kLargest && value <= kLargest)) return std::nullopt;
  return static_cast<double>(value);
}

}  // namespace

// Integrates the curve chosen in the box between two ends given as text. The outcome, a refusal or
// a complaint about the input goes to the label below the boxes; table, marks and export stay as
// they were.
void TAnalysisWindow::IntegrateInterval(const std::string& from, const std::string& to) {
  const int index = curveBox_->currentIndex();
  if (index < 0 || static_cast<std::size_t>(index) >= curves_.size()) {
    interval_->setText(
        QCoreApplication::translate("AnalysisWindow", "No curve is shown on this page."));
    return;
  }
  const std::optional<double> a = IntervalEnd(from);
  const std::optional<double> b = IntervalEnd(to);
  // One box is named at a time, and "from" comes first if both are unusable.
  if (!a || !b) {
    interval_->setText(
        QCoreApplication::translate(
            "AnalysisWindow",
            "The \u201c%1\u201d box holds no number Integrate can use: \u201c%2\u201d.")
            .arg(!a ? QCoreApplication::translate("AnalysisWindow", "from")
                    : QCoreApplication::translate("AnalysisWindow", "to"),
                 QString::fromStdString(!a ? from : to)));
    return;
  }
  TArea area;
  {
    TAnalysisWatch watch;
    try {
      area = IntegrateCurveCompletely(curves_[static_cast<std::size_t>(index)].Expression, *a, *b,
                                      watch, panel_.ParametersInForce());
    } catch (const DrawInterrupted&) {
      // The interrupted call returned nothing, so the ends are filled in here for AreaSentence to
      // say from where to where no area was found.
      area.From = *a;
      area.To = *b;
      area.Refusal = kAreaRefusedCancelled;
    }
  }
  interval_->setText(AreaSentence(area));
}

QString TAnalysisWindow::IntervalText() const { return interval_->text(); }

// A warning for results that rest on the scan; Analyse shows it when there is no proof text to
// take its place.
QString TAnalysisWindow::ScanText() const {
  const TAnalysis& analysis = Analysis();
  if (curves_.empty() || !analysis.Message.empty()) return {};
  return QCoreApplication::translate("AnalysisWindow", "Zeros closer than %1 apart may be missed.")
      .arg(Significant(analysis.Spacing));
}

// Selects a row from code. Selecting a row that is already current sends no change signal, so the
// row is marked by the direct call in either case and the signal is kept quiet.
void TAnalysisWindow::SelectRow(int row) {
  if (row < 0 || row >= model_.rowCount()) return;
  selecting_ = true;
  table_->selectRow(row);
  selecting_ = false;
  MarkRow(row);
}

// Brings out the mark of a row and puts the readout at its point. The test is against the marks,
// not the rows, because hideEvent clears the marks while the model keeps its rows.
void TAnalysisWindow::MarkRow(int row) {
  const auto index = static_cast<std::size_t>(row);
  if (row < 0 || index >= view_.Marks().size()) return;
  view_.SelectMark(index);
  const TMark& mark = view_.Marks()[index];
  view_.ShowReadoutAt(mark.X, mark.Y);
}

void TAnalysisWindow::Copy() {
  QGuiApplication::clipboard()->setText(
      QString::fromStdString(AnalysisTable(Analysis(), Others())));
}

// Offers the last name used. A cancelled dialog changes nothing, while a chosen name is remembered
// even if writing then fails, so that a second try starts from it.
void TAnalysisWindow::SaveCsv() {
  std::string fileName = lastFileName_;
  if (!Dialogs().ExecuteSaveCsvDialog(fileName)) return;
  lastFileName_ = fileName;
  const std::string reason = WriteWholeFile(fileName, AnalysisCsv(Analysis(), Others()));
  // WriteWholeFile reports success by an empty reason; any other text goes into the error message.
  if (reason.empty()) return;
  Dialogs().ShowErrorMessage(
      QCoreApplication::translate("AnalysisWindow", "Cannot save the analysis to %1: %2")
          .arg(QString::fromStdString(fileName), QString::fromStdString(reason))
          .toStdString());
}

// The rows stay in the model, and the marks come back with the next Refresh, which the menu action
// calls before it shows the window.
void TAnalysisWindow::hideEvent(QHideEvent* event) {
  // The rings belong to the open window only.
  view_.SetMarks({});
  QWidget::hideEvent(event);
}

// Finds the window AttachAnalysis made, which is a child of the plot though it is a window of its
// own. Gives nullptr if none was attached.
TAnalysisWindow* AnalysisWindowOf(const TDraw2D& plot) {
  for (QWidget* child : plot.findChildren<QWidget*>()) {
    if (auto* window = dynamic_cast<TAnalysisWindow*>(child)) return window;
  }
  return nullptr;
}

// Creates the one analysis window of a plot, with its menu action and shortcut. The plot is the
// parent of both, so they go away with it; panel and view are held by reference and must outlive
// the window's use of them.
TAnalysisWindow* AttachAnalysis(TControl_Panel& panel, TDraw2D& plot, TPlotView& view) {
  auto* window = new TAnalysisWindow(panel, plot, view, &plot);
  auto* open = new QAction(QCoreApplication::translate("AnalysisWindow", "Analysis\u2026"), &plot);
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  QObject::connect(open, &QAction::triggered, &plot, [window] {
    InvokeHandler([window] {
      // A hidden window does not follow changes of the page, so it catches up here before it is
      // shown.
      window->Refresh();
      window->show();
      window->raise();
      window->activateWindow();
    });
  });
  // In the menu bar after the Table of Values; in the context menu beside
  // it.
  plot.AddMenuAction(TMenuPlace::CurveData, open, TContextMenu::Exclude);
  // From the control panel too, where the expression box would otherwise
  // take Ctrl+K for itself.
  panel.addAction(open);
  const QList<QAction*> actions = plot.actions();
  const auto table = std::find(actions.begin(), actions.end(),
                               plot.findChild<QAction*>(QStringLiteral("TableOfValues")));
  // insertAction puts the new action before the one given, hence the step past the table's entry:
  // among A, table, B it lands before B. If the table's action is last or not there, nullptr
  // appends the new one, so its place depends on the table having been attached first.
  plot.insertAction(table != actions.end() && table + 1 != actions.end() ? *(table + 1) : nullptr,
                    open);
  // The open window follows the page: after whatever the others do on a
  // step of the history or a view change, it analyses again.
  const auto follow = [window](std::function<void()> before) {
    // Wraps the handler that was there before and runs it first. The slot may have been empty, and
    // calling an empty std::function throws, hence the test.
    return [window, before = std::move(before)] {
      if (before) before();
      // While the window is hidden no analysis is spent on changes nobody sees.
      if (window->isVisible()) window->Refresh();
    };
  };
  // The old handler moves into the new one, which takes its slot. A later plain assignment to
  // either slot would drop the whole chain, so code attached after this has to wrap it in the same
  // way.
  panel.OnHistoryChange = follow(std::move(panel.OnHistoryChange));
  view.OnViewChanged = follow(std::move(view.OnViewChanged));
  return window;
}
