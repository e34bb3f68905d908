/*
 * Lists the curves of the panel's current page in a table and lets the user hide, delete, recolour
 * or reuse one of them. Each row keeps its history step number in the user data of its Shown cell,
 * and every action finds its curve through that number, not through the row. User actions go to
 * the editing functions on the panel's page and don't touch the table themselves; Refresh then
 * reads the page back into the rows. While Refresh writes, filling_ silences the table's change
 * signal, and stale_ remembers a refresh asked for while the window was hidden.
 */
#include "CurveList.h"

#include <QAction>
#include <QBrush>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ControlPanel.h"
#include "Dialogs.h"
#include "FaultGuard.h"
#include "Forms.h"
#include "History.h"
#include "HistoryEdits.h"

namespace {

// The colour cell: a selected row is painted in the highlight colour, which
// would hide the curve's colour just when the user is about to change it.
// The swatch is painted again inside the cell, the highlight around it.
class TSwatchDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The base class paints the cell first, highlight included, so the swatch has to come after it
    // or it would be covered again.
    QStyledItemDelegate::paint(painter, option, index);
    const QVariant swatch = index.data(Qt::BackgroundRole);
    if (!swatch.canConvert<QBrush>()) return;
    constexpr int kMargin = 3;
    // Three pixels on each side stay free for the highlight: a cell of 100 x 30 gets a swatch of
    // 94 x 24.
    painter->fillRect(option.rect.adjusted(kMargin, kMargin, -kMargin, -kMargin),
                      swatch.value<QBrush>());
  }
};

}  // namespace

// With Qt::Window the list is a window of its own although the panel is its parent, and Qt deletes
// it with the panel.
TCurveList::TCurveList(TControl_Panel& panel)
    : QWidget(&panel, Qt::Window),
      Table(new QTableWidget(0, kColumnCount, this)),
      DeleteButton(new QPushButton(QCoreApplication::translate("TCurveList", "Delete"), this)),
      ColorButton(new QPushButton(QCoreApplication::translate("TCurveList", "Colour\u2026"), this)),
      UseButton(new QPushButton(QCoreApplication::translate("TCurveList", "Use"), this)),
      panel_(panel) {
  CloseOnEscape(*this);
  setWindowTitle(QCoreApplication::translate("TCurveList", "Curves"));
  resize(640, 260);
  Table->setHorizontalHeaderLabels({QCoreApplication::translate("TCurveList", "Shown"),
                                    QCoreApplication::translate("TCurveList", "Colour"),
                                    QStringLiteral("f(x)"), QStringLiteral("x"),
                                    QStringLiteral("y"),
                                    QCoreApplication::translate("TCurveList", "Outcome")});
  Table->setSelectionBehavior(QAbstractItemView::SelectRows);
  Table->setSelectionMode(QAbstractItemView::SingleSelection);
  Table->verticalHeader()->setVisible(false);
  // A table does not take ownership of a delegate, so the Table is made its parent to have it
  // deleted.
  Table->setItemDelegateForColumn(kColor, new TSwatchDelegate(Table));
  Table->horizontalHeader()->setStretchLastSection(true);
  Table->setToolTip(QCoreApplication::translate(
      "TCurveList", "The Draws since the last Clear, in the order they were made"));
  DeleteButton->setToolTip(
      QCoreApplication::translate("TCurveList", "Remove the selected curve from the plane"));
  ColorButton->setToolTip(
      QCoreApplication::translate("TCurveList", "Draw the selected curve in another colour"));
  UseButton->setToolTip(QCoreApplication::translate(
      "TCurveList",
      "Put the selected curve's expression, ranges, segments, Show Axes "
      "and colour into the control panel"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(DeleteButton);
  buttons->addWidget(ColorButton);
  buttons->addWidget(UseButton);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Table);
  layout->addLayout(buttons);

  // Every change goes through the fault guard, as the panel's buttons do: a
  // replay may meet a fault, which it records, but nothing may cross Qt.
  QObject::connect(Table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // Refresh also sets check states and texts, which emits this same signal; without the filling_
    // test, filling the table would be taken for the user's clicks and edit the page.
    if (filling_ || item->column() != kShown) return;
    const std::size_t step = item->data(Qt::UserRole).value<qulonglong>();
    // Step and state are copied out before the edit, because the edit can lead to a refresh that
    // rewrites this very item.
    const bool shown = item->checkState() == Qt::Checked;
    InvokeHandler([this, step, shown] { SetCurveShown(panel_.Page(), step, shown); });
  });
  QObject::connect(Table, &QTableWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  QObject::connect(DeleteButton, &QPushButton::clicked, this, [this] {
    if (const auto step = SelectedStep()) {
      InvokeHandler([this, step] { DeleteCurve(panel_.Page(), *step); });
    }
  });
  // The Delete key does what the button does, while anything in this window
  // has the focus (it holds no text box that could want the key).
  auto* deleteKey = new QAction(this);
  deleteKey->setShortcut(QKeySequence(Qt::Key_Delete));
  deleteKey->setShortcutContext(Qt::WindowShortcut);
  addAction(deleteKey);
  // Going through the button's click keeps one path for both, and a disabled button ignores click,
  // so the key does nothing when no row is selected.
  QObject::connect(deleteKey, &QAction::triggered, DeleteButton, &QPushButton::click);
  QObject::connect(ColorButton, &QPushButton::clicked, this, [this] {
    const auto step = SelectedStep();
    if (!step) return;
    // The dialog starts from the selected curve's present colour, looked up by step in the page;
    // if it is cancelled, the page is not touched.
    TColor color = 0;
    for (const TPageEntry& entry : panel_.History().Page()) {
      if (entry.Step == *step) color = entry.Color;
    }
    if (!Dialogs().ExecuteColorDialog(color)) return;
    InvokeHandler([this, step, color] { RecolorCurve(panel_.Page(), *step, color); });
  });
  QObject::connect(UseButton, &QPushButton::clicked, this, [this] {
    if (const auto step = SelectedStep()) {
      InvokeHandler([this, step] { UseCurve(panel_.Page(), *step); });
    }
  });
}

void TCurveList::showEvent(QShowEvent* event) {
  // Qt already counts the widget as visible when it sends this event, so Refresh does its work
  // here instead of postponing it again.
  if (stale_) Refresh();
  QWidget::showEvent(event);
}

void TCurveList::Refresh() {
  if (!isVisible()) {
    stale_ = true;
    return;
  }
  stale_ = false;
  // The selection is remembered as a step before any row changes, since the rows may afterwards
  // stand for other steps. If step 2 was selected in row 1 and the page now lists steps 2 and 3,
  // row 0 gets selected.
  const std::optional<std::size_t> selected = SelectedStep();
  const std::vector<TPageEntry> page = panel_.History().Page();
  filling_ = true;
  Table->setRowCount(static_cast<int>(page.size()));
  int selectRow = -1;
  for (int row = 0; row < static_cast<int>(page.size()); ++row) {
    const TPageEntry& entry = page[static_cast<std::size_t>(row)];
    // entry.Step indexes the whole history, not the page, so it can differ from the row number.
    const TStep& step = panel_.History().Steps()[entry.Step];
    const TDrawSettings& s = step.Settings;
    // Cells are rewritten in place: a check box's own change ends up here
    // while its item is still emitting.
    auto cell = [this, row](int column) {
      QTableWidgetItem* item = Table->item(row, column);
      if (item == nullptr) {
        item = new QTableWidgetItem;
        Table->setItem(row, column, item);
      }
      // Leaving out the editable flag keeps users from typing into cells; only the Shown cell can
      // be changed, by its check box.
      item->setFlags(column == kShown
                         ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable
                         : Qt::ItemIsSelectable | Qt::ItemIsEnabled);
      return item;
    };
    QTableWidgetItem* shown = cell(kShown);
    shown->setCheckState(entry.Shown ? Qt::Checked : Qt::Unchecked);
    shown->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(entry.Step));
    QTableWidgetItem* color = cell(kColor);
    color->setBackground(QBrush(ToQColor(entry.Color)));
    color->setToolTip(QStringLiteral("%1, %2, %3")
                          .arg(RedOf(entry.Color))
                          .arg(GreenOf(entry.Color))
                          .arg(BlueOf(entry.Color)));
    // Shown as the boxes show them: a text of megabytes by its beginning.
    cell(kExpression)->setText(ShownText(CurveText(s)));
    cell(kXRange)->setText(ShownText(s.XFrom + " .. " + s.XTo));
    cell(kYRange)->setText(ShownText(s.YFrom + " .. " + s.YTo));
    cell(kOutcome)->setText(ShownText(step.Outcome.Text));
    if (selected && *selected == entry.Step) selectRow = row;
  }
  filling_ = false;
  // When the selected step is no longer on the page, the selection is cleared, so that the buttons
  // don't act on whichever curve moved into its row.
  if (selectRow >= 0) {
    SelectRow(selectRow);
  } else {
    Table->clearSelection();
  }
  // Selecting a row that was already selected emits no signal, so the buttons are updated
  // explicitly.
  UpdateButtons();
}

std::optional<std::size_t> TCurveList::SelectedStep() const {
  // Single selection of whole rows puts all selected items in one row, so the first is enough to
  // find it.
  const QList<QTableWidgetItem*> items = Table->selectedItems();
  if (items.isEmpty()) return std::nullopt;
  const QTableWidgetItem* shown = Table->item(items.constFirst()->row(), kShown);
  if (shown == nullptr) return std::nullopt;
  return static_cast<std::size_t>(shown->data(Qt::UserRole).value<qulonglong>());
}

void TCurveList::SelectRow(int row) { Table->selectRow(row); }

void TCurveList::UpdateButtons() {
  const bool any = SelectedStep().has_value();
  DeleteButton->setEnabled(any);
  ColorButton->setEnabled(any);
  UseButton->setEnabled(any);
}
