/*
 * Turns the samples of the plot's last Draw into rows, shows them in a table window, and writes
 * them out as tab-separated text or CSV. Refresh copies the rows and their heading out of the
 * panel and the plot; the view, Copy and SaveCsv then work from that copy, so a later Draw shows
 * up only after another Refresh. The view, the clipboard text and the CSV take their cells from
 * ValueCells, which keeps their wording and column order the same. AttachValueTable makes the
 * window a child of the plot and connects the action and the Draw button that refresh it.
 */
#include "ValueTable.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "ControlPanel.h"
#include "Dialogs.h"
#include "Draw2D.h"
#include "FaultGuard.h"
#include "Files.h"
#include "Forms.h"
#include "NumberText.h"
#include "PlaneExport.h"

// Rows come out in sample order. A sample that ended the Draw with a message is not among the
// first PointCount points: it sits at index PointCount and is appended last.
std::vector<TValueRow> LastDrawValues(const TControl_Panel& panel, const TDraw2D& plot) {
  std::vector<TValueRow> rows;
  // A relation is proved, never sampled: it has no values to list.
  if (plot.Kind == TCurveKind::Implicit) return rows;
  // The clamp keeps every index of the loop within 0 to MaxPointIndex, whatever the panel's count
  // says. The reserve below leaves room for one more row, the message's.
  const std::int32_t count = std::clamp(panel.PointCount, 0, MaxPointIndex + 1);
  rows.reserve(static_cast<std::size_t>(count) + 1);
  const bool curve = plot.Kind != TCurveKind::Function;
  // ParameterT is read only for a parametric or polar curve; a function's rows carry no t, and
  // that absence is what later selects two columns instead of three.
  const auto tOf = [&plot, curve](std::int32_t i) -> std::optional<double> {
    if (!curve) return std::nullopt;
    return plot.ParameterT[static_cast<std::size_t>(i)];
  };
  std::string skipped;  // the words of a skipped sample, translated once
  for (std::int32_t i = 0; i < count; ++i) {
    const TPlotPoint& point = plot.Points[static_cast<std::size_t>(i)];
    // A Draw where defined keeps a skipped sample as y NaN: no number of
    // f's, so the row says so in words.
    if (std::isnan(point.Y)) {
      if (skipped.empty()) {
        skipped =
            QCoreApplication::translate("TValueTableWindow", "undefined: skipped").toStdString();
      }
      // Y is stored as 0, not as the NaN: NaN never equals itself, so two otherwise equal rows
      // would compare as different. The text in Message is what marks the 0 as meaningless.
      rows.push_back({point.X, 0, skipped, tOf(i)});
    } else {
      rows.push_back({point.X, point.Y, {}, tOf(i)});
    }
  }
  // With count at MaxPointIndex + 1 every point is already listed and Points[count] would lie past
  // the last index, hence the second condition.
  if (panel.Page().LastOutcome.Kind == TDrawOutcome::TKind::Message && count <= MaxPointIndex) {
    rows.push_back({plot.Points[static_cast<std::size_t>(count)].X, 0,
                    panel.Page().LastOutcome.Text, tOf(count)});
  }
  return rows;
}

TValueHeading LastDrawHeading(const TControl_Panel& panel, const TDraw2D& plot) {
  // The texts of the last Draw, the window its record read.
  const TDrawSettings& last = panel.LastSettings();
  // The values are matched to TValueHeading's fields by position, so a field added or moved there
  // must be moved here too. The window's numbers come from the plot, the typed texts from the
  // panel's settings.
  return {last.Expression, plot.XMin, plot.XMax,  plot.YMin, plot.YMax,
          last.Kind,       last.YOfT, last.TFrom, last.TTo};
}

// Gives two cells without t and three with it, and the last is y or the message in either case;
// ValuesAsCsv and the model's data rely on that place. A row with t 0.5 and a message becomes
// "0.5", an empty cell and the message, so the columns stay aligned.
std::vector<std::string> ValueCells(const TValueRow& row) {
  std::vector<std::string> cells;
  if (row.T) {
    cells.push_back(SampleText(*row.T));
    cells.push_back(row.Message.empty() ? SampleText(row.X) : std::string());
  } else {
    cells.push_back(SampleText(row.X));
  }
  cells.push_back(row.Message.empty() ? SampleText(row.Y) : row.Message);
  return cells;
}

std::string QuotedCsvCell(std::string_view text) {
  std::string cell = "\"";
  for (const char c : text) {
    if (c == '"') cell += '"';
    cell += c;
  }
  return cell + '"';
}

std::string ValuesAsTabText(const std::vector<TValueRow>& rows) {
  // The first row decides the header for all, as the rows of one Draw either all have a t or all
  // lack it. No rows give the header "x, y" alone.
  std::string text = !rows.empty() && rows.front().T ? "t\tx\ty\n" : "x\ty\n";
  for (const TValueRow& row : rows) {
    const std::vector<std::string> cells = ValueCells(row);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) text += '\t';
      text += cells[i];
    }
    text += '\n';
  }
  return text;
}

// The leading columns follow heading.Kind, not the rows, so both must come from the same Draw or
// the header and the lines differ in width.
std::string ValuesAsCsv(const std::vector<TValueRow>& rows, const TValueHeading& heading) {
  // The header is the one line a spreadsheet takes for the columns' names:
  // the second names what y is, so that a saved file says which curve it
  // holds, and every line below it holds numbers only.
  const auto q = [](const std::string& text) { return QString::fromStdString(text); };
  // The ranges are put together first and then inserted as one piece. Each arg call takes its
  // texts together, which Qt replaces in a single pass, so a "%1" inside a typed expression is
  // left as it is.
  const QString ranges =
      QCoreApplication::translate("ValueTable", "x from %1 to %2, y from %3 to %4")
          .arg(q(ShortestText(heading.XFrom)), q(ShortestText(heading.XTo)),
               q(ShortestText(heading.YFrom)), q(ShortestText(heading.YTo)));
  QString named;
  std::string columns;
  switch (heading.Kind) {
    case TCurveKind::Function:
      named = QStringLiteral("f(x) = %1, %2").arg(q(heading.Expression), ranges);
      columns = "x,";
      break;
    case TCurveKind::Implicit:
      named = QStringLiteral("%1, %2").arg(q(heading.Expression), ranges);
      columns = "x,";
      break;
    case TCurveKind::Parametric:
      named = QCoreApplication::translate("ValueTable", "x(t) = %1, y(t) = %2, t from %3 to %4, %5")
                  .arg(q(heading.Expression), q(heading.YOfT), q(heading.TFrom), q(heading.TTo),
                       ranges);
      columns = "t,x,";
      break;
    case TCurveKind::Polar:
      named = QCoreApplication::translate("ValueTable", "r(t) = %1, t from %2 to %3, %4")
                  .arg(q(heading.Expression), q(heading.TFrom), q(heading.TTo), ranges);
      columns = "t,x,";
      break;
  }
  std::string text = columns + QuotedCsvCell(named.toStdString()) + "\n";
  for (const TValueRow& row : rows) {
    const std::vector<std::string> cells = ValueCells(row);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) text += ',';
      // Only the last cell can hold a message, and only that one is quoted. A parametric row with
      // t 0.5 and the message m gives 0.5,,"m" with its x left empty.
      const bool message = i + 1 == cells.size() && !row.Message.empty();
      text += message ? QuotedCsvCell(cells[i]) : cells[i];
    }
    text += '\n';
  }
  return text;
}

std::string SaveValuesCsv(const std::vector<TValueRow>& rows, const TValueHeading& heading,
                          const std::string& fileName) {
  const std::string reason = WriteWholeFile(fileName, ValuesAsCsv(rows, heading));
  if (reason.empty()) return {};
  return QCoreApplication::translate("TValueTableWindow", "Cannot save the table to %1: %2")
      .arg(FileNameText(fileName), QString::fromStdString(reason))
      .toStdString();
}

// ---------------------------------------------------------------- the model

void TValueTableModel::SetRows(std::vector<TValueRow> rows) {
  // A full reset, since new rows may change the column count between 2 and 3 as well as the row
  // count; the view must drop its old indexes before rows_ is replaced.
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int TValueTableModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: a valid parent is a cell, and cells have no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TValueTableModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return Parametric() ? 3 : 2;
}

bool TValueTableModel::Parametric() const { return !rows_.empty() && rows_.front().T; }

QVariant TValueTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const TValueRow& row = rows_[static_cast<std::size_t>(index.row())];
  // Marks the cell that shows words instead of a number; it is left out of the right alignment
  // below and keeps the view's default.
  const bool message = index.column() == columnCount() - 1 && !row.Message.empty();
  if (role == Qt::DisplayRole) {
    const std::vector<std::string> cells = ValueCells(row);
    const auto column = static_cast<std::size_t>(index.column());
    return column < cells.size() ? QString::fromStdString(cells[column]) : QString();
  }
  if (role == Qt::TextAlignmentRole && !message) {
    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
  }
  return {};
}

QVariant TValueTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) {
    static const char* const names[] = {"t", "x", "y"};
    // Without t the names shift by one: section 0 gives "x" and 1 gives "y", while with t section
    // 0 gives "t". The clamp keeps any other section within the three names.
    return QString::fromLatin1(names[std::clamp(section + (Parametric() ? 0 : 1), 0, 2)]);
  }
  return section + 1;  // counted as people count rows
}

// ---------------------------------------------------------------- the window

TValueTableWindow::TValueTableWindow(TControl_Panel& panel, TDraw2D& plot, QWidget* parent)
    : QWidget(parent, Qt::Window), panel_(panel), plot_(plot), table_(new QTableView(this)) {
  CloseOnEscape(*this);
  setWindowTitle(QCoreApplication::translate("TValueTableWindow", "Table of Values"));
  table_->setModel(&model_);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // Neither header sizes itself by its contents, so the view need not ask for every row's text
  // just to measure it.
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  auto* copy = new QPushButton(QCoreApplication::translate("TValueTableWindow", "Copy"), this);
  auto* save =
      new QPushButton(QCoreApplication::translate("TValueTableWindow", "Save as CSV\u2026"), this);
  connect(copy, &QPushButton::clicked, this, [this] { InvokeHandler([this] { Copy(); }); });
  connect(save, &QPushButton::clicked, this, [this] { InvokeHandler([this] { SaveCsv(); }); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(copy);
  buttons->addWidget(save);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  layout->addLayout(buttons);
  resize(420, 520);
}

void TValueTableWindow::Refresh() {
  // The heading is taken together with the rows, so that a CSV saved later names the curve its
  // numbers belong to, even if the panel has changed since.
  heading_ = LastDrawHeading(panel_, plot_);
  model_.SetRows(LastDrawValues(panel_, plot_));
}

void TValueTableWindow::Copy() {
  QGuiApplication::clipboard()->setText(QString::fromStdString(ValuesAsTabText(model_.Rows())));
}

void TValueTableWindow::SaveCsv() {
  // The dialog gets a copy to propose and overwrite, so Cancel leaves the remembered name alone. A
  // chosen name is remembered before the write, and is proposed again even when the write fails.
  std::string fileName = lastFileName_;
  if (!Dialogs().ExecuteSaveCsvDialog(fileName)) return;
  lastFileName_ = fileName;
  const std::string error = SaveValuesCsv(model_.Rows(), heading_, fileName);
  if (!error.empty()) Dialogs().ShowErrorMessage(error);
}

// Looks through all the plot's descendants as plain widgets and tells the table by dynamic_cast,
// because TValueTableWindow declares no Q_OBJECT for findChildren to search by.
TValueTableWindow* ValueTableOf(const TDraw2D& plot) {
  for (QWidget* child : plot.findChildren<QWidget*>()) {
    if (auto* window = dynamic_cast<TValueTableWindow*>(child)) return window;
  }
  return nullptr;
}

TValueTableWindow* AttachValueTable(TControl_Panel& panel, TDraw2D& plot) {
  // The plot is the parent and deletes the window with itself, although the Qt::Window flag makes
  // it a separate window on screen.
  auto* window = new TValueTableWindow(panel, plot, &plot);
  auto* open =
      new QAction(QCoreApplication::translate("TValueTableWindow", "Table of Values"), &plot);
  // Found by this name where an action goes beside it.
  open->setObjectName(QStringLiteral("TableOfValues"));
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  QObject::connect(open, &QAction::triggered, &plot, [window] {
    InvokeHandler([window] {
      // Refreshed before it is shown: a hidden table is skipped by the Draw button's handler below
      // and may hold the samples of an older Draw.
      window->Refresh();
      window->show();
      window->raise();
      window->activateWindow();
    });
  });
  // Shared, as Save Image and Copy Image are: Ctrl+T works from the panel
  // too.
  ShareAction(open);
  plot.AddMenuAction(TMenuPlace::CurveData, open);
  // An open table shows the samples of the Draw just made.
  QObject::connect(panel.DrawButton, &QPushButton::clicked, window, [window] {
    // Qt calls the slots of one signal in the order they were connected, so this sees the new
    // samples only if the button's drawing handler was connected earlier.
    if (window->isVisible()) window->Refresh();
  });
  return window;
}
