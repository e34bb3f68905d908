#include "HistoryControls.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QLockFile>
#include <QMimeData>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <variant>

#include "ControlPanel.h"
#include "CurveList.h"
#include "Dialogs.h"
#include "Draw2D.h"
#include "FaultGuard.h"
#include "History.h"
#include "HistoryEdits.h"
#include "Session.h"

namespace {

// The first local file among dropped or dragged data, if any.
std::optional<std::string> DroppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return std::nullopt;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return FileNameBytes(url.toLocalFile());
  }
  return std::nullopt;
}

QAction* Separator(QObject* parent) {
  auto* separator = new QAction(parent);
  separator->setSeparator(true);
  return separator;
}

}  // namespace

THistoryControls::THistoryControls(TControl_Panel& panel, TDraw2D& plot)
    : QObject(&panel), CurveList(new TCurveList(panel)), panel_(panel) {
  auto make = [this, &plot](const char* text, const QList<QKeySequence>& keys,
                            std::function<void()> handler) {
    auto* action = new QAction(tr(text), &plot);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, this,
                     [handler = std::move(handler)] { InvokeHandler(handler); });
    return action;
  };
  Undo =
      make(QT_TR_NOOP("Undo"), {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] { UndoStep(panel_); });
  Redo = make(QT_TR_NOOP("Redo"),
              {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
              [this] { RedoStep(panel_); });
  Curves = make(QT_TR_NOOP("Curves\u2026"), {QKeySequence(Qt::CTRL | Qt::Key_L)}, [this] {
    CurveList->show();
    CurveList->raise();
    CurveList->activateWindow();
  });
  Open = make(QT_TR_NOOP("Open Session\u2026"), {QKeySequence(Qt::CTRL | Qt::Key_O)},
              [this] { OpenSession(); });
  Save = make(QT_TR_NOOP("Save Session\u2026"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
              [this] { SaveSession(); });
  Restore = make(QT_TR_NOOP("Restore Last Session"), {}, [this] { RestoreLastSession(); });
  Restore->setVisible(false);
  RestoreReplaced =
      make(QT_TR_NOOP("Restore Replaced Work"), {}, [this] { RestoreReplacedWork(); });
  RestoreReplaced->setVisible(false);

  plot.addAction(Separator(&plot));
  plot.AddMenuAction(TMenuPlace::EditHistory, Undo);
  plot.AddMenuAction(TMenuPlace::EditHistory, Redo);
  plot.addAction(Separator(&plot));
  plot.AddMenuAction(TMenuPlace::Curves, Curves);
  plot.addAction(Separator(&plot));
  for (QAction* action : {Open, Save, Restore, RestoreReplaced}) {
    plot.AddMenuAction(TMenuPlace::FileSession, action);
  }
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
  panel.OnHistoryChange = [this] { HistoryChanged(); };
  HistoryChanged();
}

void THistoryControls::HistoryChanged() {
  Undo->setEnabled(panel_.History().CanUndo());
  Redo->setEnabled(panel_.History().CanRedo());
  CurveList->Refresh();
  Autosave();
}

bool THistoryControls::HasUnsavedWork() const {
  return !panel_.History().Steps().empty() && panel_.History().Changes() != savedChanges_;
}

bool THistoryControls::ConfirmReplacingWork() {
  if (!HasUnsavedWork()) return true;
  switch (Dialogs().AskUnsavedWork(
      tr("The current history has changes that no session file holds. Save them before it is "
         "replaced?")
          .toStdString())) {
    case TUnsavedAnswer::Cancel:
      return false;
    case TUnsavedAnswer::Save: {
      std::string fileName = sessionFileName_;
      return Dialogs().ExecuteSaveSessionDialog(fileName) && SaveSessionFile(fileName);
    }
    case TUnsavedAnswer::Discard:
      break;
  }
  // Replaced, not lost: kept for Restore Replaced Work, and beside the
  // autosave, where another run can still open it.
  replaced_ = CurrentSession(panel_);
  RestoreReplaced->setVisible(true);
  if (!autosaveFile_.empty()) {
    const std::string reason = WriteSessionFile(ReplacedWorkFile(autosaveFile_), *replaced_);
    if (!reason.empty()) {
      Dialogs().ShowErrorMessage(
          tr("The replaced work could not be kept in %1: %2.")
              .arg(FileNameText(ReplacedWorkFile(autosaveFile_)), QString::fromStdString(reason))
              .toStdString());
    }
  }
  return true;
}

std::string THistoryControls::ReplacedWorkFile(const std::string& autosave) {
  // A session file like any other, which Open Session… lists; no autosave
  // slot ever takes this name.
  const std::string extension = ".graph2d";
  if (autosave.size() > extension.size() &&
      autosave.compare(autosave.size() - extension.size(), extension.size(), extension) == 0) {
    return autosave.substr(0, autosave.size() - extension.size()) + "-replaced" + extension;
  }
  return autosave + "-replaced" + extension;
}

bool THistoryControls::OpenSessionFile(const std::string& fileName) {
  const auto read = ReadSessionFile(fileName);
  if (const auto* error = std::get_if<TSessionError>(&read)) {
    Dialogs().ShowErrorMessage(SessionRefusal(fileName, *error));
    return false;
  }
  if (!ConfirmReplacingWork()) return false;
  sessionFileName_ = fileName;
  const std::string box = SessionReplayBox(panel_, ApplySession(panel_, std::get<TSession>(read)));
  savedChanges_ = panel_.History().Changes();
  if (!box.empty()) Dialogs().ShowErrorMessage(box);
  return true;
}

bool THistoryControls::SaveSessionFile(const std::string& fileName) {
  const std::string reason = WriteSessionFile(fileName, CurrentSession(panel_));
  if (!reason.empty()) {
    Dialogs().ShowErrorMessage(tr("Cannot save the session to \u201c%1\u201d: %2.")
                                   .arg(FileNameText(fileName), QString::fromStdString(reason))
                                   .toStdString());
    return false;
  }
  sessionFileName_ = fileName;
  savedChanges_ = panel_.History().Changes();
  return true;
}

void THistoryControls::RestoreReplacedWork() {
  if (!replaced_) return;
  // Taken first: answering Discard now keeps the work it replaces in its
  // place.
  TSession replaced = std::move(*replaced_);
  replaced_.reset();
  if (!ConfirmReplacingWork()) {
    if (!replaced_) replaced_ = std::move(replaced);
    return;
  }
  RestoreReplaced->setVisible(replaced_.has_value());
  const std::string box = SessionReplayBox(panel_, ApplySession(panel_, replaced));
  if (!box.empty()) Dialogs().ShowErrorMessage(box);
}

void THistoryControls::OpenSession() {
  std::string fileName = sessionFileName_;
  if (Dialogs().ExecuteOpenSessionDialog(fileName)) OpenSessionFile(fileName);
}

void THistoryControls::SaveSession() {
  std::string fileName = sessionFileName_;
  if (Dialogs().ExecuteSaveSessionDialog(fileName)) SaveSessionFile(fileName);
}

namespace {

// The autosaves of running instances: the first is the name given, the
// others its siblings.
constexpr int kAutosaveSlots = 32;

std::string AutosaveSlot(const std::string& first, int slot) {
  if (slot == 1) return first;
  const std::string extension = ".graph2d";
  const std::string number = "-" + std::to_string(slot);
  if (first.size() > extension.size() &&
      first.compare(first.size() - extension.size(), extension.size(), extension) == 0) {
    return first.substr(0, first.size() - extension.size()) + number + extension;
  }
  return first + number;
}

std::unique_ptr<QLockFile> LockOf(const std::string& autosave) {
  auto lock = std::make_unique<QLockFile>(FileNameText(autosave + ".lock"));
  // Held for as long as its instance runs, however long: only a lock whose
  // process is gone is taken over.
  lock->setStaleLockTime(0);
  return lock;
}

// A journal's name, new for every file it continues.
std::string NewJournalName() {
  return QString::number(QRandomGenerator::global()->generate64(), 16).toStdString();
}

}  // namespace

THistoryControls::~THistoryControls() = default;

void THistoryControls::SetAutosaveFile(const std::string& fileName) {
  journal_.Close();
  autosaveLock_.reset();
  autosaveFile_.clear();
  lastSession_.reset();
  lastSessionFile_.clear();
  Restore->setVisible(false);
  if (fileName.empty()) return;
  QDir().mkpath(QFileInfo(FileNameText(fileName)).absolutePath());
  // Every autosave that no running instance holds: damaged ones go aside
  // before anything is written, and the newest of the others is the last
  // session. This instance then writes where that one was (Restore keeps
  // it), or else into a free slot that holds nothing: an older autosave that
  // Restore does not offer is never written over.
  std::string damaged;
  long long newest = 0;
  std::unique_ptr<QLockFile> newestLock;
  std::string emptyFile;
  std::unique_ptr<QLockFile> emptyLock;
  for (int slot = 1; slot <= kAutosaveSlots; ++slot) {
    const std::string file = AutosaveSlot(fileName, slot);
    auto lock = LockOf(file);
    if (!lock->tryLock(0)) continue;  // a running instance's
    const std::optional<long long> modified = ModifiedTime(file);
    if (!modified) {
      if (!emptyLock) emptyLock = std::move(lock), emptyFile = file;
      continue;
    }
    auto read = ReadSessionFile(file);
    if (const auto* error = std::get_if<TSessionError>(&read)) {
      std::string reason;
      const auto aside = MoveAside(file, ".damaged", reason);
      if (aside) MoveAside(JournalFileName(file), ".damaged", reason);
      const QString refusal = QString::fromStdString(SessionRefusal(file, *error));
      const QString told =
          aside ? tr("The autosave of an earlier session cannot be read, so it was moved aside "
                     "to \u201E%1\u201C: %2")
                      .arg(FileNameText(*aside), refusal)
                : tr("The autosave of an earlier session cannot be read, nor moved aside "
                     "(%1): %2")
                      .arg(QString::fromStdString(reason), refusal);
      damaged += '\n';
      damaged += told.toStdString();
      if (aside && !emptyLock) emptyLock = std::move(lock), emptyFile = file;
      continue;
    }
    const long long changed = std::max(*modified, ModifiedTime(JournalFileName(file)).value_or(0));
    if (lastSession_ && changed <= newest) continue;
    newest = changed;
    lastSession_ = std::move(std::get<TSession>(read));
    lastSession_->Journal.clear();
    lastSessionFile_ = file;
    newestLock = std::move(lock);
  }
  if (newestLock) {
    autosaveLock_ = std::move(newestLock);
    autosaveFile_ = lastSessionFile_;
  } else if (emptyLock) {
    autosaveLock_ = std::move(emptyLock);
    autosaveFile_ = emptyFile;
  }
  Restore->setVisible(lastSession_.has_value());
  if (!damaged.empty()) Dialogs().ShowErrorMessage(damaged.substr(1));
  if (autosaveFile_.empty()) {
    Dialogs().ShowErrorMessage(
        tr("No autosave is kept: all %1 autosaves are held by other instances of graph2d or "
           "hold earlier sessions.")
            .arg(kAutosaveSlots)
            .toStdString());
  }
}

void THistoryControls::RestoreLastSession() {
  if (!lastSession_) return;
  if (!ConfirmReplacingWork()) return;
  const std::string box = SessionReplayBox(panel_, ApplySession(panel_, *lastSession_));
  if (!box.empty()) Dialogs().ShowErrorMessage(box);
}

std::string THistoryControls::WriteAutosave() {
  journal_.Close();
  TSession session = CurrentSession(panel_);
  session.Journal = NewJournalName();
  QByteArray json;
  std::string reason = SessionFileText(session, json);
  // The file first, then the journal that continues it: should the second
  // write not happen, the older journal's name differs from the file's,
  // and its lines, which the file holds already, are ignored.
  if (reason.empty())
    reason = WriteWholeFile(autosaveFile_, std::string_view(json.constData(), json.size()));
  const QByteArray header = JournalHeader(session.Journal);
  const std::string journal = JournalFileName(autosaveFile_);
  if (reason.empty())
    reason = WriteWholeFile(journal, std::string_view(header.constData(), header.size()));
  if (reason.empty()) reason = journal_.Open(journal);
  if (!reason.empty()) return reason;
  autosaveBytes_ = static_cast<std::size_t>(json.size());
  journalBytes_ = static_cast<std::size_t>(header.size());
  journaledPanel_ = session.Panel;
  journaledArea_ = {session.PlaneWidth, session.PlaneHeight};
  return {};
}

void THistoryControls::Autosave() {
  if (autosaveFile_.empty()) return;
  const THistory& history = panel_.History();
  // The journal holds changes of the history only: a plane of another size
  // is written with the whole file.
  const bool sameArea = journaledArea_ == std::pair{Draw2D->AreaWidth(), Draw2D->AreaHeight()};
  if (journal_.IsOpen() && history.Changes() == journaledChanges_ && sameArea) return;
  // One line for one Add, Undo or Redo, until the journal outgrows the
  // file it continues; then (and for anything else) the whole history.
  const bool oneLine = journal_.IsOpen() && sameArea &&
                       history.Changes() == journaledChanges_ + 1 &&
                       history.LastChange() != THistory::TChange::Assign &&
                       journalBytes_ <= std::max<std::size_t>(1 << 20, autosaveBytes_);
  std::string reason;
  if (oneLine) {
    const TDrawSettings panel = panel_.CurrentSettings();
    const QByteArray lines = JournalLines(history, panel, journaledPanel_);
    reason = journal_.Append(std::string_view(lines.constData(), lines.size()));
    journalBytes_ += static_cast<std::size_t>(lines.size());
    journaledPanel_ = panel;
  }
  if (!oneLine || !reason.empty()) reason = WriteAutosave();
  journaledChanges_ = history.Changes();
  if (reason.empty()) {
    autosaveFailed_ = false;
    return;
  }
  journal_.Close();  // the next change writes everything again
  // Said once: a box after every Draw would make the window unusable, and
  // the work itself is still in the window.
  if (autosaveFailed_) return;
  autosaveFailed_ = true;
  Dialogs().ShowErrorMessage(tr("The history cannot be kept in the autosave \u201c%1\u201d: %2.")
                                 .arg(FileNameText(autosaveFile_), QString::fromStdString(reason))
                                 .toStdString());
}

std::string THistoryControls::DefaultAutosaveFile() {
  return (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
          QStringLiteral("/graph2d/autosave.graph2d"))
      .toStdString();
}

bool THistoryControls::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::DragEnter) {
    auto* drag = static_cast<QDragEnterEvent*>(event);
    if (DroppedFile(drag->mimeData())) {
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

THistoryControls& HistoryControlsOf(TControl_Panel& panel) {
  THistoryControls* found = nullptr;
  for (QObject* child : panel.children()) {
    if (auto* window = dynamic_cast<THistoryControls*>(child)) found = window;
  }
  return *found;
}
