#pragma once
// The Analysis window: what a curve of the page does over the x range on
// the plane (its zeros, poles, extrema, intersections with the other shown
// curves, the edges of its domain, the y-intercept and the area; Analysis.h),
// and what the complete analysis adds (CompleteAnalysis.h): the breaks
// classified, asymptotes, constant stretches, and for each kind of point
// whether all are listed or which intervals are not decided. Numbers are
// shown in the shortest text that reads back as the same double; Copy and
// Save as CSV write them with 17 significant digits.
//
// Every point found is marked by a ring on the plot window's overlay
// (PlotView.h), never in the plane; selecting a row highlights its ring and
// puts the readout there. While the window is open it follows the page:
// every step of the history and every view change analyses again.

#include <QAbstractTableModel>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <string>
#include <vector>

#include "Analysis.h"
#include "CompleteAnalysis.h"
#include "DrawData.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class TControl_Panel;
class TDraw2D;
class THistory;
class TPlotView;
struct TMark;

/// A shown Draw of the page, as the curve selector offers it.
struct TAnalysedCurve {
  std::size_t Step = 0;  ///< its step in the history
  std::string Expression;
  /// Its Draw's settings: the notation its expression is written in.
  TDrawSettings Settings;
  friend bool operator==(const TAnalysedCurve&, const TAnalysedCurve&) = default;
};

/// The shown y = f(x) Draws of the current page, in order (parametric and
/// polar curves have no zeros or areas in x to find).
std::vector<TAnalysedCurve> ShownCurves(const THistory& history);

/// What to analyse for curves[index]: the x range of the plot record's
/// window (that of the last Draw or replay), as many columns as the plane
/// is wide, and for intersections the other curves' expressions, each once
/// and none equal to the curve's own (a curve meets its copy everywhere).
TAnalysisRequest AnalysisRequestFor(const std::vector<TAnalysedCurve>& curves, std::size_t index,
                                    const TDraw2D& plot);

/// The kind as the window names it (translated).
QString FindingKindLabel(TFindingKind kind);
/// The note of a finding: the message of a domain edge, "with <other>" for
/// an intersection; empty otherwise.
std::string FindingNote(const TFinding& finding, const std::vector<std::string>& others);
/// Where a finding is marked: at its point, a domain edge on the side that
/// has a value, a pole at y = 0 (its value is as large as the bracket is
/// narrow).
TMark FindingMark(const TFinding& finding, const std::vector<std::string>& others);

/// The kind of a feature as the window names it (translated).
QString FeatureKindLabel(TFeatureKind kind);
/// The note of a feature as the window writes it: what shows it (translated,
/// numbers as ShownNumber writes them).
QString FeatureNoteText(const TFeature& feature);
/// Where a feature is marked: at its point or the middle of its interval,
/// with an open dot at a hole's value and a jump's two, a vertical
/// asymptote at y = 0, an asymptote as x -> -inf or +inf at from or to on
/// its line.
TMark FeatureMark(const TFeature& feature, double from, double to);
/// What the complete analysis proved, as the window says it: a sentence
/// of each kind ("Zeros: all in the range.", "... not decided on [a, b],
/// [c, d].", "... not proved: no derivative was given.", or the message
/// that refused the derivative), the stretches
/// where f' and f'' keep their signs, how finely points are told apart and
/// whether the budget ended a proof; empty for an analysis that did not run
/// completely.
QString ProofSummary(const TAnalysis& analysis, const std::vector<std::string>& others);
/// A number as the window shows it: the shortest text that reads back as
/// the same double ("1.7320508", not "1.7320507999999999").
QString ShownNumber(double value);

/// The analysis as CSV: the columns of AnalysisTable ("kind,x,y,x_to,y_to,
/// note"), one line a finding, then the features, the area, the scan's
/// spacing and the proof's lines (FeatureRows, ProofRows); a note holding a
/// comma, a quote or a line break is quoted, its quotes doubled. Numbers as
/// SignificantText writes them, "." as the decimal point.
std::string AnalysisCsv(const TAnalysis& analysis, const std::vector<std::string>& others);

/// The findings and then the features for a table view: kind, x, y, the
/// other end's x and y, note. The view shows numbers as ShownNumber writes
/// them; the display text itself has 17 significant digits, as Copy has.
class TAnalysisModel final : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  void SetAnalysis(TAnalysis analysis, std::vector<std::string> others);
  const TAnalysis& Analysis() const { return analysis_; }
  const std::vector<std::string>& Others() const { return others_; }
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  TAnalysis analysis_;
  std::vector<std::string> others_;
};

/// The window "Analysis".
class TAnalysisWindow final : public QWidget {
 public:
  TAnalysisWindow(TControl_Panel& panel, TDraw2D& plot, TPlotView& view, QWidget* parent);

  /// Takes the page's shown curves afresh and analyses the chosen one: the
  /// one chosen before while it is still shown and was not the last, else
  /// the last Draw of the page.
  void Refresh();
  /// Analyses the curve at this position of the selector.
  void SelectCurve(int index);
  /// Selects row `row` of the findings: its ring is highlighted and the
  /// readout put there.
  void SelectRow(int row);
  /// The area under the chosen curve between the texts of the two interval
  /// boxes (numbers read as the range boxes read them, "." as the decimal
  /// point), shown below the area over the range. A text that is no finite
  /// number is refused, naming its box, and nothing is computed; the area
  /// itself may be refused (IntegrateCurve) with the reason.
  void IntegrateInterval(const std::string& from, const std::string& to);
  /// Copy: AnalysisTable's tab-separated text on the clipboard.
  void Copy();
  /// Save as CSV: asks for a file through the dialog service (proposing the
  /// last name chosen, "analysis.csv" at first) and writes AnalysisCsv
  /// there with the one atomic writer; a failure is shown in the error
  /// message box. Cancel does nothing.
  void SaveCsv();

  const TAnalysis& Analysis() const { return model_.Analysis(); }
  const std::vector<std::string>& Others() const { return model_.Others(); }
  const std::vector<TAnalysedCurve>& Curves() const { return curves_; }
  QComboBox* CurveBox() const { return curveBox_; }
  QTableView* Table() const { return table_; }
  /// The message of the expression, the word that the analysis was
  /// cancelled, or that the page has no curve; empty otherwise.
  QString Status() const;
  /// The area over the range, or why there is none.
  QString AreaText() const;
  /// How fine the scan was; shown where the analysis did not run
  /// completely.
  QString ScanText() const;
  /// ProofSummary of the analysis shown.
  QString ProofText() const;
  /// The area over the interval last asked for, or why there is none; empty
  /// before the first.
  QString IntervalText() const;
  QLineEdit* IntervalFromEdit() const { return intervalFrom_; }
  QLineEdit* IntervalToEdit() const { return intervalTo_; }

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void Analyse();
  // Highlights the ring of the finding in that row and puts the readout there.
  void MarkRow(int row);

  TControl_Panel& panel_;
  TDraw2D& plot_;
  TPlotView& view_;
  TAnalysisModel model_;
  std::vector<TAnalysedCurve> curves_;
  std::size_t chosenStep_ = 0;
  bool chosenLast_ = true;  // follows the last Draw of the page
  bool filling_ = false;    // the selector is being refilled
  bool selecting_ = false;  // SelectRow is selecting the row itself
  QComboBox* curveBox_;
  QLabel* status_;
  QTableView* table_;
  QLabel* area_;
  QLabel* scan_;
  QLabel* proof_;
  QLineEdit* intervalFrom_;
  QLineEdit* intervalTo_;
  QLabel* interval_;
  std::string lastFileName_ = "analysis.csv";
};

/// Gives the plot window the action "Analysis…" (Ctrl+K, in its context
/// menu after the Table of Values and in its Curves menu), which opens the
/// window on the last Draw of the page. The open window follows the
/// history's changes and the view's, called after what panel.OnHistoryChange
/// and view.OnViewChanged already did: attach it after those are set.
/// Returns the window, owned by the plot window.
TAnalysisWindow* AttachAnalysis(TControl_Panel& panel, TDraw2D& plot, TPlotView& view);
/// The window that AttachAnalysis gave the plot window, or nullptr.
TAnalysisWindow* AnalysisWindowOf(const TDraw2D& plot);
