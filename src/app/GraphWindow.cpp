/*
 * Runs one graph window: the list of rows, the plot, the boxes, the actions and the files all work
 * on a single document. Edits go into the document, whose observer calls Changed; that reads the
 * state into meaning_ and from there brings the list, the plot, the boxes, the title and the
 * autosave up to date. Rows of the document, of meaning_ and of its scene are matched by index,
 * while tools and the list name a row by its id. Points of interest follow later, from a timer.
 * Opening, restoring and closing turn on HasUnsavedWork, which compares the document's change
 * count with the one last saved.
 */
#include "GraphWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <variant>

#include "CompleteAnalysis.h"
#include "FaultGuard.h"
#include "Files.h"
#include "Forms.h"
#include "GraphAxes.h"
#include "GraphFiles.h"
#include "NumberText.h"
#include "Preferences.h"
#include "ProgressWatch.h"

namespace {

// The points of interest are looked for once the edits have settled.
constexpr int kMarksMilliseconds = 300;

QString ToQString(const std::string& text) { return QString::fromStdString(text); }

// A number as the plot shows it: the shortest text within the tolerance,
// with a true minus sign.
QString Shown(double value, double tolerance) {
  std::string text = ShortText(value, tolerance);
  // The sign is replaced while the text is still bytes: one byte gives way to the three that
  // U+2212 takes in UTF-8, and ToQString reads them back as one character. The test for an empty
  // text must stand before the look at its first character.
  if (!text.empty() && text[0] == '-') text.replace(0, 1, "\u2212");
  return ToQString(text);
}

// Bytes of a program up to its end, for the keys of what was computed.
void AppendProgram(std::string& key, const TPostfixProgram& program) {
  // The end item is written before the loop stops, so it marks the boundary when several programs
  // are put into one key; items behind it do not count. Values go in as raw bytes with their
  // length given, since they may hold zero bytes, and two programs give the same key only when
  // they agree bit for bit.
  for (const TPostfixItem& item : program) {
    key += static_cast<char>(item.Kind);
    char value[sizeof item.Value];
    std::memcpy(value, &item.Value, sizeof value);
    key.append(value, sizeof value);
    if (item.Kind == kindEnd) break;
  }
}

// The view Home gives: the default one, with a logarithmic axis from 0.01
// to 100 (about 1, as the default is about 0), which it can show.
TGraphViewTexts HomeView(const TGraphSettings& settings) {
  // Each axis is decided by itself: with x alone logarithmic, x runs from 0.01 to 100 and y keeps
  // the default texts.
  TGraphViewTexts view;
  if (settings.XScale == TAxisScale::Logarithmic) {
    view.XFrom = "0.01";
    view.XTo = "100";
  }
  if (settings.YScale == TAxisScale::Logarithmic) {
    view.YFrom = "0.01";
    view.YTo = "100";
  }
  return view;
}

// The tolerance of a bound of the view in its text: a tenth of the pixel
// there (on a logarithmic axis the pixel at that end).
double BoundTolerance(double value, const TAxisMapping& axis) {
  // A linear axis has the same pixel everywhere: from -10 to 10 over 800 pixels it is 0.025, which
  // makes the tolerance 0.0025. The max keeps a plot without any width from dividing by zero.
  if (!axis.Logarithmic()) return (axis.To() - axis.From()) / std::max(1, axis.Pixels()) / 10;
  // A logarithmic pixel grows with the value, so each bound needs its own tolerance. With 0.01 to
  // 100 over 800 pixels this gives about 0.000006 at the lower end and about 0.06 at the upper
  // one; the upper one's tolerance would swallow the lower bound whole. The fabs covers a mapping
  // that runs downwards.
  const double at = axis.ToDevice(value);
  return std::fabs(axis.ToWorld(at + 0.05) - axis.ToWorld(at - 0.05)) / 2;
}

}  // namespace

// The order counts: widgets and actions must exist before the document is observed, because
// Changed reaches into all of them. The timer and the menu of offers are made first of all, in the
// initializer list.
TGraphWindow::TGraphWindow() : marksTimer_(new QTimer(this)), offeredMenu_(new QMenu(this)) {
  // Closing deletes the window, so it must be created with new, and whoever keeps a pointer to it
  // has to let go when OnClosed is called.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowIcon(ProgramIcon());
  resize(1000, 640);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  auto* ranges = new QHBoxLayout();
  const auto box = [this, ranges](const QString& label, const QString& name) {
    auto* edit = new QLineEdit(this);
    edit->setAccessibleName(name);
    edit->setToolTip(tr("A number or an expression: 2pi, -pi/2, 1e3"));
    edit->setMaximumWidth(110);
    auto* caption = new QLabel(label, this);
    // The buddy is what makes the letter after & in a caption work: Alt+X puts the focus into the
    // box behind "x from".
    caption->setBuddy(edit);
    ranges->addWidget(caption);
    ranges->addWidget(edit);
    return edit;
  };
  XFrom = box(tr("&x from"), tr("x from"));
  XTo = box(tr("to"), tr("x to"));
  ranges->addSpacing(12);
  YFrom = box(tr("&y from"), tr("y from"));
  YTo = box(tr("to"), tr("y to"));
  ranges->addStretch(1);
  // The axes' names, written at their ends.
  const auto name = [this, ranges](const QString& label, const QString& tip) {
    auto* edit = new QLineEdit(this);
    edit->setAccessibleName(tip);
    edit->setToolTip(tip);
    edit->setMaximumWidth(60);
    auto* caption = new QLabel(label, this);
    caption->setBuddy(edit);
    ranges->addWidget(caption);
    ranges->addWidget(edit);
    return edit;
  };
  XName = name(tr("axis &names"), tr("The x axis' name"));
  YName = name(tr("and"), tr("The y axis' name"));
  layout->addLayout(ranges);

  Splitter = new QSplitter(Qt::Horizontal, this);
  List = new TGraphRowList(document_, Splitter);
  Plot = new TGraphPlot(Splitter);
  Splitter->addWidget(List);
  Splitter->addWidget(Plot);
  // With stretch 0 the list keeps its width when the window is resized, and the plot takes the
  // whole difference. The sizes below share out the 1000 pixels the window starts with.
  Splitter->setStretchFactor(0, 0);
  Splitter->setStretchFactor(1, 1);
  Splitter->setSizes({340, 660});
  Splitter->setChildrenCollapsible(false);
  layout->addWidget(Splitter, 1);
  setCentralWidget(central);
  Status = new QLabel(this);
  Status->setWordWrap(true);
  statusBar()->addWidget(Status, 1);

  // The actions come first, since the menus and the tool bar take the pointers that BuildActions
  // sets.
  BuildActions();
  BuildMenus();

  // Whichever box was edited, all four are read, because the document takes the view as a whole.
  for (QLineEdit* edit : {XFrom, XTo, YFrom, YTo}) {
    connect(edit, &QLineEdit::editingFinished, this,
            [this] { InvokeHandler([this] { ReadView(); }); });
  }
  for (const auto& [edit, field] :
       {std::pair{XName, &TGraphSettings::XName}, std::pair{YName, &TGraphSettings::YName}}) {
    // The bindings are captured as copies with initializers, because a plain capture of a
    // structured binding is not allowed before C++20. The field is a pointer to a member, which
    // lets one handler serve both names.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit = edit, field = field] {
      InvokeHandler([this, edit, field] {
        const std::string text = edit->text().toStdString();
        SetSetting([field, &text](TGraphSettings& s) { s.*field = text; });
      });
    });
  }
  // Moving the focus to another row is no change of the document, so Changed does not run for it;
  // the plot gets its chosen row from here.
  List->OnCurrentRow = [this](std::uint32_t) {
    Plot->ChosenRow = CurrentSceneRow();
    UpdateActions();
  };
  List->OnEscape = [this] { Plot->setFocus(Qt::ShortcutFocusReason); };
  // Constants are added only once the typing has ended. Doing it at each key could make a row for
  // a letter of a half-typed word, such as the s of sin.
  List->OnTypingEnded = [this](std::uint32_t) {
    document_.EndTyping();
    AddMissingConstants();
  };
  Plot->OnView = [this](const TGraphView& window, bool gesture) { SetWindow(window, gesture); };
  Plot->OnHome = [this] { document_.SetView(HomeView(document_.State().Settings)); };
  // Unchecking is enough to reach the plot, because these three actions act on their toggled
  // signal.
  Plot->OnEscape = [this] {
    if (Tangent->isChecked()) Tangent->setChecked(false);
    if (Area->isChecked()) Area->setChecked(false);
    if (Trace->isChecked()) Trace->setChecked(false);
  };
  Plot->OnTangent = [this](std::size_t row, double x) {
    const auto id = CurveRowId(row);
    if (!id) return;
    const TGraphView& window = Plot->Drawn().Layout.Window;
    // Half a pixel in units of x: a view 20 wide on 800 pixels gives 0.0125, so a click at 1.2345
    // can be kept as 1.23. More digits would claim more than a click can aim at.
    const double half = (window.XMax - window.XMin) / std::max(1, Plot->Picture().width()) / 2;
    document_.AddTangent({*id, ShortText(x, half)});
  };
  Plot->OnArea = [this](std::size_t row, std::optional<std::size_t> other, double from, double to) {
    const auto id = CurveRowId(row);
    if (!id) return;
    // A second row that has no program leaves this empty, and the area is then added with the
    // first curve alone.
    std::optional<std::uint32_t> otherId;
    if (other) otherId = CurveRowId(*other);
    const TGraphView& window = Plot->Drawn().Layout.Window;
    const double half = (window.XMax - window.XMin) / std::max(1, Plot->Picture().width()) / 2;
    // A drag may go from right to left; one from 3 to 1 is kept as 1 to 3.
    document_.AddArea(
        {*id, otherId, ShortText(std::min(from, to), half), ShortText(std::max(from, to), half)});
  };
  // Each start begins the wait anew, so a run of quick edits ends in a single search after the
  // last of them.
  marksTimer_->setSingleShot(true);
  marksTimer_->setInterval(kMarksMilliseconds);
  connect(marksTimer_, &QTimer::timeout, this, [this] { InvokeHandler([this] { FindMarks(); }); });

  observer_ = document_.Observe([this](const TGraphChange& change) { Changed(change); });
  // Must be set before Changed is called below. With equal counts HasUnsavedWork says no, so a new
  // window gets no star in its title and writes no autosave.
  savedChanges_ = document_.Changes();
  // The observer hears only of changes from now on, so the first filling of the widgets is asked
  // for by hand, with the flags that make ShowView run too.
  Changed({.Structure = true, .View = true, .Settings = true, .Tools = true});
  if (!document_.Rows().empty()) List->Focus(document_.Rows().front().Id);
}

TGraphWindow::~TGraphWindow() {
  // The widgets go while the document they change still lives, and nothing
  // shows it any more: a row's last signals (its typing ended as it goes)
  // reach the document alone.
  document_.Forget(observer_);
  marksTimer_->stop();
  // Left to the base class, the central widget would be deleted only after the members, document_
  // among them, were gone. takeCentralWidget hands over its ownership so that it can be deleted
  // here.
  delete takeCentralWidget();
}

// An action that stands for a setting holds no state of its own: its handler changes the document,
// and the check mark comes back from there through UpdateActions. Trace, Interest, Tangent and
// Area are different, as their check marks are themselves the state.
void TGraphWindow::BuildActions() {
  const auto make = [this](const QString& text, const QList<QKeySequence>& keys,
                           std::function<void()> handler, bool checkable = false) {
    auto* action = new QAction(text, this);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setCheckable(checkable);
    connect(action, &QAction::triggered, this,
            [handler = std::move(handler)] { InvokeHandler(handler); });
    // A shortcut works only for an action that some widget holds; the window holds each of them,
    // whatever the menus take.
    addAction(action);
    return action;
  };
  NewGraph = make(tr("New Graph"), {QKeySequence(Qt::CTRL | Qt::Key_N)}, [this] {
    if (NewWindow) NewWindow();
  });
  Open = make(tr("Open\u2026"), {QKeySequence(Qt::CTRL | Qt::Key_O)}, [this] { OpenAsked(); });
  Save = make(tr("Save"), {QKeySequence(Qt::CTRL | Qt::Key_S)}, [this] {
    if (fileName_.empty()) {
      SaveAsked();
    } else {
      SaveFile(fileName_);
    }
  });
  SaveAs = make(tr("Save As\u2026"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
                [this] { SaveAsked(); });
  // A click brings back the first offer. SetAutosaveFile shows the action when there is an offer
  // and gives it a menu when there are several.
  Restore = make(tr("Restore Last Graph"), {}, [this] { RestoreOffered(0); });
  Restore->setVisible(false);
  SaveImage = make(tr("Save Image\u2026"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
                   [this] { ExportImage(false); });
  SaveImageAtSize = make(tr("Save Image at a Size\u2026"), {}, [this] { ExportImage(true); });
  CopyImage = make(tr("Copy Image"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
                   [this] { QGuiApplication::clipboard()->setImage(PlotImage()); });
  Print = make(tr("Print\u2026"), {QKeySequence(Qt::CTRL | Qt::Key_P)}, [this] { PrintPicture(); });
  Close = make(tr("Close"), {QKeySequence(Qt::CTRL | Qt::Key_W)}, [this] { close(); });

  Undo = make(tr("Undo"), {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] { document_.Undo(); });
  Redo = make(tr("Redo"),
              {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
              [this] { document_.Redo(); });
  NewRow = make(tr("New Row"), {QKeySequence(Qt::CTRL | Qt::Key_Return)}, [this] {
    // The new row goes below the current one, so a current row at index 2 gives 3; without a
    // current row it goes to the end.
    const auto current = List->CurrentRow();
    const auto index = current ? document_.IndexOf(*current) : std::nullopt;
    List->Focus(document_.InsertRow(index ? *index + 1 : document_.Rows().size()));
  });
  DuplicateRow = make(tr("Duplicate Row"), {QKeySequence(Qt::CTRL | Qt::Key_D)}, [this] {
    if (const auto current = List->CurrentRow()) {
      if (const auto copy = document_.DuplicateRow(*current)) List->Focus(*copy);
    }
  });
  DeleteRow = make(tr("Delete Row"), {QKeySequence(Qt::CTRL | Qt::Key_Delete)}, [this] {
    if (const auto current = List->CurrentRow()) {
      // The index is read before the removal, after which the id can no longer be found. The same
      // index then names the row that followed; after the last of five rows is deleted, min(4, 3)
      // picks the new last one.
      const auto index = document_.IndexOf(*current);
      document_.RemoveRow(*current);
      const auto& rows = document_.Rows();
      if (index && !rows.empty()) List->Focus(rows[std::min(*index, rows.size() - 1)].Id);
    }
  });
  // Both handlers take a copy of this lambda, since they run long after BuildActions has returned.
  const auto move = [this](int by) {
    if (const auto current = List->CurrentRow()) {
      const auto index = document_.IndexOf(*current);
      // Moving up from index 0 must stop here, because -1 turned into a size_t would be a huge
      // index. A move down from the last row is passed on to MoveRow with the index one past it.
      if (!index || (by < 0 && *index == 0)) return;
      document_.MoveRow(*current, static_cast<std::size_t>(static_cast<int>(*index) + by));
      List->Focus(*current);
    }
  };
  MoveRowUp = make(tr("Move Row Up"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up)},
                   [move] { move(-1); });
  MoveRowDown = make(tr("Move Row Down"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down)},
                     [move] { move(1); });
  RemoveTools = make(tr("Remove Areas and Tangents"), {}, [this] { document_.RemoveTools(); });
  PreferencesAction = make(tr("Preferences\u2026"), {}, [this] { ShowPreferences(); });

  ZoomIn = make(tr("Zoom In"),
                {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                [this] { Plot->Zoom(0.5); });
  ZoomOut =
      make(tr("Zoom Out"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { Plot->Zoom(2); });
  Home = make(tr("Reset View"), {QKeySequence(Qt::CTRL | Qt::Key_Home)},
              [this] { document_.SetView(HomeView(document_.State().Settings)); });
  // The reference to make is good only while BuildActions runs. The handler that outlives it
  // therefore captures just this and the field. It flips the value found in the document, not the
  // state of the check mark.
  const auto setting = [this, &make](const QString& text, bool TGraphSettings::*field,
                                     const QList<QKeySequence>& keys = {}) {
    return make(
        text, keys,
        [this, field] { SetSetting([field](TGraphSettings& s) { s.*field = !(s.*field); }); },
        true);
  };
  Grid = setting(tr("Grid"), &TGraphSettings::Grid, {QKeySequence(Qt::CTRL | Qt::Key_G)});
  MinorGrid = setting(tr("Minor Grid Lines"), &TGraphSettings::MinorGrid);
  Axes = setting(tr("Axes"), &TGraphSettings::Axes);
  EqualScale = setting(tr("Equal Scale"), &TGraphSettings::EqualScale);
  const auto logarithmic = [this, &make](const QString& text, TAxisScale TGraphSettings::*field) {
    return make(
        text, {},
        [this, field] {
          TGraphSettings settings = document_.State().Settings;
          settings.*field = settings.*field == TAxisScale::Logarithmic ? TAxisScale::Linear
                                                                       : TAxisScale::Logarithmic;
          // The view in sight must lie on the new axes; else nothing
          // changes and the status line says why.
          const std::string refusal =
              AxesRefusal(meaning_.Scene.View, settings.XScale, settings.YScale);
          // Qt has already flipped the action's check mark by the time the handler runs, so
          // UpdateActions has to set it back from the unchanged document. A view from -10 to 10 is
          // such a case, as zero and negative numbers have no logarithm.
          if (!refusal.empty()) {
            UpdateActions();
            Status->setText(ToQString(refusal));
            return;
          }
          document_.SetSettings(settings);
        },
        true);
  };
  LogX = logarithmic(tr("Logarithmic x"), &TGraphSettings::XScale);
  LogY = logarithmic(tr("Logarithmic y"), &TGraphSettings::YScale);
  PiX = setting(tr("Multiples of \u03C0 on x"), &TGraphSettings::PiTicksX);
  PiY = setting(tr("Multiples of \u03C0 on y"), &TGraphSettings::PiTicksY);
  Smooth = setting(tr("Smooth Lines"), &TGraphSettings::Smooth);
  Degrees = setting(tr("Angles in Degrees"), &TGraphSettings::Degrees);
  // A QActionGroup is exclusive by default, so checking one place unchecks the one before it.
  auto* legends = new QActionGroup(this);
  // The order must follow the values of TLegendPlace, because UpdateActions uses the setting's
  // value as an index into Legend. A new place has to be put in at the same position in both.
  const std::pair<TLegendPlace, QString> places[] = {
      {TLegendPlace::Hidden, tr("No Legend")},
      {TLegendPlace::TopLeft, tr("Legend Top Left")},
      {TLegendPlace::TopRight, tr("Legend Top Right")},
      {TLegendPlace::BottomLeft, tr("Legend Bottom Left")},
      {TLegendPlace::BottomRight, tr("Legend Bottom Right")}};
  for (const auto& [place, text] : places) {
    const TLegendPlace chosen = place;
    QAction* action = make(
        text, {},
        [this, chosen] { SetSetting([chosen](TGraphSettings& s) { s.Legend = chosen; }); }, true);
    legends->addAction(action);
    Legend.push_back(action);
  }

  Trace = make(
      tr("Trace"), {QKeySequence(Qt::CTRL | Qt::Key_T)}, [] {}, true);
  // Connected to toggled, which also comes when the program calls setChecked, unlike triggered.
  // That is how Escape in the plot and the exclusion of Tangent and Area take effect, and why the
  // handlers given to make are empty.
  connect(Trace, &QAction::toggled, this, [this](bool on) { Plot->SetTracing(on); });
  Interest = make(
      tr("Points of Interest"), {QKeySequence(Qt::CTRL | Qt::Key_K)}, [] {}, true);
  connect(Interest, &QAction::toggled, this, [this](bool on) {
    InvokeHandler([this, on] {
      if (on) {
        FindMarks();
      } else {
        marksTimer_->stop();
        // With the old key left in place, switching on again over the same x range and curves
        // would make FindMarks return at once and the plot would stay without marks.
        marksKey_.clear();
        Plot->SetMarks({});
      }
    });
  });
  Tangent = make(
      tr("Tangent"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T)}, [] {}, true);
  Area = make(
      tr("Area"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)}, [] {}, true);
  // At most one of Tangent and Area stays on. Checking Tangent while Area is on unchecks Area,
  // whose own handler then finds Tangent checked and chooses that tool; the call below chooses it
  // again. The inner test is needed for this nested run: a plain None there would be right only
  // when both are off.
  connect(Tangent, &QAction::toggled, this, [this](bool on) {
    if (on && Area->isChecked()) Area->setChecked(false);
    Plot->SetTool(on ? TGraphPlot::TTool::Tangent
                     : (Area->isChecked() ? TGraphPlot::TTool::Area : TGraphPlot::TTool::None));
  });
  connect(Area, &QAction::toggled, this, [this](bool on) {
    if (on && Tangent->isChecked()) Tangent->setChecked(false);
    Plot->SetTool(
        on ? TGraphPlot::TTool::Area
           : (Tangent->isChecked() ? TGraphPlot::TTool::Tangent : TGraphPlot::TTool::None));
  });
  Trace->setToolTip(tr("The pointer follows the chosen curve and shows (x, f(x))"));
  Interest->setToolTip(tr("Zeros, extrema and intersections as dots, with what is proved"));
  Tangent->setToolTip(tr("Click a curve to add its tangent there"));
  Area->setToolTip(
      tr("Drag along a curve for the area under it; with Shift, between the two nearest curves"));
}

// The menus and the tool bar hold the same QAction objects, so a check mark or a disabled state
// set once in UpdateActions shows in both.
void TGraphWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->addActions({NewGraph, Open, Save, SaveAs, Restore});
  file->addSeparator();
  file->addActions({SaveImage, SaveImageAtSize, Print});
  file->addSeparator();
  file->addAction(Close);
  QMenu* edit = menuBar()->addMenu(tr("&Edit"));
  edit->addActions({Undo, Redo});
  edit->addSeparator();
  edit->addActions({NewRow, DuplicateRow, DeleteRow, MoveRowUp, MoveRowDown});
  edit->addSeparator();
  edit->addActions({RemoveTools, CopyImage});
  edit->addSeparator();
  edit->addAction(PreferencesAction);
  QMenu* view = menuBar()->addMenu(tr("&View"));
  view->addActions({ZoomIn, ZoomOut, Home});
  view->addSeparator();
  view->addActions({Grid, MinorGrid, Axes, EqualScale, LogX, LogY, PiX, PiY, Smooth, Degrees});
  view->addSeparator();
  for (QAction* place : Legend) view->addAction(place);
  QMenu* tools = menuBar()->addMenu(tr("&Tools"));
  tools->addActions({Trace, Interest, Tangent, Area});

  Tools = addToolBar(tr("Tools"));
  Tools->setObjectName(QStringLiteral("tools"));
  Tools->addActions({ZoomIn, ZoomOut, Home});
  Tools->addSeparator();
  Tools->addActions({Trace, Interest, Tangent, Area});
  Tools->addSeparator();
  Tools->addActions({Grid, EqualScale, PiX});
  Tools->addSeparator();
  Tools->addAction(SaveImage);
}

// ---- the document shown

std::optional<std::size_t> TGraphWindow::CurrentSceneRow() const {
  const auto id = List->CurrentRow();
  if (!id) return std::nullopt;
  // The scene keeps the rows in the document's order, so the index in the document serves for the
  // scene too. A current row that has been removed gives no index.
  return document_.IndexOf(*id);
}

// Turns an index from the plot into an id, which still names the same row after rows have been
// moved. The index has to fit both the document and the last meaning, and a row that has no
// program, and so cannot be computed, gives nothing.
std::optional<std::uint32_t> TGraphWindow::CurveRowId(std::size_t sceneRow) const {
  if (sceneRow >= document_.Rows().size() || sceneRow >= meaning_.Rows.size() ||
      !meaning_.Rows[sceneRow].Program) {
    return std::nullopt;
  }
  return document_.Rows()[sceneRow].Id;
}

// The order of the steps matters. The meaning is read first because the others use it, and the
// areas get their labels before the scene is handed to the plot. The search for points of interest
// is only started on its timer, so that it does not hold up each edit.
void TGraphWindow::Changed(const TGraphChange& change) {
  meaning_ = ReadGraph(document_.State(), lastView_);
  // Holds the last view that gave no message, for the next ReadGraph to use. Storing the view
  // while a message stands would lose the good one during the typing of a bound.
  if (meaning_.ViewMessage.empty()) lastView_ = meaning_.Scene.View;
  LabelAreas();
  List->Show(meaning_);
  if (change.View || change.Structure || change.Settings) ShowView();
  Redraw();
  UpdateActions();
  UpdateTitle();
  Autosave();
  if (Interest->isChecked()) marksTimer_->start();
}

void TGraphWindow::Redraw() {
  // Set before Show, so that the picture made there already has the chosen row.
  Plot->ChosenRow = CurrentSceneRow();
  Plot->Show(meaning_.Scene);
  QStringList notes;
  if (!meaning_.ViewMessage.empty()) notes << ToQString(meaning_.ViewMessage);
  // Read after Show, so that it tells of the new picture and not of the one before it.
  const TGraphDrawn& drawn = Plot->Drawn();
  if (!drawn.Completed) {
    notes << (drawn.Message.empty() ? tr("Drawing was cancelled: the picture is unfinished.")
                                    : ToQString(drawn.Message));
  }
  Status->setText(notes.join(QStringLiteral(" ")));
  // A range box that does not read is marked, and says why.
  const TGraphViewTexts& view = document_.State().View;
  for (const auto& [edit, text] : {std::pair{XFrom, &view.XFrom}, std::pair{XTo, &view.XTo},
                                   std::pair{YFrom, &view.YFrom}, std::pair{YTo, &view.YTo}}) {
    std::string message;
    const bool reads =
        ConstantValue(*text, {}, false, message).has_value() || meaning_.ViewMessage.empty();
    edit->setStyleSheet(reads && meaning_.ViewMessage.empty()
                            ? QString()
                            : QStringLiteral("QLineEdit { background-color: #ffd9a8; }"));
    edit->setToolTip(meaning_.ViewMessage.empty() ? tr("A number or an expression: 2pi, -pi/2, 1e3")
                                                  : ToQString(meaning_.ViewMessage));
  }
}

void TGraphWindow::ShowView() {
  const TGraphSettings& settings = document_.State().Settings;
  for (const auto& [edit, text] :
       {std::pair{XName, &settings.XName}, std::pair{YName, &settings.YName}}) {
    const QString shown = ToQString(*text);
    // Writing even an equal text would move the cursor to the end and empty the box's own undo
    // history, so only a differing one is written. setText does not send editingFinished, so this
    // does not lead back into ReadView.
    if (edit->text() != shown) edit->setText(shown);
  }
  const TGraphViewTexts& view = document_.State().View;
  for (const auto& [edit, text] : {std::pair{XFrom, &view.XFrom}, std::pair{XTo, &view.XTo},
                                   std::pair{YFrom, &view.YFrom}, std::pair{YTo, &view.YTo}}) {
    const QString shown = ToQString(*text);
    if (edit->text() != shown) edit->setText(shown);
  }
}

void TGraphWindow::ReadView() {
  // The texts go in as they were typed, so that -pi/2 stays -pi/2 in the box; ReadGraph makes
  // numbers of them later.
  document_.SetView({XFrom->text().toStdString(), XTo->text().toStdString(),
                     YFrom->text().toStdString(), YTo->text().toStdString()});
}

// The way back from the plot: its bounds are numbers, while the document keeps texts. Each bound
// is written as short as its tolerance allows, so that dragging does not fill the boxes with
// digits.
void TGraphWindow::SetWindow(const TGraphView& window, bool gesture) {
  // A tenth of a pixel is more than the view can show.
  const TGraphSettings& settings = document_.State().Settings;
  // One tolerance serves both ends of a linear axis: a view 3 wide on 600 pixels gives 0.0005, so
  // -1.23456 can be written as -1.235. As soon as one axis is logarithmic the mappings below take
  // over; BoundTolerance gives a linear axis among them this same value.
  if (settings.XScale == TAxisScale::Linear && settings.YScale == TAxisScale::Linear) {
    const double x = (window.XMax - window.XMin) / std::max(1, Plot->Picture().width()) / 10;
    const double y = (window.YMax - window.YMin) / std::max(1, Plot->Picture().height()) / 10;
    document_.SetView({ShortText(window.XMin, x), ShortText(window.XMax, x),
                       ShortText(window.YMin, y), ShortText(window.YMax, y)},
                      gesture);
    return;
  }
  const TAxisMapping x(window.XMin, window.XMax, std::max(1, Plot->Picture().width()), false,
                       settings.XScale);
  const TAxisMapping y(window.YMin, window.YMax, std::max(1, Plot->Picture().height()), true,
                       settings.YScale);
  document_.SetView({ShortText(window.XMin, BoundTolerance(window.XMin, x)),
                     ShortText(window.XMax, BoundTolerance(window.XMax, x)),
                     ShortText(window.YMin, BoundTolerance(window.YMin, y)),
                     ShortText(window.YMax, BoundTolerance(window.YMax, y))},
                    gesture);
}

void TGraphWindow::SetSetting(const std::function<void(TGraphSettings&)>& change) {
  // The change is made on a copy and handed back whole, so that it goes through the document and
  // returns to the window by way of Changed.
  TGraphSettings settings = document_.State().Settings;
  change(settings);
  document_.SetSettings(settings);
}

void TGraphWindow::UpdateActions() {
  Undo->setEnabled(document_.CanUndo());
  Redo->setEnabled(document_.CanRedo());
  const TGraphSettings& s = document_.State().Settings;
  const std::pair<QAction*, bool> switches[] = {
      {Grid, s.Grid},    {MinorGrid, s.MinorGrid}, {Axes, s.Axes},     {EqualScale, s.EqualScale},
      {PiX, s.PiTicksX}, {PiY, s.PiTicksY},        {Smooth, s.Smooth}, {Degrees, s.Degrees}};
  // setChecked sends toggled but not triggered, so setting the marks here does not start the
  // handlers that change the settings.
  for (const auto& [action, on] : switches) action->setChecked(on);
  LogX->setChecked(s.XScale == TAxisScale::Logarithmic);
  LogY->setChecked(s.YScale == TAxisScale::Logarithmic);
  Legend[static_cast<std::size_t>(s.Legend)]->setChecked(true);
  RemoveTools->setEnabled(!document_.State().Areas.empty() || !document_.State().Tangents.empty());
}

void TGraphWindow::UpdateTitle() {
  // Section -1 is what follows the last slash: for "plots/wave.graph2d" the title shows
  // "wave.graph2d".
  const QString name =
      fileName_.empty() ? tr("New graph") : FileNameText(fileName_).section(QLatin1Char('/'), -1);
  // Both values are given in one call of arg, so a %2 within a file name is not taken for a place
  // to fill in.
  setWindowTitle(
      tr("%1%2 \u2014 graph2d").arg(name, HasUnsavedWork() ? QStringLiteral(" *") : QString()));
}

void TGraphWindow::AddMissingConstants() {
  // A list of its own, not a reference into meaning_: the rows inserted below set off Changed,
  // which replaces meaning_ while the loop is still running. A row "a*x" without an a, for
  // example, adds "a = 1" at the end.
  const std::vector<char> missing = MissingConstants(meaning_);
  if (missing.empty()) return;
  // Each letter a row uses and no row defines gets a row of its own with a
  // slider, at 1, the value it had.
  for (const char letter : missing) {
    document_.InsertRow(document_.Rows().size(), std::string(1, letter) + " = 1");
  }
}

// This runs at every change, while working out an area can take long, so labels are kept under a
// key of what they depend on. Changing a colour leaves the key alone and the label is reused; a
// new bound gives a new key and a new computation.
void TGraphWindow::LabelAreas() {
  std::map<std::string, std::string> labels;
  TGraphScene& scene = meaning_.Scene;
  for (std::size_t i = 0; i < scene.Areas.size(); ++i) {
    TGraphArea& area = scene.Areas[i];
    // The value depends on the programs and the bounds only.
    std::string key;
    // An area in the scene must name rows that have programs, as they are used here without a
    // test.
    AppendProgram(key, *meaning_.Rows[area.Row].Program);
    if (area.Other) AppendProgram(key, *meaning_.Rows[*area.Other].Program);
    // The space keeps the bounds apart: without it, 1 and 23 would give the same key as 12 and 3.
    key += ShortestText(area.From) + " " + ShortestText(area.To);
    const auto kept = areaLabels_.find(key);
    if (kept != areaLabels_.end()) {
      area.Label = kept->second;
    } else {
      TJoinedWatch watch;
      area.Label = AreaLabel(AreaValue(meaning_, document_.State(), i, watch));
    }
    labels[key] = area.Label;
  }
  // Only the labels of areas in the present scene are carried over, so the store does not grow
  // with each bound that was tried.
  areaLabels_ = std::move(labels);
}

// ---- points of interest

namespace {

// Looks up what was proved for one kind of point. For intersections other is the index among the
// request's OtherPrograms; for the remaining kinds the caller passes 0. When no entry fits, the
// text is empty and the mark's label goes without this line.
QString ProofNote(const TAnalysis& analysis, TProofKind kind, std::size_t other) {
  for (const TKindProof& proof : analysis.Proof.Kinds) {
    if (proof.Kind != kind || proof.Other != other) continue;
    switch (proof.Status) {
      case TProofStatus::Complete:
        return TGraphWindow::tr("Proved: every one in sight is shown.");
      case TProofStatus::Undecided: {
        int open = 0;
        // Counted by kind and by partner: three open intervals for zeros and two for extrema make
        // the note at a zero say 3, not 5.
        for (const TUndecided& u : analysis.Proof.Undecided) {
          if (u.Kind == kind && u.Other == other) ++open;
        }
        return TGraphWindow::tr("Not decided in %n interval(s) in sight.", nullptr, open);
      }
      case TProofStatus::Unproved:
        return TGraphWindow::tr("Not proved.");
    }
  }
  return {};
}

}  // namespace

// Analyses each suitable curve over the x range in sight and turns the findings into labelled
// marks for the plot. It is called by the timer after edits and directly when the switch goes on,
// so it tests the switch itself.
void TGraphWindow::FindMarks() {
  if (!Interest->isChecked()) return;
  const TGraphScene& scene = meaning_.Scene;
  const TGraphDrawn& drawn = Plot->Drawn();
  const TGraphView& window = drawn.Layout.Window;
  if (!ViewDrawable(window)) return;
  std::vector<std::size_t> curves;
  // The picture may hold fewer rows than the scene, hence the two bounds. Only visible curves that
  // were drawn and are functions of x take part; parametric and polar ones are passed over.
  for (std::size_t i = 0; i < scene.Rows.size() && i < drawn.Rows.size(); ++i) {
    if (scene.Rows[i].Visible && drawn.Rows[i].Curve && meaning_.Rows[i].Program &&
        scene.Rows[i].Curve.Kind == TCurveKind::Function) {
      curves.push_back(i);
    }
  }
  // Nothing they depend on changed: nothing to look for again.
  std::string key = ShortestText(window.XMin) + " " + ShortestText(window.XMax);
  for (const std::size_t i : curves) AppendProgram(key, *meaning_.Rows[i].Program);
  if (key == marksKey_) return;
  marksKey_ = key;
  const int columns = std::max(2, Plot->Picture().width());
  // Half a pixel each way bounds the digits shown: with 20 units on 800 columns it is 0.0125, so a
  // zero at 1.41421 reads 1.41. The minimum of 2 above keeps the division and the analysis from a
  // plot without width.
  const double halfX = (window.XMax - window.XMin) / columns / 2;
  const double halfY = (window.YMax - window.YMin) / std::max(2, Plot->Picture().height()) / 2;
  const auto point = [&](double x, double y) {
    return QStringLiteral("(%1, %2)").arg(Shown(x, halfX), Shown(y, halfY));
  };
  std::vector<TGraphMark> marks;
  TJoinedWatch watch;
  for (std::size_t k = 0; k < curves.size(); ++k) {
    const std::size_t i = curves[k];
    const TGraphRowMeaning& row = meaning_.Rows[i];
    TAnalysisRequest request;
    request.Program = *row.Program;
    request.Derivative = row.Derivative;
    request.SecondDerivative = row.SecondDerivative;
    request.XFrom = window.XMin;
    request.XTo = window.XMax;
    request.Columns = columns;
    // Each pair of curves once: with the curves after this one.
    std::vector<std::size_t> others(curves.begin() + static_cast<std::ptrdiff_t>(k) + 1,
                                    curves.end());
    for (const std::size_t j : others) request.OtherPrograms.push_back(*meaning_.Rows[j].Program);
    const TAnalysis analysis = AnalyzeCurveCompletely(request, watch);
    const QString name = ToQString(RowName(scene.Rows[i]));
    for (const TFinding& finding : analysis.Findings) {
      QString what;
      TProofKind kind = TProofKind::Zeros;
      std::size_t other = 0;
      double y = finding.Y;
      switch (finding.Kind) {
        case TFindingKind::Zero:
          what = tr("Zero of %1").arg(name);
          // By definition the height is 0; the computed one may be off by a rounding error and
          // would put that into the label.
          y = 0;
          break;
        case TFindingKind::Minimum:
          what = tr("Minimum of %1").arg(name);
          kind = TProofKind::Extrema;
          break;
        case TFindingKind::Maximum:
          what = tr("Maximum of %1").arg(name);
          kind = TProofKind::Extrema;
          break;
        case TFindingKind::Intersection:
          other = finding.Other;
          what = tr("%1 meets %2").arg(name, ToQString(RowName(scene.Rows[others[finding.Other]])));
          kind = TProofKind::Intersections;
          break;
        case TFindingKind::YIntercept:
          what = tr("%1 at x = 0").arg(name);
          break;
        default:
          continue;
      }
      // Written as a negation so that a y that is not a number is dropped as well, since each
      // comparison with it is false.
      if (!(window.YMin <= y && y <= window.YMax)) continue;
      QString label = what + QLatin1Char('\n') + point(finding.X, y);
      // The value at x = 0 has no proof of its own. Its kind still stands at Zeros here, so
      // without this test it would carry the note about the zeros.
      if (finding.Kind != TFindingKind::YIntercept) {
        const QString note = ProofNote(analysis, kind, other);
        if (!note.isEmpty()) label += QLatin1Char('\n') + note;
      }
      marks.push_back({finding.X, y, scene.Rows[i].Color, label.toStdString()});
    }
    // After a cancelled analysis the remaining curves are skipped, but the marks found so far are
    // still shown.
    if (analysis.Cancelled) break;
  }
  Plot->SetMarks(std::move(marks));
}

// ---- files

bool TGraphWindow::HasUnsavedWork() const {
  // Equal counts mean that nothing has changed since the last save or opening, which spares the
  // comparison of the states.
  if (document_.Changes() == savedChanges_) return false;
  // A window that holds only its empty row holds no work.
  const TGraphState& state = document_.State();
  TGraphState empty;
  empty.Rows = {TGraphRowEntry{}};
  // The first row's id and colour differ from window to window without being anybody's work, so
  // they are borrowed before the comparison. The rest of the state does count: a changed setting
  // over an empty row is work.
  empty.Rows[0].Id = state.Rows.empty() ? 0 : state.Rows[0].Id;
  empty.Rows[0].Color = state.Rows.empty() ? empty.Rows[0].Color : state.Rows[0].Color;
  return !(state == empty);
}

TGraphSession TGraphWindow::Session() const {
  TGraphSession graph;
  graph.State = StateWithIndexes(document_.State());
  // The size is held between 50 and 8192 a side, so a plot squeezed to 20 pixels is written down
  // as 50.
  graph.Size = std::pair{std::clamp(Plot->width(), 50, 8192), std::clamp(Plot->height(), 50, 8192)};
  return graph;
}

void TGraphWindow::PutGraph(const TGraphSession& graph) {
  document_.Replace(graph.State, true);
  // Set after Replace, whose change count has to differ from 0 for the graph to count as unsaved.
  // The Changed within Replace still saw the old count, which is why the title is written again
  // below.
  savedChanges_ = 0;  // no file holds it
  marksKey_.clear();
  UpdateTitle();
}

bool TGraphWindow::OpenFile(const std::string& fileName) {
  auto read = ReadSessionFile(fileName);
  if (const auto* error = std::get_if<TSessionError>(&read)) {
    Dialogs().ShowErrorMessage(SessionRefusal(fileName, *error));
    return false;
  }
  TSession& session = std::get<TSession>(read);
  // A session without a graph is passed to OpenClassic, and this window stays as it was. The
  // answer is false although nothing failed, so that OpenAsked closes the window it had made for
  // the file.
  if (!session.Graph) {
    if (OpenClassic) OpenClassic(fileName);
    return false;
  }
  document_.Replace(session.Graph->State, true);
  fileName_ = fileName;
  savedChanges_ = document_.Changes();
  marksKey_.clear();
  // The file holds it now: the autosave need not.
  autosave_.Remove();
  UpdateTitle();
  return true;
}

bool TGraphWindow::SaveFile(const std::string& fileName) {
  TSession session;
  session.Graph = Session();
  const std::string reason = WriteSessionFile(fileName, session);
  if (!reason.empty()) {
    Dialogs().ShowErrorMessage(tr("Cannot save the graph to \u201c%1\u201d: %2.")
                                   .arg(FileNameText(fileName), ToQString(reason))
                                   .toStdString());
    return false;
  }
  // Reached only after the file was written. A failed save leaves the name and the count alone, so
  // the window goes on counting as unsaved.
  fileName_ = fileName;
  savedChanges_ = document_.Changes();
  UpdateTitle();
  return true;
}

bool TGraphWindow::SaveAsked() {
  std::string fileName = fileName_.empty() ? std::string("graph.graph2d") : fileName_;
  // False stands both for a cancelled dialog and for a failed write; ConfirmClose takes either as
  // a reason to keep the window open.
  return Dialogs().ExecuteSaveSessionDialog(fileName) && SaveFile(fileName);
}

void TGraphWindow::OpenAsked() {
  std::string fileName = fileName_.empty() ? std::string("graph.graph2d") : fileName_;
  if (!Dialogs().ExecuteOpenSessionDialog(fileName)) return;
  // Work is never replaced: a window that holds some opens the file beside
  // it.
  if (HasUnsavedWork() && NewWindow) {
    // When the file cannot be opened in the new window, that window is closed again, so no empty
    // one is left over. If no window could be made, the method still returns, as going on would
    // replace the work here.
    if (TGraphWindow* other = NewWindow()) {
      if (!other->OpenFile(fileName)) other->close();
    }
    return;
  }
  OpenFile(fileName);
}

// ---- the autosave

void TGraphWindow::SetAutosaveFile(const std::string& fileName) {
  // Start returns sentences for the user, shown further down in one message. What earlier runs
  // left is in Offered: a single offer is served by the action itself, several by a menu with one
  // entry each.
  const std::vector<std::string> told = autosave_.Start(fileName);
  Restore->setVisible(!autosave_.Offered().empty());
  offeredMenu_->clear();
  if (autosave_.Offered().size() > 1) {
    for (std::size_t i = 0; i < autosave_.Offered().size(); ++i) {
      const TAutosaveOffer& offer = autosave_.Offered()[i];
      // Changed counts nanoseconds and Qt wants milliseconds, hence the division by a million:
      // 1,700,000,000,000,000,000 becomes 1,700,000,000,000.
      const QString when = QDateTime::fromMSecsSinceEpoch(offer.Changed / 1'000'000)
                               .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
      QAction* entry = offeredMenu_->addAction(
          tr("%1, %n row(s), last %2", nullptr, static_cast<int>(offer.Steps))
              .arg(when, ToQString(offer.LastCurve)));
      connect(entry, &QAction::triggered, this,
              [this, i] { InvokeHandler([this, i] { RestoreOffered(i); }); });
    }
  }
  Restore->setMenu(autosave_.Offered().size() > 1 ? offeredMenu_ : nullptr);
  QFont font = Restore->font();
  font.setBold(!autosave_.Offered().empty());
  Restore->setFont(font);
  if (!told.empty()) {
    std::string text;
    for (const std::string& sentence : told) text += (text.empty() ? "" : "\n") + sentence;
    Dialogs().ShowErrorMessage(text);
  }
  if (!autosave_.Offered().empty()) {
    Status->setText(
        tr("The graph of an earlier run was kept: File > Restore Last Graph brings it "
           "back."));
  }
  // Until the file name is known Autosave does nothing, so work done before this point is kept now
  // and need not wait for the next change.
  if (HasUnsavedWork()) Autosave();
}

void TGraphWindow::Autosave() {
  if (autosave_.File().empty() || !HasUnsavedWork()) return;
  const std::string reason = autosave_.KeepGraph(Session(), document_.Changes());
  if (reason.empty()) {
    autosaveFailed_ = false;
    return;
  }
  // Autosave runs at every change, so without this flag a full disk would bring up a message at
  // each key. A later success clears it, and the next failure is told again.
  if (autosaveFailed_) return;
  autosaveFailed_ = true;
  Dialogs().ShowErrorMessage(tr("The graph cannot be kept in the autosave \u201c%1\u201d: %2.")
                                 .arg(FileNameText(autosave_.File()), ToQString(reason))
                                 .toStdString());
}

void TGraphWindow::RestoreOffered(std::size_t index) {
  if (index >= autosave_.Offered().size()) return;
  const std::string file = autosave_.Offered()[index].File;
  auto read = ReadSessionFile(file);
  if (const auto* error = std::get_if<TSessionError>(&read)) {
    Dialogs().ShowErrorMessage(SessionRefusal(file, *error));
    return;
  }
  TSession& session = std::get<TSession>(read);
  if (!session.Graph) return;
  // A window that holds no work takes the graph itself; otherwise a new one does. If that cannot
  // be made, the offer stays in the list for another try.
  TGraphWindow* target = this;
  if (HasUnsavedWork() && NewWindow) target = NewWindow();
  if (target == nullptr) return;
  target->PutGraph(*session.Graph);
  // Once kept in the window's own autosave, its old place goes.
  target->Autosave();
  if (target->autosave_.Kept() || target != this) {
    autosave_.Forget(index);
    Restore->setVisible(!autosave_.Offered().empty());
    // The menu's entries hold indexes into the list as it was before Forget, so they must not be
    // used any more. Without a menu the action brings back the first of the offers that remain.
    Restore->setMenu(nullptr);
  }
}

bool TGraphWindow::ConfirmClose() {
  const bool unsaved = HasUnsavedWork();
  // Says whether the autosave may go. It may when nothing is unsaved or the work was saved;
  // unsaved work that is closed without a question leaves it in place for the next run.
  // Cancelling, or a save that did not succeed, returns false and the window stays open.
  bool kept = !unsaved;
  if (unsaved && AskOnExit) {
    switch (Dialogs().AskUnsavedWork(
        tr("The graph has changes that no file holds. Save them before the window closes?")
            .toStdString())) {
      case TUnsavedAnswer::Cancel:
        return false;
      case TUnsavedAnswer::Save:
        if (!SaveAsked()) return false;
        kept = true;
        break;
      case TUnsavedAnswer::Discard: {
        TSession work;
        work.Graph = Session();
        // Even discarded work is first written to the file of replaced work. If that fails, kept
        // stays false and the autosave remains as the copy.
        const std::string reason = autosave_.KeepReplaced(work);
        if (!reason.empty()) {
          Dialogs().ShowErrorMessage(
              tr("The graph could not be kept in %1: %2.")
                  .arg(FileNameText(autosave_.ReplacedFile()), ToQString(reason))
                  .toStdString());
        }
        kept = reason.empty() && !autosave_.File().empty();
        break;
      }
    }
  }
  // Work a file holds (or an empty window) is not offered again.
  if (kept) autosave_.Remove();
  return true;
}

void TGraphWindow::closeEvent(QCloseEvent* event) {
  if (!closing_) {
    // Starts as true, so a handler that ends without an answer does not leave a window that cannot
    // be closed. Once closing_ is set, a further close event asks no second time.
    bool close = true;
    InvokeHandler([this, &close] { close = ConfirmClose(); });
    if (!close) {
      event->ignore();
      return;
    }
  }
  closing_ = true;
  marksTimer_->stop();
  event->accept();
  // Called last, when the question is settled and the event accepted; nothing of the window is
  // touched after it.
  if (OnClosed) OnClosed(*this);
}

// ---- pictures

QImage TGraphWindow::PlotImage() const { return Plot->Picture(); }

void TGraphWindow::ExportImage(bool askSize) {
  int width = Plot->Picture().width(), height = Plot->Picture().height();
  double ratio = Plot->Picture().devicePixelRatio();
  if (askSize) {
    if (!Dialogs().ExecuteImageSizeDialog(width, height)) return;
    ratio = 1;
  }
  std::string fileName = imageName_;
  if (!Dialogs().ExecuteSaveImageDialog(fileName)) return;
  imageName_ = fileName;
  std::string reason;
  QByteArray bytes;
  // A name whose ending tells no format is written as PNG.
  const TImageFormat format = ImageFormatOfName(fileName).value_or(TImageFormat::Png);
  // A PNG at the shown size is made from the picture already on screen, without drawing again.
  // Other formats and a size that was asked for are drawn anew from the scene.
  if (format == TImageFormat::Png && !askSize) {
    QImage plain = Plot->Picture().convertToFormat(QImage::Format_RGB888);
    plain.setDevicePixelRatio(1);
    bytes = PngBytes(plain, reason);
  } else {
    TJoinedWatch watch;
    bytes = GraphImageBytes(meaning_.Scene, {width, height, ratio}, format, watch, reason);
  }
  if (reason.empty())
    reason = WriteWholeFile(fileName, std::string_view(bytes.data(), bytes.size()));
  // One text carries both failures: writing is tried only when the image was made, so the first
  // reason is not overwritten.
  if (!reason.empty()) {
    Dialogs().ShowErrorMessage(tr("Cannot save the image to %1: %2")
                                   .arg(FileNameText(fileName), ToQString(reason))
                                   .toStdString());
  }
}

void TGraphWindow::PrintPicture() {
  // A copy, so that a change of the document while the dialog is open does not alter what is
  // printed. The callback refers to this local, so it must not be used after ExecutePrintDialog
  // has returned.
  const TGraphScene scene = meaning_.Scene;
  const TGraphFrame shown{Plot->Picture().width(), Plot->Picture().height(),
                          Plot->Picture().devicePixelRatio()};
  Dialogs().ExecutePrintDialog(printScale_, [&scene, shown](QPrinter& printer,
                                                            const TPrintScale& scale) {
    QPainter painter;
    if (!painter.begin(&printer)) return;
    // In pixels of 96 to the inch, scaled onto the printer's dots.
    const double dots = printer.resolution() / 96.0;
    const QSizeF area(printer.width() / dots, printer.height() / dots);
    TGraphFrame frame = shown;
    frame.PixelRatio = 1;
    // Takes out the screen's pixel ratio: a picture of 1600 pixels at ratio 2 counts as 800, so
    // lines and text keep their proportion to the graph on any screen.
    frame.Width = static_cast<int>(shown.Width / shown.PixelRatio);
    frame.Height = static_cast<int>(shown.Height / shown.PixelRatio);
    TGraphScene printed = scene;
    if (scale.TrueScale && scale.UnitCentimetres > 0) {
      // One unit a length on paper: the view's ranges decide the size. On
      // a logarithmic axis the unit is a decade.
      const TAxisScale xs = scene.Options.XScale, ys = scene.Options.YScale;
      const TGraphView fitted =
          FitView(scene.View, frame.Width, frame.Height, scene.Options.EqualScale, xs, ys);
      // These mappings serve only to pass between values and lengths along the axis, so a single
      // pixel is enough. On a logarithmic axis from 0.01 to 100 the length is 4 decades, and on a
      // linear one it is the plain difference.
      const TAxisMapping xAxis(fitted.XMin, fitted.XMax, 1, false, xs);
      const TAxisMapping yAxis(fitted.YMin, fitted.YMax, 1, true, ys);
      const TGraphView window{xAxis.Mapped(fitted.XMin), xAxis.Mapped(fitted.XMax),
                              yAxis.Mapped(fitted.YMin), yAxis.Mapped(fitted.YMax)};
      // At 1 centimetre to the unit this is 96 / 2.54, about 37.8 pixels.
      const double unit = scale.UnitCentimetres / 2.54 * 96;
      // The paper limits the frame: 20 units at 37.8 pixels would need 756, but an area 700 wide
      // allows only 700.
      frame.Width = static_cast<int>(std::min(area.width(), (window.XMax - window.XMin) * unit));
      frame.Height = static_cast<int>(std::min(area.height(), (window.YMax - window.YMin) * unit));
      // The view is cut to what the frame holds, about its middle: 700 pixels hold about 18.5
      // units, so -10 to 10 becomes about -9.26 to 9.26. Computing it from the frame's whole
      // pixels keeps the unit true after the rounding above.
      printed.View = {xAxis.Unmapped((window.XMin + window.XMax) / 2 - frame.Width / unit / 2),
                      xAxis.Unmapped((window.XMin + window.XMax) / 2 + frame.Width / unit / 2),
                      yAxis.Unmapped((window.YMin + window.YMax) / 2 - frame.Height / unit / 2),
                      yAxis.Unmapped((window.YMin + window.YMax) / 2 + frame.Height / unit / 2)};
      // FitView has already applied the equal scale; fitting the cut view once more could change
      // the size of a unit on paper.
      printed.Options.EqualScale = false;
    } else {
      // The picture is made as large as the area allows without distortion: 800 by 600 on 700 by
      // 1000 becomes 700 by 525.
      const QSizeF fitted = QSizeF(frame.Width, frame.Height).scaled(area, Qt::KeepAspectRatio);
      frame.Width = static_cast<int>(fitted.width());
      frame.Height = static_cast<int>(fitted.height());
    }
    // Scaling comes before the shift, so the shift that centres the frame is also in 96ths of an
    // inch and not in printer dots.
    painter.scale(dots, dots);
    painter.translate((area.width() - frame.Width) / 2, (area.height() - frame.Height) / 2);
    TJoinedWatch watch;
    PaintGraph(painter, frame, printed, watch);
    painter.end();
  });
}

void TGraphWindow::ShowPreferences() {
  std::vector<std::pair<std::string, bool>> switches{
      {tr("Start with a graph window").toStdString(), Preferences().Switch(kStartWithGraph, false)},
      {tr("Ask before work that no file holds is closed").toStdString(),
       Preferences().Switch(kAskOnExit, false)}};
  if (!Dialogs().ExecuteSwitchesDialog(tr("Preferences").toStdString(), switches)) return;
  // The answers are read by position, so the order of the list above and these indexes have to be
  // changed together. A cancelled dialog has returned already and stores nothing.
  Preferences().SetSwitch(kStartWithGraph, switches[0].second);
  Preferences().SetSwitch(kAskOnExit, switches[1].second);
  if (OnPreferences) OnPreferences();
}
