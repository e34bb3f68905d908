/*
 * Ties the panel's history to menu actions, dropped files, session files and the autosave. The
 * constructor gives the panel two callbacks: history changes come in through HistoryChanged, which
 * updates Undo, Redo and the curve list and then autosaves, and leaving the program goes through
 * ConfirmExit. Opening a session and restoring work both have to pass ConfirmReplacingWork before
 * ApplySession changes the page. Work counts as unsaved when the history's Changes() differs from
 * savedChanges_, which is set by opening or saving a session file and not by the autosave.
 */
#include "HistoryControls.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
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
  // Missing data and data without URLs both give nullopt, on which eventFilter leaves the event to
  // its usual receiver.
  if (data == nullptr || !data->hasUrls()) return std::nullopt;
  for (const QUrl& url : data->urls()) {
    // Other links are passed over: a web link followed by two local files gives the first of those
    // two.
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

// As a child of the panel the object is deleted with it, and HistoryControlsOf can find it among
// the panel's children.
THistoryControls::THistoryControls(TControl_Panel& panel, TDraw2D& plot)
    : QObject(&panel),
      CurveList(new TCurveList(panel)),
      panel_(panel),
      plot_(&plot),
      offeredMenu_(new QMenu(&plot)) {
  auto make = [this, &plot](const char* text, const QList<QKeySequence>& keys,
                            std::function<void()> handler) {
    auto* action = new QAction(tr(text), &plot);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // The action belongs to the plot window, but the connection's context is this object: Qt drops
    // the connection when it is destroyed, so the captured pointer is not used afterwards.
    QObject::connect(action, &QAction::triggered, this,
                     [handler = std::move(handler)] { InvokeHandler(handler); });
    return action;
  };
  Undo = make(QT_TR_NOOP("Undo"), {QKeySequence(Qt::CTRL | Qt::Key_Z)},
              [this] { UndoStep(panel_.Page()); });
  Redo = make(QT_TR_NOOP("Redo"),
              {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
              [this] { RedoStep(panel_.Page()); });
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
  // Restore and RestoreReplaced have no shortcut, so adding them to these windows would give the
  // user no key.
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
  panel.CanFinish = [this] { return ConfirmExit(); };
  // No change has been reported yet, so this call sets the first enabled state of Undo and Redo.
  HistoryChanged();
}

// Autosave comes last because it may open an error box; the actions and the curve list are up to
// date by then.
void THistoryControls::HistoryChanged() {
  Undo->setEnabled(panel_.History().CanUndo());
  Redo->setEnabled(panel_.History().CanRedo());
  CurveList->Refresh();
  Autosave();
}

bool THistoryControls::HasUnsavedWork() const {
  // It looks at the steps, not the page, so a history whose steps are all undone still counts.
  // With savedChanges_ at 7 and Changes() at 9 the work is unsaved.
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
      // A cancelled file dialog or a failed write gives false, so the caller leaves the page
      // alone. The dialog edits a copy of the name; SaveSessionFile takes it over only after a
      // successful write.
      return Dialogs().ExecuteSaveSessionDialog(fileName) && SaveSessionFile(fileName);
    }
    case TUnsavedAnswer::Discard:
      break;
  }
  // Replaced, not lost: kept for Restore Replaced Work, and beside the
  // autosave, where another run can still open it.
  replaced_ = CurrentSession(panel_.Page());
  RestoreReplaced->setVisible(true);
  // The result is not needed here: if the write fails, the copy in replaced_ still serves Restore
  // Replaced Work during this run.
  KeepReplacedWork(*replaced_);
  return true;
}

bool THistoryControls::KeepReplacedWork(const TSession& work) {
  // Without an autosave there is no place beside it, so this returns false without a box.
  if (autosave_.File().empty()) return false;
  const std::string reason = autosave_.KeepReplaced(work);
  if (reason.empty()) return true;
  Dialogs().ShowErrorMessage(
      tr("The replaced work could not be kept in %1: %2.")
          .arg(FileNameText(autosave_.ReplacedFile()), QString::fromStdString(reason))
          .toStdString());
  return false;
}

bool THistoryControls::OpenSessionFile(const std::string& fileName) {
  // The file is read and judged before the user is asked about unsaved work, so a file that is
  // refused raises no needless question.
  auto read = ReadSessionFile(fileName);
  if (const auto* error = std::get_if<TSessionError>(&read)) {
    Dialogs().ShowErrorMessage(SessionRefusal(fileName, *error));
    return false;
  }
  // A workspace's file opens in a workspace window; the page stays.
  if (std::get<TSession>(read).Graph) {
    if (OpenGraph) {
      OpenGraph(fileName);
    } else {
      Dialogs().ShowErrorMessage(
          tr("\u201c%1\u201d holds a graph workspace, which opens in a graph window.")
              .arg(FileNameText(fileName))
              .toStdString());
    }
    // False even when OpenGraph took the file, since the page's history was not replaced.
    return false;
  }
  if (!ConfirmReplacingWork()) return false;
  // Set after the question, because answering Save there makes sessionFileName_ the file of the
  // old work.
  sessionFileName_ = fileName;
  const std::string box = SessionReplayBox(
      panel_.Page(), ApplySession(panel_.Page(), std::move(std::get<TSession>(read))));
  // Read after ApplySession, so that changes made by putting the session in place do not count as
  // unsaved.
  savedChanges_ = panel_.History().Changes();
  if (!box.empty()) Dialogs().ShowErrorMessage(box);
  return true;
}

bool THistoryControls::SaveSessionFile(const std::string& fileName) {
  const std::string reason = WriteSessionFile(fileName, CurrentSession(panel_.Page()));
  if (!reason.empty()) {
    Dialogs().ShowErrorMessage(tr("Cannot save the session to \u201c%1\u201d: %2.")
                                   .arg(FileNameText(fileName), QString::fromStdString(reason))
                                   .toStdString());
    return false;
  }
  // Reached only after a successful write; a failed one leaves the proposed name and the unsaved
  // state as they were.
  sessionFileName_ = fileName;
  savedChanges_ = panel_.History().Changes();
  return true;
}

void THistoryControls::RestoreReplacedWork() {
  if (!replaced_) return;
  // Taken first: answering Discard now keeps the work it replaces in its
  // place.
  TSession replaced = std::move(*replaced_);
  // An optional that was moved from still holds a value, so without the reset the checks below
  // would take the emptied session for kept work.
  replaced_.reset();
  if (!ConfirmReplacingWork()) {
    // The page was not replaced, so the work goes back and stays on offer.
    if (!replaced_) replaced_ = std::move(replaced);
    return;
  }
  // After Discard, replaced_ holds the page's former work, so the action stays and using it again
  // swaps the two back. Otherwise nothing is left to offer and it is hidden.
  RestoreReplaced->setVisible(replaced_.has_value());
  const std::string box =
      SessionReplayBox(panel_.Page(), ApplySession(panel_.Page(), std::move(replaced)));
  if (!box.empty()) Dialogs().ShowErrorMessage(box);
}

void THistoryControls::OpenSession() {
  // A copy, so that cancelling the dialog leaves the proposed name unchanged.
  std::string fileName = sessionFileName_;
  if (Dialogs().ExecuteOpenSessionDialog(fileName)) OpenSessionFile(fileName);
}

void THistoryControls::SaveSession() {
  std::string fileName = sessionFileName_;
  if (Dialogs().ExecuteSaveSessionDialog(fileName)) SaveSessionFile(fileName);
}

THistoryControls::~THistoryControls() = default;

void THistoryControls::SetAutosaveFile(const std::string& fileName) {
  const std::vector<std::string> told = autosave_.Start(fileName);
  // Runs for an empty name too, so that the menu matches the offers that Start leaves.
  ShowOffers();
  if (fileName.empty()) return;
  if (!told.empty()) {
    std::string text;
    for (const std::string& sentence : told) text += (text.empty() ? "" : "\n") + sentence;
    Dialogs().ShowErrorMessage(text);
  }
  // A name was given, yet no place was obtained for it.
  if (autosave_.File().empty()) {
    Dialogs().ShowErrorMessage(
        tr("No autosave is kept: all %1 autosaves are held by other instances of graph2d or "
           "hold earlier sessions.")
            .arg(kAutosavePlaces)
            .toStdString());
  }
  TellOffered();
}

void THistoryControls::TellOffered() {
  if (autosave_.Offered().empty() || !ShowNote) return;
  // Said where the user looks first; it goes with the first step.
  const TAutosaveOffer& newest = autosave_.Offered().front();
  // A single offer is described in full; for several, tr puts the count in place of %n and picks
  // the plural form by it.
  const QString note =
      autosave_.Offered().size() == 1
          ? tr("The work of the last run (%1) was kept: File > Restore Last Session brings it "
               "back.")
                .arg(OfferText(newest))
          : tr("The work of %n earlier run(s) was kept: File > Restore Last Session brings it "
               "back.",
               nullptr, static_cast<int>(autosave_.Offered().size()));
  ShowNote(note.toStdString());
}

void THistoryControls::ShowOffers() {
  Restore->setVisible(!autosave_.Offered().empty());
  // The mark: work that no file may hold waits to be restored.
  QFont font = Restore->font();
  font.setBold(!autosave_.Offered().empty());
  Restore->setFont(font);
  offeredMenu_->clear();
  if (autosave_.Offered().size() > 1) {
    for (std::size_t i = 0; i < autosave_.Offered().size(); ++i) {
      QAction* entry = offeredMenu_->addAction(OfferText(autosave_.Offered()[i]));
      // The entry holds an index, not the offer itself, so the menu must be rebuilt whenever the
      // offers change; an old index could name another offer or none.
      QObject::connect(entry, &QAction::triggered, this,
                       [this, i] { InvokeHandler([this, i] { RestoreOffered(i); }); });
    }
  }
  // With a single offer there is no submenu, and triggering Restore itself brings back index 0.
  Restore->setMenu(autosave_.Offered().size() > 1 ? offeredMenu_ : nullptr);
}

QString THistoryControls::OfferText(const TAutosaveOffer& offer) {
  // The division turns nanoseconds into the milliseconds Qt expects: 1'500'000'000 becomes 1500, a
  // second and a half after the epoch.
  const QString when = QDateTime::fromMSecsSinceEpoch(offer.Changed / 1'000'000)
                           .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
  // One line of the menu: the curve's text is cut, its whole length told.
  constexpr qsizetype kShown = 40;
  QString curve = QString::fromStdString(offer.LastCurve);
  // A text of 40 stays whole; one of 55 becomes its first 40 and an ellipsis.
  if (curve.size() > kShown) curve = curve.left(kShown) + QStringLiteral("\u2026");
  const QString steps = tr("%n step(s)", nullptr, static_cast<int>(offer.Steps));
  // Passing the strings in one arg call replaces the markers in a single pass, so a "%1" inside
  // the curve's text stays as it is.
  return curve.isEmpty() ? tr("%1, %2").arg(when, steps)
                         : tr("%1, %2, last %3").arg(when, steps, curve);
}

void THistoryControls::RestoreOffered(std::size_t index) {
  // Also covers Restore Last Session with nothing on offer, where index 0 is already past the end.
  if (index >= autosave_.Offered().size()) return;
  // Copied, because the offer is looked up by this name again after the dialogs and the replay.
  const std::string file = autosave_.Offered()[index].File;
  auto read = ReadSessionFile(file);
  if (const auto* error = std::get_if<TSessionError>(&read)) {
    Dialogs().ShowErrorMessage(SessionRefusal(file, *error));
    return;
  }
  if (!ConfirmReplacingWork()) return;
  TSession& session = std::get<TSession>(read);
  session.Journal.clear();
  const std::string box =
      SessionReplayBox(panel_.Page(), ApplySession(panel_.Page(), std::move(session)));
  // Kept in this instance's autosave now: its old place is no longer
  // needed. Until then it stays, and stays offered.
  const auto& offered = autosave_.Offered();
  // Searched by file rather than by the index passed in, which may no longer fit if the offers
  // changed meanwhile.
  const auto at = std::find_if(offered.begin(), offered.end(),
                               [&file](const TAutosaveOffer& offer) { return offer.File == file; });
  if (autosave_.Kept() && at != offered.end()) {
    autosave_.Forget(static_cast<std::size_t>(at - offered.begin()));
    ShowOffers();
  }
  if (!box.empty()) Dialogs().ShowErrorMessage(box);
}

bool THistoryControls::ConfirmExit() {
  const bool unsaved = HasUnsavedWork();
  // Says whether the autosave may go. With no unsaved work it starts true; with unsaved work and
  // AskOnExit off it stays false, so the program ends unasked and the autosave remains.
  bool kept = !unsaved;
  if (unsaved && AskOnExit) {
    switch (Dialogs().AskUnsavedWork(
        tr("The current history has changes that no session file holds. Save them before the "
           "program ends?")
            .toStdString())) {
      case TUnsavedAnswer::Cancel:
        return false;
      case TUnsavedAnswer::Save: {
        std::string fileName = sessionFileName_;
        if (!Dialogs().ExecuteSaveSessionDialog(fileName) || !SaveSessionFile(fileName))
          return false;
        kept = true;
        break;
      }
      case TUnsavedAnswer::Discard:
        // If the work could not be written beside the autosave, this is false and the autosave
        // stays as its copy.
        kept = KeepReplacedWork(CurrentSession(panel_.Page()));
        break;
    }
  }
  // Asked before the autosave is removed: when another window refuses, the program runs on and
  // still needs it.
  if (ConfirmOtherWindows && !ConfirmOtherWindows()) return false;
  // Work that a file holds is not offered at the next start: the autosave
  // goes. Anything else stays in it, for the next start to offer.
  if (kept) autosave_.Remove();
  return true;
}

void THistoryControls::Autosave() {
  const std::string reason = autosave_.Keep(panel_.Page());
  if (reason.empty()) {
    // Rearms the message: two failures, a success and another failure show two boxes in all.
    autosaveFailed_ = false;
    return;
  }
  // Said once: a box after every Draw would make the window unusable, and
  // the work itself is still in the window.
  if (autosaveFailed_) return;
  // Set before the box opens, so that a failure while it is showing does not open a second one.
  autosaveFailed_ = true;
  Dialogs().ShowErrorMessage(
      tr("The history cannot be kept in the autosave \u201c%1\u201d: %2.")
          .arg(FileNameText(autosave_.File()), QString::fromStdString(reason))
          .toStdString());
}

bool THistoryControls::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Close && watched == plot_) {
    // Closing the plot window ends the program, as Exit does.
    bool end = true;
    // The flag starts as true, so only a ConfirmExit that returned false keeps the window open.
    InvokeHandler([this, &end] { end = ConfirmExit(); });
    if (!end) {
      // Ignoring the event keeps the window open, and returning true keeps the window from
      // handling the close itself.
      event->ignore();
      return true;
    }
  } else if (event->type() == QEvent::DragEnter) {
    auto* drag = static_cast<QDragEnterEvent*>(event);
    // Qt delivers a drop only where the drag was accepted. A drag without a local file falls
    // through, so text boxes still take dragged text.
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
  // A close that was agreed to also ends up here and goes on to the plot window.
  return QObject::eventFilter(watched, event);
}

// Call it only once the panel has its THistoryControls, since the pointer is dereferenced without
// a check.
THistoryControls& HistoryControlsOf(TControl_Panel& panel) {
  THistoryControls* found = nullptr;
  for (QObject* child : panel.children()) {
    // The class does not declare Q_OBJECT, so dynamic_cast is used to recognise it rather than
    // qobject_cast, which needs that macro.
    if (auto* window = dynamic_cast<THistoryControls*>(child)) found = window;
  }
  return *found;
}
