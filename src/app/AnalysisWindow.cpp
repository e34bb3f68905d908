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
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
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
#include "Numeric.h"
#include "PlotView.h"
#include "ProgressWatch.h"
#include "ValueTable.h"

namespace {

QString Significant(double value) { return QString::fromStdString(SignificantText(value)); }

// A bracket shows its right end; a single point (XTo == X) does not.
bool HasBracket(const TFinding& finding) { return finding.XTo != finding.X; }
// The value at the right end means something wherever both ends have one.
bool HasValueTo(const TFinding& finding) {
  return HasBracket(finding) && finding.Kind != TFindingKind::DefinedFrom &&
         finding.Kind != TFindingKind::UndefinedFrom;
}

// For the lifetime of one analysis, the progress service's turns as a long
// Draw has them (the analysis runs between Draws, never inside one, so the
// watches do not nest): its steps are the polls, counted up to the scan's
// points.
class TAnalysisWatch final : public TSamplingWatch {
 public:
  explicit TAnalysisWatch(std::int32_t expected)
      : expected_(expected), watch_(done_, expected, 0) {}

  void Poll() override {
    if (done_ < expected_) ++done_;
    PollInterrupt();
  }

 private:
  std::int32_t done_ = 0;
  std::int32_t expected_;
  TProgressWatch watch_;
};

// A note is quoted only where it must be: a comma, a quote or a line break.
void AppendCsvField(std::string& text, const std::string& field) {
  text += field.find_first_of(",\"\r\n") == std::string::npos ? field : QuotedCsvCell(field);
}

void AppendCsvLine(std::string& text, const std::string& kind, const std::string& x,
                   const std::string& y, const std::string& xTo, const std::string& yTo,
                   const std::string& note) {
  text += kind + ',' + x + ',' + y + ',' + xTo + ',' + yTo + ',';
  AppendCsvField(text, note);
  text += '\n';
}

}  // namespace

std::vector<TAnalysedCurve> ShownCurves(const THistory& history) {
  std::vector<TAnalysedCurve> curves;
  for (const TPageEntry& entry : history.Page()) {
    // Zeros, extrema and areas are of y = f(x): a parametric or polar curve
    // has no y at an x to look for them in.
    const TDrawSettings& settings = history.Steps()[entry.Step].Settings;
    if (entry.Shown && settings.Kind == TCurveKind::Function) {
      curves.push_back({entry.Step, settings.Expression});
    }
  }
  return curves;
}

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
    if (i == index || other == request.Expression) continue;
    if (std::find(request.Others.begin(), request.Others.end(), other) != request.Others.end()) {
      continue;
    }
    request.Others.push_back(other);
  }
  return request;
}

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

std::string FindingNote(const TFinding& finding, const std::vector<std::string>& others) {
  if (finding.Kind == TFindingKind::Intersection) {
    return finding.Other < others.size() ? "with " + others[finding.Other] : std::string();
  }
  return finding.Text;
}

TMark FindingMark(const TFinding& finding, const std::vector<std::string>& others) {
  TMark mark{finding.X, finding.Y, FindingKindLabel(finding.Kind).toStdString()};
  switch (finding.Kind) {
    case TFindingKind::Pole:
      mark.Y = 0;
      break;
    case TFindingKind::DefinedFrom:
      mark.X = finding.XTo;
      break;
    case TFindingKind::Intersection:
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

std::string AnalysisCsv(const TAnalysis& analysis, const std::vector<std::string>& others) {
  std::string text = "kind,x,y,x_to,y_to,note\n";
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
  const TArea& area = analysis.Area;
  const bool refused = !area.Refusal.empty();
  AppendCsvLine(text, "area", SignificantText(area.From),
                refused ? "" : SignificantText(area.Value), SignificantText(area.To), "",
                refused ? area.Refusal : "error " + SignificantText(area.ErrorEstimate));
  AppendCsvLine(text, "scan", SignificantText(analysis.Spacing), "", "", "",
                "zeros closer than this may be missed");
  return text;
}

// ---------------------------------------------------------------- the model

void TAnalysisModel::SetAnalysis(TAnalysis analysis, std::vector<std::string> others) {
  beginResetModel();
  analysis_ = std::move(analysis);
  others_ = std::move(others);
  endResetModel();
}

int TAnalysisModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(analysis_.Findings.size());
}

int TAnalysisModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 6;
}

QVariant TAnalysisModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const TFinding& finding = analysis_.Findings[static_cast<std::size_t>(index.row())];
  const int column = index.column();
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
        if (finding.Kind == TFindingKind::Intersection && finding.Other < others_.size()) {
          return QCoreApplication::translate("AnalysisWindow", "with %1")
              .arg(QString::fromStdString(others_[finding.Other]));
        }
        return QString::fromStdString(finding.Text);
    }
  }
  if (role == Qt::TextAlignmentRole && column >= 1 && column <= 4) {
    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
  }
  return {};
}

QVariant TAnalysisModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  switch (section) {
    case 0:
      return QCoreApplication::translate("AnalysisWindow", "Kind");
    case 1:
      return QStringLiteral("x");
    case 2:
      return QStringLiteral("y");
    case 3:
      return QCoreApplication::translate("AnalysisWindow", "x to");
    case 4:
      return QCoreApplication::translate("AnalysisWindow", "y to");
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
      intervalFrom_(new QLineEdit(this)),
      intervalTo_(new QLineEdit(this)),
      interval_(new QLabel(this)) {
  CloseOnEscape(*this);
  setWindowTitle(QCoreApplication::translate("AnalysisWindow", "Analysis"));
  table_->setModel(&model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The model is reset by each analysis, which makes a new selection model
  // unnecessary: the view keeps this one.
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid() && !selecting_) {
              InvokeHandler([this, row = current.row()] { MarkRow(row); });
            }
          });
  connect(curveBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!filling_) InvokeHandler([this, index] { SelectCurve(index); });
  });
  for (QLabel* label : {status_, area_, scan_, interval_}) {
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
  layout->addLayout(intervalRow);
  layout->addWidget(interval_);
  layout->addLayout(buttons);
  resize(720, 420);
}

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
  filling_ = true;
  curveBox_->clear();
  for (const TAnalysedCurve& curve : curves_) {
    curveBox_->addItem(ShownText(curve.Expression));
  }
  curveBox_->setCurrentIndex(curves_.empty() ? -1 : static_cast<int>(index));
  filling_ = false;
  Analyse();
}

void TAnalysisWindow::SelectCurve(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= curves_.size()) return;
  const auto position = static_cast<std::size_t>(index);
  chosenStep_ = curves_[position].Step;
  chosenLast_ = position + 1 == curves_.size();
  if (curveBox_->currentIndex() != index) {
    filling_ = true;
    curveBox_->setCurrentIndex(index);
    filling_ = false;
  }
  Analyse();
}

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
    TAnalysis analysis;
    {
      TAnalysisWatch watch(std::max(2, request.Columns) * kScanPointsPerColumn);
      try {
        analysis = AnalyzeCurve(request, watch);
      } catch (const DrawInterrupted&) {
        // The analysis keeps what it found when stopped; this only makes sure.
        analysis.Cancelled = true;
      }
    }
    std::vector<TMark> marks;
    marks.reserve(analysis.Findings.size());
    for (const TFinding& finding : analysis.Findings) {
      marks.push_back(FindingMark(finding, request.Others));
    }
    model_.SetAnalysis(std::move(analysis), request.Others);
    view_.SetMarks(std::move(marks));
  }
  status_->setText(Status());
  status_->setVisible(!status_->text().isEmpty());
  area_->setText(AreaText());
  scan_->setText(ScanText());
}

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
  if (errorPos != 0 || !(value >= -kLargest && value <= kLargest)) return std::nullopt;
  return static_cast<double>(value);
}

}  // namespace

void TAnalysisWindow::IntegrateInterval(const std::string& from, const std::string& to) {
  const int index = curveBox_->currentIndex();
  if (index < 0 || static_cast<std::size_t>(index) >= curves_.size()) {
    interval_->setText(
        QCoreApplication::translate("AnalysisWindow", "No curve is shown on this page."));
    return;
  }
  const std::optional<double> a = IntervalEnd(from);
  const std::optional<double> b = IntervalEnd(to);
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
    TAnalysisWatch watch(std::max(2, plot_.Plane().PlaneWidth()) * kScanPointsPerColumn);
    try {
      area = IntegrateCurve(curves_[static_cast<std::size_t>(index)].Expression, *a, *b, watch,
                            panel_.ParametersInForce());
    } catch (const DrawInterrupted&) {
      area.From = *a;
      area.To = *b;
      area.Refusal = kAreaRefusedCancelled;
    }
  }
  interval_->setText(AreaSentence(area));
}

QString TAnalysisWindow::IntervalText() const { return interval_->text(); }

QString TAnalysisWindow::ScanText() const {
  const TAnalysis& analysis = Analysis();
  if (curves_.empty() || !analysis.Message.empty()) return {};
  return QCoreApplication::translate("AnalysisWindow", "Zeros closer than %1 apart may be missed.")
      .arg(Significant(analysis.Spacing));
}

void TAnalysisWindow::SelectRow(int row) {
  if (row < 0 || row >= model_.rowCount()) return;
  selecting_ = true;
  table_->selectRow(row);
  selecting_ = false;
  MarkRow(row);
}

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

void TAnalysisWindow::SaveCsv() {
  std::string fileName = lastFileName_;
  if (!Dialogs().ExecuteSaveCsvDialog(fileName)) return;
  lastFileName_ = fileName;
  const std::string reason = WriteWholeFile(fileName, AnalysisCsv(Analysis(), Others()));
  if (reason.empty()) return;
  Dialogs().ShowErrorMessage(
      QCoreApplication::translate("AnalysisWindow", "Cannot save the analysis to %1: %2")
          .arg(QString::fromStdString(fileName), QString::fromStdString(reason))
          .toStdString());
}

void TAnalysisWindow::hideEvent(QHideEvent* event) {
  // The rings belong to the open window only.
  view_.SetMarks({});
  QWidget::hideEvent(event);
}

TAnalysisWindow* AnalysisWindowOf(const TDraw2D& plot) {
  for (QWidget* child : plot.findChildren<QWidget*>()) {
    if (auto* window = dynamic_cast<TAnalysisWindow*>(child)) return window;
  }
  return nullptr;
}

TAnalysisWindow* AttachAnalysis(TControl_Panel& panel, TDraw2D& plot, TPlotView& view) {
  auto* window = new TAnalysisWindow(panel, plot, view, &plot);
  auto* open = new QAction(QCoreApplication::translate("AnalysisWindow", "Analysis\u2026"), &plot);
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  QObject::connect(open, &QAction::triggered, &plot, [window] {
    InvokeHandler([window] {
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
  plot.insertAction(table != actions.end() && table + 1 != actions.end() ? *(table + 1) : nullptr,
                    open);
  // The open window follows the page: after whatever the others do on a
  // step of the history or a view change, it analyses again.
  const auto follow = [window](std::function<void()> before) {
    return [window, before = std::move(before)] {
      if (before) before();
      if (window->isVisible()) window->Refresh();
    };
  };
  panel.OnHistoryChange = follow(std::move(panel.OnHistoryChange));
  view.OnViewChanged = follow(std::move(view.OnViewChanged));
  return window;
}
