/*
 * Implements the program's modal dialogs with Qt widgets, behind a service that can be swapped.
 * Callers reach it through Dialogs(), which gives the service set by SetDialogs() or else a shared
 * Qt one. The Execute methods take their values by reference as both proposal and result, run a
 * nested event loop in exec(), and return whether the user accepted. A cancelled dialog leaves the
 * caller's values alone, except for the print preview, which hands back its settings either way.
 * File names are converted by FileNameText on the way in and FileNameBytes on the way out.
 */
#include "Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSpinBox>
#include <QString>
#include <QStringList>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

#include "Files.h"
#include "NumberText.h"

namespace {

// Built on the first call rather than at program start, so it doesn't depend on the order in which
// static objects of other files are set up.
TQtDialogService& QtDialogs() {
  static TQtDialogService service;
  return service;
}

// Null stands for the Qt service. The pointer is not owned: a service set here must outlive its
// use.
TDialogService* current = nullptr;

// A message box with no parent is centred on the screen, which is where the
// program's boxes belong whatever window is active.
void ShowBox(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
}

}  // namespace

// Both sides are written only after OK, so a cancelled dialog can't leave one changed and the
// other not.
bool TQtDialogService::ExecuteImageSizeDialog(int& width, int& height) {
  QDialog dialog;
  dialog.setWindowTitle(QCoreApplication::translate("TQtDialogService", "Image Size"));
  auto* layout = new QFormLayout(&dialog);
  auto side = [&dialog](int value) {
    auto* box = new QSpinBox(&dialog);
    // The range must come before the value. A new spin box stops at 99, so a width of 1920 set
    // first would be cut to 99. A value outside the range is clamped: 0 opens as 1.
    box->setRange(1, 16384);
    box->setValue(value);
    box->setSuffix(QCoreApplication::translate("TQtDialogService", " px"));
    return box;
  };
  QSpinBox* wide = side(width);
  QSpinBox* high = side(height);
  layout->addRow(QCoreApplication::translate("TQtDialogService", "Width:"), wide);
  layout->addRow(QCoreApplication::translate("TQtDialogService", "Height:"), high);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  layout->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted) return false;
  width = wide->value();
  height = high->value();
  return true;
}

// Only the bool of each pair changes, and only on OK; the texts and their order stay as given.
bool TQtDialogService::ExecuteSwitchesDialog(const std::string& title,
                                             std::vector<std::pair<std::string, bool>>& switches) {
  QDialog dialog;
  dialog.setWindowTitle(QString::fromStdString(title));
  auto* layout = new QVBoxLayout(&dialog);
  std::vector<QCheckBox*> boxes;
  for (const auto& [text, on] : switches) {
    auto* box = new QCheckBox(QString::fromStdString(text), &dialog);
    box->setChecked(on);
    layout->addWidget(box);
    // Boxes are added in the order of the switches, so boxes[i] belongs to switches[i] when the
    // states are read back.
    boxes.push_back(box);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted) return false;
  for (std::size_t i = 0; i < switches.size(); ++i) switches[i].second = boxes[i]->isChecked();
  return true;
}

bool TQtDialogService::ExecuteColorDialog(TColor& color) {
  const QColor chosen = QColorDialog::getColor(ToQColor(color));
  // A cancelled colour dialog returns an invalid colour, which must not reach FromQColor.
  if (!chosen.isValid()) return false;
  color = FromQColor(chosen);
  return true;
}

namespace {

// Shared by the save dialogs that have a single format. fileName is the name proposed and, on
// acceptance, the one chosen. The suffix is only added to a name without one: with "csv", "table"
// becomes "table.csv" but "table.txt" stays.
bool AskSaveName(const QString& title, const QString& filter, const QString& suffix,
                 std::string& fileName) {
  QFileDialog dialog(nullptr, title, FileNameText(fileName), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(suffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  fileName = FileNameBytes(dialog.selectedFiles().constFirst());
  return true;
}

}  // namespace

bool TQtDialogService::ExecuteSaveImageDialog(std::string& fileName) {
  // suffixes and filters are parallel lists: an index found in one is used in the other, so a new
  // format needs an entry at the same place in both.
  const QStringList suffixes{QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("pdf"),
                             QStringLiteral("tex")};
  const QStringList filters{
      QCoreApplication::translate("TQtDialogService", "PNG images (*.png)"),
      QCoreApplication::translate("TQtDialogService", "SVG pictures (*.svg)"),
      QCoreApplication::translate("TQtDialogService", "PDF documents (*.pdf)"),
      QCoreApplication::translate("TQtDialogService", "LaTeX (pgfplots) (*.tex)")};
  QFileDialog dialog(nullptr, QCoreApplication::translate("TQtDialogService", "Save Image"),
                     FileNameText(fileName), filters.join(QStringLiteral(";;")));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The proposed name's format is the filter shown first; another filter
  // chosen gives a name typed without an extension its own.
  const QString proposed = QFileInfo(FileNameText(fileName)).suffix().toLower();
  // indexOf gives -1 for a missing or unknown extension, and max turns that into 0, the PNG entry.
  // "plot.PDF" is lowered to "pdf" and selects entry 2.
  const auto at = std::max<qsizetype>(suffixes.indexOf(proposed), 0);
  dialog.selectNameFilter(filters[at]);
  dialog.setDefaultSuffix(suffixes[at]);
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog, &filters, &suffixes](const QString& filter) {
                     const auto chosen = filters.indexOf(filter);
                     if (chosen >= 0) dialog.setDefaultSuffix(suffixes[chosen]);
                   });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  QString chosen = dialog.selectedFiles().constFirst();
  // A name with an extension of its own that is none of the three gets the
  // filter's: the default suffix is only added to a name without one.
  if (!suffixes.contains(QFileInfo(chosen).suffix().toLower())) {
    const auto filter = std::max<qsizetype>(filters.indexOf(dialog.selectedNameFilter()), 0);
    chosen += QLatin1Char('.') + suffixes[filter];
  }
  fileName = FileNameBytes(chosen);
  return true;
}

// The controls work on a local copy, chosen, which the handlers capture by reference. That holds
// because exec() returns before chosen and preview go out of scope.
bool TQtDialogService::ExecutePrintDialog(TPrintScale& scale, const TPrintPainter& paint) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog preview(&printer);
  preview.setWindowTitle(QCoreApplication::translate("TQtDialogService", "Print"));
  TPrintScale chosen = scale;
  // Emitted whenever the preview is rebuilt and again for the real print, so the paper gets the
  // same settings as the screen.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&paint, &chosen](QPrinter* device) { paint(*device, chosen); });
  // The scale is chosen beside the preview, which shows it at once; its
  // print button opens the desktop's print dialog.
  auto* view = preview.findChild<QPrintPreviewWidget*>();
  // The tool bar and the view are Qt's own children, found by type. If either is missing the extra
  // controls are left out, and the preview still works with the settings passed in.
  if (auto* bar = preview.findChild<QToolBar*>(); bar != nullptr && view != nullptr) {
    bar->addSeparator();
    auto* trueScale =
        new QCheckBox(QCoreApplication::translate("TQtDialogService", "True scale: 1 unit ="), bar);
    trueScale->setChecked(chosen.TrueScale);
    auto* length = new QLineEdit(QString::fromStdString(ShortestText(chosen.UnitCentimetres)), bar);
    // The C locale's number: "." as the decimal point whatever the
    // desktop's language.
    auto* validator = new QDoubleValidator(1e-3, 1e3, 6, length);
    validator->setLocale(QLocale::c());
    validator->setNotation(QDoubleValidator::StandardNotation);
    length->setValidator(validator);
    length->setMaximumWidth(length->fontMetrics().horizontalAdvance(QStringLiteral("000.000")) +
                            16);
    length->setEnabled(chosen.TrueScale);
    bar->addWidget(trueScale);
    bar->addWidget(length);
    bar->addWidget(new QLabel(QCoreApplication::translate("TQtDialogService", "cm"), bar));
    QObject::connect(trueScale, &QCheckBox::toggled, &preview, [&chosen, view, length](bool on) {
      chosen.TrueScale = on;
      length->setEnabled(on);
      view->updatePreview();
    });
    QObject::connect(length, &QLineEdit::editingFinished, &preview, [&chosen, view, length] {
      bool ok = false;
      const double value = QLocale::c().toDouble(length->text(), &ok);
      if (ok && value > 0) chosen.UnitCentimetres = value;
      // Writes back the value in force, so rejected text is replaced by the last good number and
      // accepted text is shown in its shortest form. setText does not emit editingFinished, so
      // this can't call itself again.
      length->setText(QString::fromStdString(ShortestText(chosen.UnitCentimetres)));
      view->updatePreview();
    });
    // What the page carries beside the picture: a title above it and the
    // list of its curves below it.
    bar->addSeparator();
    bar->addWidget(new QLabel(QCoreApplication::translate("TQtDialogService", "Title:"), bar));
    auto* title = new QLineEdit(QString::fromStdString(chosen.Title), bar);
    title->setMinimumWidth(title->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 12);
    bar->addWidget(title);
    auto* legend =
        new QCheckBox(QCoreApplication::translate("TQtDialogService", "List of curves"), bar);
    legend->setChecked(chosen.Legend);
    bar->addWidget(legend);
    // Kept as typed, so Print takes it at once; shown once typed.
    QObject::connect(title, &QLineEdit::textChanged, &preview,
                     [&chosen](const QString& text) { chosen.Title = text.toStdString(); });
    QObject::connect(title, &QLineEdit::editingFinished, view, &QPrintPreviewWidget::updatePreview);
    QObject::connect(legend, &QCheckBox::toggled, &preview, [&chosen, view](bool on) {
      chosen.Legend = on;
      view->updatePreview();
    });
  }
  const bool printed = preview.exec() == QDialog::Accepted;
  // Copied back even when nothing was printed, so the scale, title and legend choices survive
  // closing the preview. Callers must use the return value, not a change in scale, to tell whether
  // it printed.
  scale = chosen;
  return printed;
}

bool TQtDialogService::ExecuteOpenSessionDialog(std::string& fileName) {
  QFileDialog dialog(nullptr, QCoreApplication::translate("TQtDialogService", "Open Session"),
                     FileNameText(fileName),
                     QCoreApplication::translate("TQtDialogService",
                                                 "graph2d sessions (*.graph2d);;All files (*)"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  fileName = FileNameBytes(dialog.selectedFiles().constFirst());
  return true;
}

bool TQtDialogService::ExecuteSaveSessionDialog(std::string& fileName) {
  return AskSaveName(
      QCoreApplication::translate("TQtDialogService", "Save Session"),
      QCoreApplication::translate("TQtDialogService", "graph2d sessions (*.graph2d)"),
      QStringLiteral("graph2d"), fileName);
}

bool TQtDialogService::ExecuteSaveCsvDialog(std::string& fileName) {
  return AskSaveName(QCoreApplication::translate("TQtDialogService", "Save Table of Values"),
                     QCoreApplication::translate("TQtDialogService", "CSV files (*.csv)"),
                     QStringLiteral("csv"), fileName);
}

void TQtDialogService::ShowErrorMessage(const std::string& text) {
  ShowBox(QStringLiteral("Error"), QString::fromStdString(text));
}

void TQtDialogService::ShowFaultBox(const std::string& title, const std::string& text) {
  ShowBox(QString::fromStdString(title), QString::fromStdString(text));
}

// Unlike ShowBox, this one is given the active window as parent, so it belongs to the window whose
// work is in question.
TUnsavedAnswer TQtDialogService::AskUnsavedWork(const std::string& text) {
  QMessageBox box(
      QMessageBox::Warning, QCoreApplication::translate("TQtDialogService", "Unsaved work"),
      QString::fromStdString(text), QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
      QApplication::activeWindow());
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save:
      return TUnsavedAnswer::Save;
    case QMessageBox::Discard:
      return TUnsavedAnswer::Discard;
    // Escape and closing the box arrive here as Cancel, so Discard is only returned when its
    // button was pressed.
    default:
      return TUnsavedAnswer::Cancel;
  }
}

TDialogService& Dialogs() { return current != nullptr ? *current : QtDialogs(); }

// Returns the service in force before the call, never null, so a caller can pass it back later to
// restore it. With none set, that is the Qt service itself. Passing nullptr also returns to the Qt
// service.
TDialogService* SetDialogs(TDialogService* service) {
  TDialogService* previous = current != nullptr ? current : &QtDialogs();
  current = service;
  return previous;
}
