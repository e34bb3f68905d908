/*
 * Puts the history's actions on the plot window, the panel and the curve list, and carries whole
 * sessions between files and the panel. The actions run history edits or this class's own methods,
 * and a change reported through the panel's OnHistoryChange updates Undo, Redo and the curve list,
 * then writes the autosave. Opening and restoring both parse a session completely before
 * ApplySession puts it in place. SetAutosaveFile has to come before the changes to be kept,
 * because it copies the former session into memory before Autosave writes over that file.
 */
#include "HistoryWindow.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>

#include <variant>

#include "ControlPanel.h"
#include "CurveList.h"
#include "Dialogs.h"
#include "Draw2D.h"
#include "FaultGuard.h"
#include "History.h"
#include "HistoryActions.h"
#include "Session.h"

namespace {

// The first local file among dropped or dragged data, if any.
std::optional<std::string> DroppedFile(const QMimeData* data) {
  // Links to the web are skipped, so a drop of one link and two local files gives the first of the
  // two files.
  if (data == nullptr || !data->hasUrls()) return std::nullopt;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return url.toLocalFile().toStdString();
  }
  return std::nullopt;
}

QAction* Separator(QObject* parent) {
  auto* separator = new QAction(parent);
  separator->setSeparator(true);
  return separator;
}

}  // namespace

// The panel becomes the parent: it deletes this object, and HistoryWindowOf finds it among the
// panel's children.
THistoryWindow::THistoryWindow(TControl_Panel& panel, TDraw2D& plot)
    : QObject(&panel), CurveList(new TCurveList(panel)), panel_(panel) {
  auto make = [this, &plot](const char* text, const QList<QKeySequence>& keys,
                            std::function<void()> handler) {
    auto* action = new QAction(QString::fromUtf8(text), &plot);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // The action belongs to the plot window, but this object is the connection's context, so the
    // handler is disconnected when this object goes.
    QObject::connect(action, &QAction::triggered, this,
                     [handler = std::move(handler)] { InvokeHandler(handler); });
    return action;
  };
  Undo = make("Undo", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] { UndoStep(panel_); });
  Redo = make("Redo",
              {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
              [this] { RedoStep(panel_); });
  Curves = make("Curves\u2026", {QKeySequence(Qt::CTRL | Qt::Key_L)}, [this] {
    CurveList->show();
    CurveList->raise();
    CurveList->activateWindow();
  });
  Open = make("Open Session\u2026", {QKeySequence(Qt::CTRL | Qt::Key_O)}, [this] { OpenSession(); });
  Save = make("Save Session\u2026", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
              [this] { SaveSession(); });
  Restore = make("Restore Last Session", {}, [this] { RestoreLastSession(); });
  Restore->setVisible(false);

  plot.addActions({Separator(&plot), Undo, Redo, Separator(&plot), Curves, Separator(&plot), Open,
                   Save, Restore});
  // A window shortcut works only in windows that hold the action. Restore has no shortcut and
  // stays with the plot window.
  for (QWidget* window : {static_cast<QWidget*>(&panel), static_cast<QWidget*>(CurveList)}) {
    window->addActions({Undo, Redo, Curves, Open, Save});
  }
  for (QWidget* window : {static_cast<QWidget*>(&panel), static_cast<QWidget*>(&plot)}) {
    window->setAcceptDrops(true);
    window->installEventFilter(this);
  }
  // The text boxes take drops of their own (a dragged file's name as text);
  // a file dropped there opens as well.
  for (QLineEdit* edit : panel.findChildren<QLineEdit*>()) edit->installEventFilter(this);
  // Comes last because HistoryChanged needs the actions and the list. This first call writes no
  // file, as autosaveFile_ is still empty.
  panel.OnHistoryChange = [this] { HistoryChanged(); };
  HistoryChanged();
}

void THistoryWindow::HistoryChanged() {
  Undo->setEnabled(panel_.History().CanUndo());
  Redo->setEnabled(panel_.History().CanRedo());
  CurveList->Refresh();
  Autosave();
}

bool THistoryWindow::OpenSessionFile(const std::string& fileName) {
  const auto read = ReadSessionFile(fileName);
  if (const auto* error = std::get_if<TSessionError>(&read)) {
    Dialogs().ShowErrorMessage(SessionRefusalCzech(fileName, *error));
    return false;
  }
  sessionFileName_ = fileName;
  // The inner call replays the page first, since the box also tells of a stop that the replay
  // recorded. A box here does not mean failure: the session is open and the result is true.
  const std::string box = SessionReplayBox(panel_, ApplySession(panel_, std::get<TSession>(read)));
  if (!box.empty()) Dialogs().ShowErrorMessage(box);
  return true;
}

bool THistoryWindow::SaveSessionFile(const std::string& fileName) {
  const std::string reason = WriteSessionFile(fileName, CurrentSession(panel_));
  if (!reason.empty()) {
    Dialogs().ShowErrorMessage("Soubor \u201E" + fileName + "\u201C nelze uložit: " + reason +
                               ".");
    return false;
  }
  sessionFileName_ = fileName;
  return true;
}

void THistoryWindow::OpenSession() {
  // The dialog works on a copy, so cancelling it or failing to open the file keeps the name
  // proposed next time.
  std::string fileName = sessionFileName_;
  if (Dialogs().ExecuteOpenSessionDialog(fileName)) OpenSessionFile(fileName);
}

void THistoryWindow::SaveSession() {
  std::string fileName = sessionFileName_;
  if (Dialogs().ExecuteSaveSessionDialog(fileName)) SaveSessionFile(fileName);
}

void THistoryWindow::SetAutosaveFile(const std::string& fileName) {
  autosaveFile_ = fileName;
  lastSession_.reset();
  if (!fileName.empty()) {
    QFile file(QString::fromStdString(fileName));
    // One byte beyond the limit is enough to show that a file is too large without reading all of
    // it. A missing file leaves no last session, while an empty one still counts as one.
    if (file.open(QIODevice::ReadOnly)) lastSession_ = file.read(kMaxSessionBytes + 1);
  }
  Restore->setVisible(lastSession_.has_value());
}

void THistoryWindow::RestoreLastSession() {
  if (!lastSession_) return;
  // Read from the copy in memory, as the file may already hold this run's work. The copy is kept,
  // so the action can be used again.
  const auto read = ParseSession(*lastSession_);
  if (const auto* error = std::get_if<TSessionError>(&read)) {
    Dialogs().ShowErrorMessage(SessionRefusalCzech(autosaveFile_, *error));
    return;
  }
  const std::string box = SessionReplayBox(panel_, ApplySession(panel_, std::get<TSession>(read)));
  if (!box.empty()) Dialogs().ShowErrorMessage(box);
}

void THistoryWindow::Autosave() {
  if (autosaveFile_.empty()) return;
  QDir().mkpath(QFileInfo(QString::fromStdString(autosaveFile_)).absolutePath());
  const std::string reason = WriteSessionFile(autosaveFile_, CurrentSession(panel_));
  if (reason.empty()) {
    // A success arms the message again: failures at changes 1 and 2, a success at 3 and a failure
    // at 4 give boxes at 1 and 4.
    autosaveFailed_ = false;
    return;
  }
  // Said once: a box after every Draw would make the window unusable, and
  // the work itself is still in the window.
  if (autosaveFailed_) return;
  autosaveFailed_ = true;
  Dialogs().ShowErrorMessage("Historii nelze průběžně ukládat do \u201E" + autosaveFile_ +
                             "\u201C: " + reason + ".");
}

std::string THistoryWindow::DefaultAutosaveFile() {
  // The generic location has no program name in it, so the folder is the same whatever the
  // executable is called.
  return (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
          QStringLiteral("/graph2d/autosave.graph2d"))
      .toStdString();
}

bool THistoryWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::DragEnter) {
    auto* drag = static_cast<QDragEnterEvent*>(event);
    if (DroppedFile(drag->mimeData())) {
      // Without accepting the drag here, Qt would not deliver the drop. Returning true keeps the
      // event from the watched widget, so a text box does not insert the file's name.
      drag->acceptProposedAction();
      return true;
    }
  } else if (event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    if (const auto file = DroppedFile(drop->mimeData())) {
      drop->acceptProposedAction();
      InvokeHandler([this, &file] { OpenSessionFile(*file); });
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

// The panel must already have its THistoryWindow as a direct child; there is no result for a panel
// without one.
THistoryWindow& HistoryWindowOf(TControl_Panel& panel) {
  THistoryWindow* found = nullptr;
  for (QObject* child : panel.children()) {
    if (auto* window = dynamic_cast<THistoryWindow*>(child)) found = window;
  }
  return *found;
}
