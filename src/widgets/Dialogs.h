#pragma once
// The modal dialogs of the window layer, reached through one replaceable
// service: the colour dialog, the file dialogs, the error message box
// and the application's fault box. Tests install a recorder in place of the
// Qt dialogs so that no modal loop ever waits for a user.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Color.h"

class QPrinter;

/// What to do with work that no file holds before something replaces it.
enum class TUnsavedAnswer { Save, Discard, Cancel };

/// How a printed page holds the plane, and what it carries beside it.
struct TPrintScale {
  /// Whether one unit of x and one of y each take UnitCentimetres on
  /// paper; otherwise the plane fills the printable area, its sides in
  /// proportion.
  bool TrueScale = false;
  /// The length of one unit in true scale, in centimetres (> 0).
  double UnitCentimetres = 1.0;
  /// A title above the picture (UTF-8); empty: none.
  std::string Title{};
  /// Whether the curves are listed below the picture with their colours.
  bool Legend = false;
};

/// Paints the page on a printer as the scale says.
using TPrintPainter = std::function<void(QPrinter& printer, const TPrintScale& scale)>;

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
  /// Opens the file dialog that asks where to save an image (PNG, SVG, PDF
  /// or LaTeX (pgfplots), one filter each), with fileName (UTF-8) proposed.
  /// Returns true and stores the chosen path in fileName when the user
  /// confirms; a name typed without one of the extensions .png, .svg, .pdf
  /// and .tex gets the chosen filter's. Returns false and leaves fileName
  /// unchanged on Cancel.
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
  /// The print dialog: a preview of the page as paint draws it, with the
  /// choice of scale, title and legend (scale proposed; the title and the
  /// legend are off unless it has them), and the desktop's print dialog from
  /// there. Returns true, with the scale last chosen in scale, when the page
  /// was printed; false when nothing was printed. A service that cannot ask
  /// prints nothing.
  virtual bool ExecutePrintDialog(TPrintScale& /*scale*/, const TPrintPainter& /*paint*/) {
    return false;
  }
  /// Asks for the size of a picture to save, in pixels, width x height
  /// proposed; each side from 1 to 16384. Returns true with the size chosen,
  /// false and the size unchanged on Cancel. A service that cannot ask
  /// cancels.
  virtual bool ExecuteImageSizeDialog(int& /*width*/, int& /*height*/) { return false; }
  /// A dialog of switches, titled, each a check box with its text (UTF-8)
  /// and state. Returns true with the states chosen on OK, false and the
  /// states unchanged on Cancel. A service that cannot ask cancels.
  virtual bool ExecuteSwitchesDialog(const std::string& /*title*/,
                                     std::vector<std::pair<std::string, bool>>& /*switches*/) {
    return false;
  }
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
  bool ExecutePrintDialog(TPrintScale& scale, const TPrintPainter& paint) override;
  bool ExecuteImageSizeDialog(int& width, int& height) override;
  bool ExecuteSwitchesDialog(const std::string& title,
                             std::vector<std::pair<std::string, bool>>& switches) override;
  void ShowErrorMessage(const std::string& text) override;
  void ShowFaultBox(const std::string& title, const std::string& text) override;
  TUnsavedAnswer AskUnsavedWork(const std::string& text) override;
};

/// The service in force (the Qt one unless replaced).
TDialogService& Dialogs();

/// Installs service (nullptr restores the Qt dialogs) and returns the one it
/// replaces, so a test can put it back. The caller keeps ownership.
TDialogService* SetDialogs(TDialogService* service);
