#pragma once
// The table of values: the samples of the last Draw, x and y with 17
// significant digits (the numbers graph2d-render --table prints), in a
// window of its own with Copy and Save as CSV. The view asks the model for
// the rows it shows, so a table of 801 rows costs no more than one of ten.

#include <QAbstractTableModel>
#include <QWidget>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DrawData.h"

class QTableView;
class TControl_Panel;
class TDraw2D;

/// One sample. A sample whose evaluation ended with the engine's message
/// carries it; its y has no meaning then.
struct TValueRow {
  double X = 0;
  double Y = 0;
  std::string Message;
  /// The sample's t, for a parametric or polar curve (whose rows have no x
  /// when they carry a message: the message may be x's own).
  std::optional<double> T{};
  friend bool operator==(const TValueRow&, const TValueRow&) = default;
};

/// A row's cells as the table shows them: x and y (or the message), with t
/// in front for a parametric or polar curve.
std::vector<std::string> ValueCells(const TValueRow& row);

/// What the samples are of: the expression and the world window of the Draw
/// that gave them (a view's ranges when the page was replayed in one).
struct TValueHeading {
  std::string Expression;
  double XFrom = 0, XTo = 0, YFrom = 0, YTo = 0;
  /// A parametric or polar curve's kind, its y(t) and its t range as typed.
  TCurveKind Kind = TCurveKind::Function;
  std::string YOfT{}, TFrom{}, TTo{};
};

/// The samples of the last Draw: every point whose y was computed, then,
/// when the Draw ended with a message, the sample that gave it.
std::vector<TValueRow> LastDrawValues(const TControl_Panel& panel, const TDraw2D& plot);
/// The expression and window of the last Draw (with its kind and t range,
/// from the panel's last settings).
TValueHeading LastDrawHeading(const TControl_Panel& panel, const TDraw2D& plot);

/// A CSV cell holding text: quoted, its quotes doubled.
std::string QuotedCsvCell(std::string_view text);

/// The rows as tab-separated text: the header "x<TAB>y" ("t<TAB>x<TAB>y" for a
/// parametric or polar curve), then one line per sample, the message in
/// place of y where there is one.
std::string ValuesAsTabText(const std::vector<TValueRow>& rows);
/// The rows as CSV: a header of two cells, "x" and the second naming the
/// expression and the ranges ("f(x) = sin(x), x from -4 to 4, y from -8 to
/// 8", quoted), then one line per sample with the numbers alone; a message
/// is quoted, its quotes doubled. A parametric or polar curve has "t" and
/// "x" in front of the named cell, which names its expressions and t range
/// too.
std::string ValuesAsCsv(const std::vector<TValueRow>& rows, const TValueHeading& heading);
/// Writes the CSV to the file (UTF-8 path); an existing file is replaced
/// only once the new one is complete. Returns an empty string on success,
/// otherwise "Cannot save the table to <path>: <reason>".
std::string SaveValuesCsv(const std::vector<TValueRow>& rows, const TValueHeading& heading,
                          const std::string& fileName);

/// The rows for a table view: the column "x" and "y", the rows numbered from
/// 1 in their header.
class TValueTableModel final : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  void SetRows(std::vector<TValueRow> rows);
  const std::vector<TValueRow>& Rows() const { return rows_; }
  /// Whether the rows are of a parametric or polar curve (a column t).
  bool Parametric() const;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<TValueRow> rows_;
};

/// The window "Table of Values".
class TValueTableWindow final : public QWidget {
 public:
  TValueTableWindow(TControl_Panel& panel, TDraw2D& plot, QWidget* parent);
  /// Takes the last Draw's samples afresh.
  void Refresh();
  /// Copy: the table as tab-separated text on the clipboard.
  void Copy();
  /// Save as CSV: asks for a file through the dialog service (proposing the
  /// last name chosen, "values.csv" at first) and writes the table there;
  /// a failure is shown in the error message box. Cancel does nothing.
  void SaveCsv();
  TValueTableModel& Model() { return model_; }
  QTableView* Table() const { return table_; }

 private:
  TControl_Panel& panel_;
  TDraw2D& plot_;
  TValueTableModel model_;
  TValueHeading heading_;
  QTableView* table_;
  std::string lastFileName_ = "values.csv";
};

/// Gives the plot window the action "Table of Values" (Ctrl+T, in its
/// context menu and its Curves menu), which opens the table window with the last Draw's samples.
/// The open table follows every later Draw. Returns the window, owned by the
/// plot window.
TValueTableWindow* AttachValueTable(TControl_Panel& panel, TDraw2D& plot);
/// The table window that AttachValueTable gave the plot window, or nullptr.
TValueTableWindow* ValueTableOf(const TDraw2D& plot);
