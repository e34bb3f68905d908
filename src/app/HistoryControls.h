#pragma once
// The history in the windows: the actions Undo, Redo, Curves…, Open
// Session…, Save Session… and Restore Last Session; session files dropped
// onto either window; the autosave after every change; the Curves window.

#include <QByteArray>
#include <QCoreApplication>
#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ControlPanel.h"
#include "Files.h"
#include "Session.h"

class QAction;
class QLockFile;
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

  QAction* Undo;     ///< "Undo" (Ctrl+Z), greyed when there is nothing to undo
  QAction* Redo;     ///< "Redo" (Ctrl+Y, Ctrl+Shift+Z), greyed likewise
  QAction* Curves;   ///< "Curves…" (Ctrl+L): shows the Curves window
  QAction* Open;     ///< "Open Session…" (Ctrl+O)
  QAction* Save;     ///< "Save Session…" (Ctrl+Shift+S)
  QAction* Restore;  ///< "Restore Last Session": shown only when there is one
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
  /// (ReplacedWorkFile); Cancel keeps everything. Returns whether the work
  /// may be replaced now.
  bool ConfirmReplacingWork();
  /// Where replaced work is kept beside the autosave of that name:
  /// "<name>-replaced.graph2d" for "<name>.graph2d".
  static std::string ReplacedWorkFile(const std::string& autosave);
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
  /// Writes the session (history, position, panel) to the file; a failure
  /// is shown in the error box. Returns true when written.
  bool SaveSessionFile(const std::string& fileName);
  /// Open Session…: asks for a file through the dialog service.
  void OpenSession();
  /// Save Session…: asks for a file through the dialog service.
  void SaveSession();

  /// Keeps the history in an autosave from now on, after every change;
  /// empty: nowhere (the default: tests and the command line leave the
  /// user's files alone). Each running instance has an autosave of its own,
  /// held by a lock, among fileName and its siblings "<name>-2.graph2d",
  /// "<name>-3.graph2d", … . Of the autosaves that no running instance holds,
  /// the newest is the last session, which Restore Last Session brings back
  /// (the action is shown only when there is one); this instance writes in
  /// its place, or, when there is none, in the first free place that holds
  /// nothing, so an autosave that Restore does not offer is never written
  /// over. One that cannot be read is moved aside to "<name>.damaged"
  /// before anything writes there, and one box says so, naming it.
  void SetAutosaveFile(const std::string& fileName);
  /// The autosave this instance writes (empty: none).
  const std::string& AutosaveFile() const { return autosaveFile_; }
  /// Restore Last Session: opens the last session as it was when
  /// SetAutosaveFile was called (asking first about unsaved work).
  void RestoreLastSession();

  /// The autosave file of the user: the application data folder of
  /// "graph2d" (under $XDG_DATA_HOME, ~/.local/share by default), whatever
  /// the running program is called.
  static std::string DefaultAutosaveFile();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void HistoryChanged();
  void Autosave();
  // Writes the whole history to the autosave and starts a new journal.
  std::string WriteAutosave();

  TControl_Panel& panel_;
  std::string sessionFileName_ = "session.graph2d";  // proposed by the dialogs
  std::string autosaveFile_;
  std::unique_ptr<QLockFile> autosaveLock_;
  // The last session as it was before this run wrote anything.
  std::optional<TSession> lastSession_;
  // The work that Open or Restore last replaced unsaved, for Restore
  // Replaced Work.
  std::optional<TSession> replaced_;
  // The history's Changes() when a session file last held it.
  std::uint64_t savedChanges_ = 0;
  std::string lastSessionFile_;
  // The autosave's journal: one line a change, until it outgrows the file.
  TFileAppender journal_;
  std::uint64_t journaledChanges_ = 0;  // the history's Changes() it holds
  TDrawSettings journaledPanel_;        // the panel it holds last
  std::pair<int, int> journaledArea_;   // the plane's size its file holds
  std::size_t journalBytes_ = 0;
  std::size_t autosaveBytes_ = 0;
  bool autosaveFailed_ = false;  // told once, until a write succeeds again
};

/// The history's window side of the panel (made by its creation).
THistoryControls& HistoryControlsOf(TControl_Panel& panel);
