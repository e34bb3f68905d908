/*
 * Puts modal Qt dialogs behind a replaceable service pointer. Callers reach the dialogs through
 * Dialogs(), which picks the installed service or falls back to one shared Qt instance. The file
 * dialogs take the proposed name in the same string that receives the answer, converting it to Qt
 * text on the way in and back to bytes on the way out. That string, like the colour, is written
 * only after the user confirms, so a cancelled dialog leaves the caller's value as it was.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QString>

#include "Files.h"

namespace {

// Built on the first call and kept until the program ends, so its address can be handed out by
// SetDialogs.
TQtDialogService& QtDialogs() {
  static TQtDialogService service;
  return service;
}

// Not owned; null stands for the Qt service.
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

bool TQtDialogService::ExecuteColorDialog(TColor& color) {
  const QColor chosen = QColorDialog::getColor(ToQColor(color));
  // Qt reports a cancelled colour dialog as an invalid colour.
  if (!chosen.isValid()) return false;
  color = FromQColor(chosen);
  return true;
}

namespace {

bool AskSaveName(const QString& title, const QString& filter, const QString& suffix,
                 std::string& fileName) {
  QFileDialog dialog(nullptr, title, FileNameText(fileName), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(suffix);
  // The list is checked before constFirst, which must not be called on an empty one.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  fileName = FileNameBytes(dialog.selectedFiles().constFirst());
  return true;
}

}  // namespace

bool TQtDialogService::ExecuteSaveImageDialog(std::string& fileName) {
  return AskSaveName(QCoreApplication::translate("TQtDialogService", "Save Image"),
                     QCoreApplication::translate("TQtDialogService", "PNG images (*.png)"),
                     QStringLiteral("png"), fileName);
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

TUnsavedAnswer TQtDialogService::AskUnsavedWork(const std::string& text) {
  // Unlike ShowBox, this takes the active window as parent, so the question belongs to the window
  // in use; with none active the parent is null.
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
    // Whatever is neither Save nor Discard counts as Cancel, so closing the box never gives up the
    // work.
    default:
      return TUnsavedAnswer::Cancel;
  }
}

TDialogService& Dialogs() { return current != nullptr ? *current : QtDialogs(); }

// The result is never null: with nothing installed, SetDialogs(&recorder) returns the Qt service's
// address. Passing that back later stores it in current instead of null, and Dialogs() gives the
// same service either way.
TDialogService* SetDialogs(TDialogService* service) {
  TDialogService* previous = current != nullptr ? current : &QtDialogs();
  current = service;
  return previous;
}
