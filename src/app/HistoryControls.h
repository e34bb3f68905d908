#pragma once
// The history in the windows: the actions Undo, Redo, Curves…, Open
// Session…, Save Session… and Restore Last Session; session files dropped
// onto either window; the autosave after every change; the Curves window.

#include <QByteArray>
#include <QCoreApplication>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Autosave.h"
#include "ControlPanel.h"
#include "Session.h"

class QAction;
class QMenu;
class TCurveList;
class TDraw2D;

/// Made once, when the control panel is created (after its plot window);
/// owned by the panel.
class THistoryControls : public QObject {
  // Its texts' context in the translations.
  Q_DECLARE_TR_FUNCTIONS(THistoryControls)

 public:
  /// Gives both windows the actions, in the plot window's context menu after
  /// Save Image and Copy Image and in its menu bar (Undo and Redo in Edit,
  /// Curves… in Curves, the sessions in File). Each action is added to the plot window, the
  /// panel and the Curves window with the shortcut context of a window, so
  /// it works while any of them is active, except that a text box with the
  /// focus keeps its own Ctrl+Z and Ctrl+Y. Both windows take dropped files.
  THistoryControls(TControl_Panel& panel, TDraw2D& plot);
  ~THistoryControls() override;

  QAction* Undo;    ///< "Undo" (Ctrl+Z), greyed when there is nothing to undo
  QAction* Redo;    ///< "Redo" (Ctrl+Y, Ctrl+Shift+Z), greyed likewise
  QAction* Curves;  ///< "Curves…" (Ctrl+L): shows the Curves window
  QAction* Open;    ///< "Open Session…" (Ctrl+O)
  QAction* Save;    ///< "Save Session…" (Ctrl+Shift+S)
  /// "Restore Last Session": shown only when an earlier run's work waits
  /// (its text in bold then); brings back the newest. With more than one
  /// waiting it opens a menu of them, newest first.
  QAction* Restore;
  /// "Restore Replaced Work": shown once Open or Restore replaced work that
  /// no file held; brings it back (asking again about the work it replaces).
  QAction* RestoreReplaced;
  TCurveList* CurveList;

  /// Whether the history holds steps that no session file holds: changed
  /// since it was last saved or opened (a history without steps has none).
  bool HasUnsavedWork() const;
  /// Before work is replaced (Open, a dropped file, Restore): when it has
  /// unsaved changes, asks Save / Discard / Cancel through the dialog
  /// service. Save asks for a file and saves there; Discard keeps the work
  /// for Restore Replaced Work and writes it beside the autosave
  /// (ReplacedWorkFile, Autosave.h); Cancel keeps everything. Returns
  /// whether the work may be replaced now.
  bool ConfirmReplacingWork();
  /// Restore Replaced Work: puts the work last replaced back.
  void RestoreReplacedWork();

  /// Opens a session file, once unsaved work may be replaced
  /// (ConfirmReplacingWork): the history, the undo position and the panel's
  /// settings are put in place and the current page replayed without a box
  /// per Draw; when any ended with a message, the point limit or a fault,
  /// one box says how many. A file that cannot be read or is no valid
  /// session changes nothing and the error box says why, naming it.
  /// Returns true when the session was opened.
  bool OpenSessionFile(const std::string& fileName);
  /// Opens a file that holds a graph workspace (OpenSessionFile hands such
  /// a file here instead of putting it on the page, which stays as it is);
  /// unset: the error box says where such a file opens.
  std::function<void(const std::string& fileName)> OpenGraph;
  /// Writes the session (history, position, panel) to the file; a failure
  /// is shown in the error box. Returns true when written.
  bool SaveSessionFile(const std::string& fileName);
  /// Open Session…: asks for a file through the dialog service.
  void OpenSession();
  /// Save Session…: asks for a file through the dialog service.
  void SaveSession();

  /// Keeps the page in an autosave from now on, after every change
  /// (TAutosave, Autosave.h); empty: nowhere (the default: tests and the
  /// command line leave the user's files alone). Each running instance has
  /// an autosave of its own, held by a lock, among fileName and its siblings
  /// "<name>-2.graph2d", "<name>-3.graph2d", … (AutosavePlaces.h). Every autosave that no
  /// running instance holds is an earlier run's work: all of it is offered
  /// (Restore Last Session, marked, and ShowNote's line) and none is ever
  /// written over. This instance writes where the newest was, once that has
  /// moved to a free place, or else in a free place. One that cannot be read
  /// is moved aside to "<name>.damaged" before anything writes there, and
  /// one box says so, naming it.
  void SetAutosaveFile(const std::string& fileName);
  /// The autosave this instance writes (empty: none).
  const std::string& AutosaveFile() const { return autosave_.File(); }
  /// The earlier runs' work on offer, newest first.
  const std::vector<TAutosaveOffer>& Offered() const { return autosave_.Offered(); }
  /// Restore Last Session: brings back the newest earlier work.
  void RestoreLastSession() { RestoreOffered(0); }
  /// Brings back the earlier work offered at index (asking first about
  /// unsaved work). Once this instance's autosave holds it, its own file
  /// goes and it is no longer offered; until then it stays where it was.
  void RestoreOffered(std::size_t index);
  /// Shows a line above the plane that goes with the next step (the plot
  /// window's overlay): given where the windows are built.
  std::function<void(const std::string&)> ShowNote;
  /// Says through ShowNote what earlier work waits to be restored, if any:
  /// done by SetAutosaveFile, and again after a session opened at start,
  /// whose step would take the line away at once.
  void TellOffered();

  /// Whether Exit (the button, Ctrl+Q, closing the plot window) asks first
  /// about work that no session file holds (ConfirmExit). Off unless asked
  /// for: Exit ends the program at once, and the work stays in the
  /// autosave for the next start.
  bool AskOnExit = false;
  /// Before the program ends: with AskOnExit and unsaved work, asks Save /
  /// Discard / Cancel. Save asks for a file and saves there; Discard keeps
  /// the work beside the autosave (ReplacedWorkFile), where the next start
  /// does not offer it again; Cancel keeps the program running. Returns
  /// whether it may end.
  bool ConfirmExit();
  /// Asked by ConfirmExit after its own question: the program's other
  /// windows (the graph workspace's) ask theirs and close; false keeps the
  /// program running.
  std::function<bool()> ConfirmOtherWindows;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void HistoryChanged();
  // Writes work being replaced beside the autosave (ReplacedWorkFile);
  // says why not in the error box. Returns whether it is kept there.
  bool KeepReplacedWork(const TSession& work);
  // One offer in one line: when, how many steps, its last curve (cut).
  static QString OfferText(const TAutosaveOffer& offer);
  // Restore Last Session: shown, marked and given its menu as the offers
  // are.
  void ShowOffers();
  // Keeps the change in the autosave; a failure is told once, until a
  // change is kept again.
  void Autosave();

  TControl_Panel& panel_;
  QWidget* plot_;
  std::string sessionFileName_ = "session.graph2d";  // proposed by the dialogs
  TAutosave autosave_;
  QMenu* offeredMenu_;
  // The work that Open or Restore last replaced unsaved, for Restore
  // Replaced Work.
  std::optional<TSession> replaced_;
  // The history's Changes() when a session file last held it.
  std::uint64_t savedChanges_ = 0;
  bool autosaveFailed_ = false;  // told once, until a write succeeds again
};

/// The history's window side of the panel (made by its creation).
THistoryControls& HistoryControlsOf(TControl_Panel& panel);
