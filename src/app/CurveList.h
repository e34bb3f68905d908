#pragma once
// The "Curves" window: the Draws of the current page, in order, with their
// colour, expression, ranges and how they ended, and the changes the user
// can make to each (show or hide, delete, recolour, use in the panel).

#include <QWidget>

#include <cstddef>
#include <optional>

class QPushButton;
class QTableWidget;
class TControl_Panel;

/// A small top-level window over the panel's history. It shows the history
/// and changes it only through the history's operations, so everything it
/// does can be undone.
class TCurveList : public QWidget {
 public:
  /// Columns of the table.
  enum TColumn { kShown, kColor, kExpression, kXRange, kYRange, kOutcome, kColumnCount };

  /// Builds the window, hidden, owned by the panel.
  explicit TCurveList(TControl_Panel& panel);

  /// Lists the current page again (the selection stays on the same Draw
  /// where it still is on the page). While the window is hidden this waits
  /// until it is shown, so that a Draw costs nothing for a list nobody sees.
  void Refresh();
  /// The Draw step of the selected row, if a row is selected.
  std::optional<std::size_t> SelectedStep() const;
  /// Selects the row of the n-th Draw of the page.
  void SelectRow(int row);

  QTableWidget* Table;
  QPushButton* DeleteButton;  ///< "Delete"
  QPushButton* ColorButton;   ///< "Colour…": the colour dialog, then recolour
  QPushButton* UseButton;     ///< "Use"

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void UpdateButtons();

  TControl_Panel& panel_;
  bool filling_ = false;  // Refresh is writing the table, not the user
  bool stale_ = true;     // the history changed while the window was hidden
};
