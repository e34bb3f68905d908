#pragma once
// The modal dialogs of the window layer, reached through one replaceable
// service: the colour dialog, the file dialogs, the error message box
// and the application's fault box. Tests install a recorder in place of the
// Qt dialogs so that no modal loop ever waits for a user.

#include <string>

#include "Color.h"

/// What to do with work that no file holds before something replaces it.
enum class TUnsavedAnswer { Save, Discard, Cancel };

/// The dialogs the program opens. All calls happen on the GUI thread.
class TDialogService {
 public:
  virtual ~TDialogService() = default;
  /// Asks, with the text, whether work that no file holds is to be saved
  /// first, replaced anyway, or kept (Save, Discard, Cancel; Escape is
  /// Cancel). A service that cannot ask answers Discard.
  virtual TUnsavedAnswer AskUnsavedWork(const std::string& /*text*/) {
    return TUnsavedAnswer::Discard;
  }
  /// Opens the colour dialog with color preselected (0 .. 0xFFFFFF). Returns
  /// true and stores the chosen colour in color when the user confirms;
  /// returns false and leaves color unchanged on Cancel.
  virtual bool ExecuteColorDialog(TColor& color) = 0;
  /// Opens the file dialog that asks where to save a PNG image, with
  /// fileName (UTF-8) proposed. Returns true and stores the chosen path in
  /// fileName when the user confirms; a name typed without an extension gets
  /// ".png". Returns false and leaves fileName unchanged on Cancel.
  virtual bool ExecuteSaveImageDialog(std::string& fileName) = 0;
  /// Opens the file dialog that asks which session file to open, with
  /// fileName proposed. Returns true and stores the chosen path in fileName
  /// when the user confirms; false and fileName unchanged on Cancel.
  virtual bool ExecuteOpenSessionDialog(std::string& fileName) = 0;
  /// Opens the file dialog that asks where to save a session, with fileName
  /// proposed; a name typed without an extension gets ".graph2d". Returns
  /// true and the chosen path in fileName on confirmation, false and
  /// fileName unchanged on Cancel.
  virtual bool ExecuteSaveSessionDialog(std::string& fileName) = 0;
  /// The file dialog that asks where to save a table of values as CSV, with
  /// fileName proposed; a name typed without an extension gets ".csv".
  /// Otherwise as ExecuteSaveImageDialog.
  virtual bool ExecuteSaveCsvDialog(std::string& fileName) = 0;
  /// The error message box: modal, centred on the screen, titled "Error",
  /// error icon, word-wrapped UTF-8 text, one "OK" answering Enter and Esc.
  virtual void ShowErrorMessage(const std::string& text) = 0;
  /// The application's fault box: title, error icon, one OK, and the text
  /// as given (the caller appends the full stop).
  virtual void ShowFaultBox(const std::string& title, const std::string& text) = 0;
};

/// The Qt implementation: real modal dialogs.
class TQtDialogService final : public TDialogService {
 public:
  bool ExecuteColorDialog(TColor& color) override;
  bool ExecuteSaveImageDialog(std::string& fileName) override;
  bool ExecuteOpenSessionDialog(std::string& fileName) override;
  bool ExecuteSaveSessionDialog(std::string& fileName) override;
  bool ExecuteSaveCsvDialog(std::string& fileName) override;
  void ShowErrorMessage(const std::string& text) override;
  void ShowFaultBox(const std::string& title, const std::string& text) override;
  TUnsavedAnswer AskUnsavedWork(const std::string& text) override;
};

/// The service in force (the Qt one unless replaced).
TDialogService& Dialogs();

/// Installs service (nullptr restores the Qt dialogs) and returns the one it
/// replaces, so a test can put it back. The caller keeps ownership.
TDialogService* SetDialogs(TDialogService* service);
