#include "PlotView.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "Draw2D.h"
#include "Fault.h"
#include "FaultGuard.h"
#include "NumberText.h"
#include "Numeric.h"

namespace {

// One notch of a mouse wheel, in eighths of a degree.
constexpr int kNotch = 120;
// A Ctrl+drag smaller than this, in pixels either way, is a click.
constexpr double kLeastRectangle = 3;
// A pointer within this many pixels of a mark's centre names the mark.
constexpr double kMarkReach = 6;
// Rings of marks: radius and pen width in pixels, the selected one larger.
constexpr double kMarkRadius = 4;
// The dots of holes and jumps, within the ring.
constexpr double kMarkDotRadius = 2.5;
constexpr double kSelectedRadius = 6;
// The most segments a Draw samples: a view whose step for that many does
// not move x cannot be sampled by any step of the page.
constexpr int kMostSegments = MaxPointIndex;

// Rounds the extended result once to a double; beyond the double range it
// becomes an infinity, which the refusal catches, instead of a fault.
double ToDouble(Extended value) { return static_cast<double>(value); }

TWorldWindow Rounded(Extended xMin, Extended xMax, Extended yMin, Extended yMax) {
  return {ToDouble(xMin), ToDouble(xMax), ToDouble(yMin), ToDouble(yMax)};
}

std::string EndedEarlyNote(int failed) {
  if (failed <= 0) return {};
  // English has one form besides the singular; %n lets a translation have
  // its own.
  if (failed == 1) {
    return QCoreApplication::translate("TPlotView", "1 curve ended early in this view")
        .toStdString();
  }
  return QCoreApplication::translate("TPlotView", "%n curves ended early in this view", nullptr,
                                     failed)
      .toStdString();
}

// Reads a range text as the Draw does.
double ReadRange(const std::string& text) {
  int errorPos = 0;
  return StoreReal(ParseReal(text, errorPos));
}

// A refusal's note in the user's language.
std::string Refused(const char* reason) {
  return QCoreApplication::translate("TPlotView", reason).toStdString();
}

// Ticks closer than this many pixels (of the screen's layout) make a bar of
// the axis.
constexpr double kLeastTickGap = 4;

// Whether the ticks of an axis the plane shows would come closer than
// kLeastTickGap or their labels overlap, in the window the plot's mapping
// was just set to. The spacing of the ticks stops growing at 10^30, so a
// wider range packs ever more of them into the plane; a Draw of typed
// ranges still draws them, a view change does not go there.
bool TicksCrowd(TDraw2D& plot, const TWorldWindow& window) {
  const QFontMetrics metrics(plot.Plane().PlaneCanvas().QtFont());
  const int width = plot.PlaneWidth();
  const int height = plot.PlaneHeight();
  const double leastGap = kLeastTickGap * plot.PixelRatio();
  // A label lies beside its tick, within one label (of up to 11 characters) of
  // the axis line.
  const auto near = [&metrics](Extended at, int size) {
    const Extended reach = 12 * metrics.maxWidth() + 32;
    return at >= -reach && at <= size + reach;
  };
  const auto widest = [&metrics](const TAxisTicks& ticks) {
    return std::max(metrics.horizontalAdvance(QString::fromStdString(IntToText(ticks.First))),
                    metrics.horizontalAdvance(QString::fromStdString(IntToText(ticks.Last))));
  };
  if (window.XMin < window.XMax && near(plot.RowOf(0), height)) {
    // The labels of the x axis stand side by side, each to the right of its
    // tick.
    const TAxisTicks ticks = AxisTicks(window.XMin, window.XMax);
    const Extended apart = std::fabs(Extended{ticks.Spacing} * plot.ScaleX);
    if (apart < leastGap || widest(ticks) >= apart) return true;
  }
  if (window.YMin < window.YMax && near(plot.ColumnOf(0), width)) {
    // Those of the y axis one above the other.
    const TAxisTicks ticks = AxisTicks(window.YMin, window.YMax);
    const Extended apart = std::fabs(Extended{ticks.Spacing} * plot.ScaleY);
    if (apart < leastGap || metrics.height() >= apart) return true;
  }
  return false;
}

}  // namespace

TWorldWindow DrawnWindow(const TDraw2D& plot) {
  return {plot.XMin, plot.XMax, plot.YMin, plot.YMax};
}

TMapping DrawnMapping(const TDraw2D& plot) {
  return {plot.ScaleX, plot.OffsetX, plot.ScaleY, plot.OffsetY};
}

double WorldX(const TMapping& mapping, double column) {
  return ToDouble((Extended{column} - mapping.OffsetX) / mapping.ScaleX);
}

double WorldY(const TMapping& mapping, double row) {
  return ToDouble((Extended{mapping.OffsetY} - row) / mapping.ScaleY);
}

TWorldWindow ZoomedWindow(const TWorldWindow& window, const TMapping& mapping, double column,
                          double row, double factor) {
  const Extended x = WorldX(mapping, column);
  const Extended y = WorldY(mapping, row);
  const Extended f = factor;
  return Rounded(x + (window.XMin - x) / f, x + (window.XMax - x) / f, y + (window.YMin - y) / f,
                 y + (window.YMax - y) / f);
}

TWorldWindow PannedWindow(const TWorldWindow& window, const TMapping& mapping, double columns,
                          double rows) {
  // Dragging right brings what lay to the left into view: the window moves
  // against the pointer. Rows grow downwards, world y upwards.
  const Extended dx = Extended{columns} / mapping.ScaleX;
  const Extended dy = Extended{rows} / mapping.ScaleY;
  return Rounded(window.XMin - dx, window.XMax - dx, window.YMin + dy, window.YMax + dy);
}

TWorldWindow ShiftedWindow(const TWorldWindow& window, int tenthsX, int tenthsY) {
  // Divided by ten rather than multiplied by 0.1, which no double holds.
  const Extended dx = (Extended{window.XMax} - window.XMin) * tenthsX / 10;
  const Extended dy = (Extended{window.YMax} - window.YMin) * tenthsY / 10;
  return Rounded(window.XMin + dx, window.XMax + dx, window.YMin + dy, window.YMax + dy);
}

TWorldWindow RectangleWindow(const TMapping& mapping, double column1, double row1, double column2,
                             double row2) {
  // The left column becomes x-from and the top row y-to, whichever way the
  // mapping runs, so a mirrored plane stays mirrored.
  return {WorldX(mapping, std::min(column1, column2)), WorldX(mapping, std::max(column1, column2)),
          WorldY(mapping, std::max(row1, row2)), WorldY(mapping, std::min(row1, row2))};
}

TViewRanges ViewTexts(const TWorldWindow& window, int width, int height) {
  // A sixteenth of a pixel either way cannot move anything drawn, and it
  // lets a zoom about the centre of -4 .. 4 write -2 .. 2 rather than the
  // last bits of its arithmetic.
  const auto tolerance = [](double from, double to, int pixels) {
    return ToDouble(std::fabs(Extended{to} - from) / std::max(pixels, 1) / 16);
  };
  const double x = tolerance(window.XMin, window.XMax, width);
  const double y = tolerance(window.YMin, window.YMax, height);
  return {ShortText(window.XMin, x), ShortText(window.XMax, x), ShortText(window.YMin, y),
          ShortText(window.YMax, y)};
}

std::string ViewRefusal(TDraw2D& plot, const TWorldWindow& window, bool axes) {
  for (const double bound : {window.XMin, window.XMax, window.YMin, window.YMax}) {
    if (!std::isfinite(bound))
      return Refused(QT_TRANSLATE_NOOP("TPlotView", "View refused: beyond the range of numbers"));
  }
  if (window.XMin == window.XMax || window.YMin == window.YMax) {
    return Refused(QT_TRANSLATE_NOOP("TPlotView", "View refused: the bounds would meet"));
  }
  const TMapping saved = DrawnMapping(plot);
  std::string refusal;
  try {
    // The sampling's own step and addition, at the end where x is largest.
    const double step = StoreReal(DivideReal(Extended{window.XMax} - window.XMin, kMostSegments));
    for (const double end : {window.XMin, window.XMax}) {
      if (StoreReal(Extended{end} + step) == end)
        refusal = Refused(QT_TRANSLATE_NOOP("TPlotView", "View refused: too narrow to sample"));
    }
    // What a Draw maps before its first sample: the window, then each axis
    // line at 0 and its first tick. A reversed range fails the axes of every
    // view alike; that is the step's own matter, not the view's.
    plot.SetWindow(window.XMin, window.XMax, window.YMin, window.YMax);
    if (axes && window.XMin < window.XMax) {
      plot.PixelX(window.XMin);
      plot.PixelX(window.XMax);
      plot.PixelY(0);
      const TAxisTicks ticks = AxisTicks(window.XMin, window.XMax);
      plot.PixelX(ToDouble(static_cast<Extended>(ticks.First) * ticks.Spacing));
    }
    if (axes && window.YMin < window.YMax) {
      plot.PixelY(window.YMin);
      plot.PixelY(window.YMax);
      plot.PixelX(0);
      const TAxisTicks ticks = AxisTicks(window.YMin, window.YMax);
      plot.PixelY(ToDouble(static_cast<Extended>(ticks.First) * ticks.Spacing));
    }
    if (axes && refusal.empty() && TicksCrowd(plot, window)) {
      refusal = Refused(QT_TRANSLATE_NOOP("TPlotView", "View refused: the axis ticks would crowd"));
    }
  } catch (const FloatingPointFault&) {
    if (refusal.empty())
      refusal = Refused(QT_TRANSLATE_NOOP("TPlotView", "View refused: beyond the pixel range"));
  }
  plot.ScaleX = saved.ScaleX;
  plot.OffsetX = saved.OffsetX;
  plot.ScaleY = saved.ScaleY;
  plot.OffsetY = saved.OffsetY;
  return refusal;
}

std::optional<TReadout> ReadoutAt(const TDraw2D& plot, int column, int row) {
  const TMapping mapping = DrawnMapping(plot);
  // Both scales are zero until the first SetWindow.
  if (mapping.ScaleX == 0 || mapping.ScaleY == 0) return std::nullopt;
  return ReadoutAtPoint(plot, WorldX(mapping, column), WorldY(mapping, row));
}

std::optional<TReadout> ReadoutAtPoint(const TDraw2D& plot, double worldX, double worldY) {
  const TMapping mapping = DrawnMapping(plot);
  if (mapping.ScaleX == 0 || mapping.ScaleY == 0) return std::nullopt;
  const double stepX = ToDouble(1 / std::fabs(Extended{mapping.ScaleX}));
  const double stepY = ToDouble(1 / std::fabs(Extended{mapping.ScaleY}));
  TReadout readout;
  readout.X = TextToResolution(worldX, stepX);
  readout.Y = TextToResolution(worldY, stepY);

  if (plot.Kind != TCurveKind::Function) {
    readout.HasValue = false;
    return readout;
  }
  // f(x) belongs to the x the overlay shows, so that the two read together.
  double x = 0;
  std::from_chars(readout.X.data(), readout.X.data() + readout.X.size(), x);
  const double k = plot.VarK, n = plot.VarN, r = plot.VarR, s = plot.VarS, t = plot.VarT,
               y = plot.VarY, z = plot.VarZ;
  const TVariables variables{&k, &n, &r, &s, &t, &x, &y, &z};
  // A conversion message in the record means its program is no program: the
  // engine passes the message through without running it.
  std::string errorText = plot.ErrorText;
  try {
    const double value = EvaluatePostfix(plot.Postfix, errorText, variables);
    readout.Value = errorText.empty() ? TextToResolution(value, stepY) : errorText;
  } catch (const FloatingPointFault& fault) {
    readout.Value = std::string(fault.what()) + ".";
  }
  return readout;
}

// ---------------------------------------------------------------- TPlotView

TPlotView::TPlotView(TControl_Panel& panel, TDraw2D& plot)
    : QWidget(plot.Picture->parentWidget()), panel_(panel), plot_(plot), image_(plot.Picture) {
  // Above the image and of its size; the image keeps the mouse, and this
  // widget only watches it.
  setGeometry(plot.Picture->geometry());
  setAttribute(Qt::WA_TransparentForMouseEvents);
  raise();
  // A child made after its window is shown stays hidden until told.
  show();
  plot.Picture->setMouseTracking(true);
  plot.Picture->installEventFilter(this);
}

bool TPlotView::Drawn() const { return plot_.ScaleX != 0 && plot_.ScaleY != 0; }

void TPlotView::SyncHistory() {
  if (!views_.empty()) {
    const TViewRanges& shown = views_[current_];
    const TWorldWindow window{ReadRange(shown.XFrom), ReadRange(shown.XTo), ReadRange(shown.YFrom),
                              ReadRange(shown.YTo)};
    if (window == DrawnWindow(plot_)) return;
  }
  // The ranges before the first zoom: the boxes' texts when they still give
  // the window drawn, so that Home brings back what was typed.
  const TWorldWindow drawn = DrawnWindow(plot_);
  TViewRanges home{panel_.XFromEdit->Text(), panel_.XToEdit->Text(), panel_.YFromEdit->Text(),
                   panel_.YToEdit->Text()};
  const TWorldWindow typed{ReadRange(home.XFrom), ReadRange(home.XTo), ReadRange(home.YFrom),
                           ReadRange(home.YTo)};
  if (!(typed == drawn)) {
    home = {ShortestText(drawn.XMin), ShortestText(drawn.XMax), ShortestText(drawn.YMin),
            ShortestText(drawn.YMax)};
  }
  views_.assign(1, home);
  current_ = 0;
}

void TPlotView::Record(const TViewRanges& view) {
  views_.resize(current_ + 1);
  views_.push_back(view);
  current_ = views_.size() - 1;
}

void TPlotView::ShowRanges(const TViewRanges& view, bool record) {
  panel_.XFromEdit->SetText(view.XFrom);
  panel_.XToEdit->SetText(view.XTo);
  panel_.YFromEdit->SetText(view.YFrom);
  panel_.YToEdit->SetText(view.YTo);
  // A box narrower than its text shows where the number begins: its sign
  // and leading digits, not the last digits.
  for (TEdit* edit : {panel_.XFromEdit, panel_.XToEdit, panel_.YFromEdit, panel_.YToEdit}) {
    edit->setCursorPosition(0);
  }
  // The ranges before the first zoom give every step its own ranges back:
  // the picture as it was, also for a page of Draws with different ranges.
  // Any other view stays in force for the replays after it.
  if (!views_.empty() && view == views_.front()) {
    panel_.Page().View.reset();
  } else {
    panel_.Page().View = view;
  }
  int failed = 0;
  try {
    failed = panel_.ReplayPage();
  } catch (const FloatingPointFault&) {
    failed = 1;  // a replay keeps its faults; this only makes sure
  }
  note_ = EndedEarlyNote(failed);
  if (const auto& stop = panel_.Page().LastReplayStop) {
    note_ = QCoreApplication::translate("TPlotView",
                                        "Redrawing stopped in curve %1; the curves after it are "
                                        "not drawn")
                .arg(stop->Number)
                .toStdString();
  }
  if (record) Record(view);
  if (pointer_) readout_ = ReadoutAt(plot_, pointer_->x(), pointer_->y());
  update();
  if (OnViewChanged) OnViewChanged();
}

bool TPlotView::ShowWindow(const TWorldWindow& window, bool record) {
  if (!Drawn()) return false;
  if (record) SyncHistory();
  const bool axes = PageHasAxes ? PageHasAxes() : panel_.ShowAxesBox->Checked();
  std::string refusal = ViewRefusal(plot_, window, axes);
  // The Draws read the boxes' texts, so the view drawn is that of the short
  // texts, which is the one that must be drawable.
  const TViewRanges texts =
      refusal.empty() ? ViewTexts(window, plot_.PlaneWidth(), plot_.PlaneHeight()) : TViewRanges{};
  if (refusal.empty()) {
    refusal = ViewRefusal(plot_,
                          {ReadRange(texts.XFrom), ReadRange(texts.XTo), ReadRange(texts.YFrom),
                           ReadRange(texts.YTo)},
                          axes);
  }
  if (!refusal.empty()) {
    note_ = std::move(refusal);
    update();
    return false;
  }
  ShowRanges(texts, record);
  return true;
}

bool TPlotView::ZoomAt(double column, double row, int notches) {
  if (!Drawn() || notches == 0) return false;
  return ShowWindow(
      ZoomedWindow(DrawnWindow(plot_), DrawnMapping(plot_), column, row, std::ldexp(1.0, notches)));
}

bool TPlotView::ZoomCentre(int notches) {
  return ZoomAt(plot_.PlaneWidth() / 2.0, plot_.PlaneHeight() / 2.0, notches);
}

bool TPlotView::Pan(int tenthsX, int tenthsY) {
  if (!Drawn()) return false;
  return ShowWindow(ShiftedWindow(DrawnWindow(plot_), tenthsX, tenthsY));
}

bool TPlotView::Home() {
  if (!Drawn()) return false;
  SyncHistory();
  if (current_ == 0) return false;
  ShowRanges(views_.front(), true);
  return true;
}

bool TPlotView::Back() {
  if (!Drawn()) return false;
  SyncHistory();
  if (current_ == 0) return false;
  --current_;
  ShowRanges(views_[current_], false);
  return true;
}

bool TPlotView::Forward() {
  if (!Drawn()) return false;
  SyncHistory();
  if (current_ + 1 >= views_.size()) return false;
  ++current_;
  ShowRanges(views_[current_], false);
  return true;
}

void TPlotView::ForgetNote() {
  if (note_.empty()) return;
  note_.clear();
  update();
}

void TPlotView::SetNote(std::string note) {
  note_ = std::move(note);
  update();
}

void TPlotView::SetMarks(std::vector<TMark> marks) {
  marks_ = std::move(marks);
  selected_.reset();
  update();
}

void TPlotView::SelectMark(std::optional<std::size_t> index) {
  selected_ = index && *index < marks_.size() ? index : std::nullopt;
  update();
}

std::optional<QPointF> TPlotView::PositionOf(double x, double y, double margin) const {
  if (!Drawn()) return std::nullopt;
  // Unrounded, in the extended type as PixelX and PixelY map; a point far
  // off the plane (a pole's value) is left out before it becomes a double.
  const Extended column = plot_.ColumnOf(x);
  const Extended row = plot_.RowOf(y);
  const auto within = [margin](Extended at, int size) {
    return std::isfinite(at) && at >= -0.5L - margin && at < size - 0.5L + margin;
  };
  if (!within(column, plot_.PlaneWidth()) || !within(row, plot_.PlaneHeight())) {
    return std::nullopt;
  }
  return QPointF(ToDouble(column), ToDouble(row));
}

std::optional<QPointF> TPlotView::MarkPosition(std::size_t index) const {
  if (index >= marks_.size()) return std::nullopt;
  return PositionOf(marks_[index].X, marks_[index].Y, 0);
}

std::optional<std::size_t> TPlotView::MarkNearPointer() const {
  if (!pointer_) return std::nullopt;
  const auto distanceTo = [this](std::size_t i) -> std::optional<double> {
    const std::optional<QPointF> at = MarkPosition(i);
    if (!at) return std::nullopt;
    const double dx = at->x() - pointer_->x();
    const double dy = at->y() - pointer_->y();
    return dx * dx + dy * dy;
  };
  const double reach = kMarkReach * plot_.PixelRatio() * kMarkReach * plot_.PixelRatio();
  // The selected mark wins while it is within reach: the readout was put at
  // it, and marks found at one x (a minimum and the y-intercept) lie within
  // a fraction of a pixel of each other.
  if (selected_) {
    if (const auto distance = distanceTo(*selected_); distance && *distance < reach) {
      return selected_;
    }
  }
  std::optional<std::size_t> nearest;
  double best = reach;
  for (std::size_t i = 0; i < marks_.size(); ++i) {
    const std::optional<double> distance = distanceTo(i);
    if (!distance) continue;
    if (*distance < best) {
      best = *distance;
      nearest = i;
    }
  }
  return nearest;
}

bool TPlotView::ShowReadoutAt(double x, double y) {
  const std::optional<QPointF> at = PositionOf(x, y, 0);
  if (!at) return false;
  pointer_ = QPoint(static_cast<int>(std::lround(at->x())), static_cast<int>(std::lround(at->y())));
  readout_ = ReadoutAtPoint(plot_, x, y);
  update();
  return true;
}

std::vector<std::string> TPlotView::OverlayLines() const {
  std::vector<std::string> lines;
  if (pointer_ && readout_) {
    lines.push_back("x = " + readout_->X);
    lines.push_back("y = " + readout_->Y);
    if (readout_->HasValue) lines.push_back("f(x) = " + readout_->Value);
    if (const auto near = MarkNearPointer()) lines.push_back(marks_[*near].Label);
  }
  if (!note_.empty()) lines.push_back(note_);
  return lines;
}

void TPlotView::PointerAt(QPointF position) {
  const QPoint pixel(static_cast<int>(std::floor(position.x())),
                     static_cast<int>(std::floor(position.y())));
  if (!QRect(0, 0, plot_.PlaneWidth(), plot_.PlaneHeight()).contains(pixel)) {
    PointerLeft();
    return;
  }
  pointer_ = pixel;
  readout_ = ReadoutAt(plot_, pixel.x(), pixel.y());
  update();
}

void TPlotView::PointerLeft() {
  pointer_.reset();
  readout_.reset();
  update();
}

void TPlotView::Press(QPointF position, bool rectangle) {
  if (!Drawn()) return;
  SyncHistory();
  drag_ = rectangle ? TDrag::Rectangle : TDrag::Pan;
  pressAt_ = dragAt_ = position;
  pressWindow_ = DrawnWindow(plot_);
  pressMapping_ = DrawnMapping(plot_);
  dragShown_.reset();
}

void TPlotView::DragTo(QPointF position) {
  dragAt_ = position;
  if (drag_ == TDrag::Pan) {
    // Every position is worked out from where the drag began, so rounding
    // does not build up over the moves; the history takes the last one.
    const TWorldWindow window = PannedWindow(
        pressWindow_, pressMapping_, position.x() - pressAt_.x(), position.y() - pressAt_.y());
    if (ShowWindow(window, false)) {
      dragShown_ = TViewRanges{panel_.XFromEdit->Text(), panel_.XToEdit->Text(),
                               panel_.YFromEdit->Text(), panel_.YToEdit->Text()};
    }
  }
  update();
}

void TPlotView::Release(QPointF position) {
  const TDrag drag = std::exchange(drag_, TDrag::None);
  if (drag == TDrag::Pan) {
    if (dragShown_) Record(*dragShown_);
  } else if (drag == TDrag::Rectangle) {
    const double least = kLeastRectangle * plot_.PixelRatio();
    if (std::fabs(position.x() - pressAt_.x()) >= least &&
        std::fabs(position.y() - pressAt_.y()) >= least) {
      ShowWindow(
          RectangleWindow(pressMapping_, pressAt_.x(), pressAt_.y(), position.x(), position.y()));
    }
  }
  dragShown_.reset();
  update();
}

void TPlotView::Wheel(QPointF position, int angleDelta) {
  // Trackpads send a notch in many small steps; the rest waits for the next.
  wheelRest_ += angleDelta;
  const int notches = wheelRest_ / kNotch;
  wheelRest_ -= notches * kNotch;
  if (notches == 0) return;
  ZoomAt(std::floor(position.x()), std::floor(position.y()), notches);
}

bool TPlotView::eventFilter(QObject* watched, QEvent* event) {
  // Compared with the image kept aside: the filter also sees the image's
  // last events while the plot window is being destroyed.
  if (watched != image_) return false;
  // The plane's pixels are the device's: on a high-density screen a
  // position of the screen's layout covers several of them. Asked only of
  // the pointer's events, which never come while the window is destroyed.
  const auto ratio = [this] { return plot_.PixelRatio(); };
  switch (event->type()) {
    case QEvent::Resize:
      // The plane follows the window, and the overlay the plane.
      setGeometry(static_cast<QWidget*>(watched)->geometry());
      break;
    case QEvent::ContextMenu: {
      // The plot window's menu, shown here rather than by Qt so that the
      // readout follows the pointer once it closes: the pointer has moved
      // over the menu, and no move over the plane tells the overlay so.
      const QPoint at = static_cast<QContextMenuEvent*>(event)->globalPos();
      InvokeHandler([this, at] {
        QMenu::exec(plot_.actions(), at, nullptr, &plot_);
        if (const auto* image = qobject_cast<QWidget*>(image_)) {
          PointerAt(QPointF(image->mapFromGlobal(QCursor::pos())) * plot_.PixelRatio());
        }
      });
      return true;
    }
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QPointF position = mouse->position() * ratio();
      InvokeHandler([this, position] {
        if (drag_ != TDrag::None) DragTo(position);
        PointerAt(position);
      });
      break;
    }
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) break;
      const QPointF position = mouse->position() * ratio();
      const bool rectangle = (mouse->modifiers() & Qt::ControlModifier) != 0;
      InvokeHandler([this, position, rectangle] { Press(position, rectangle); });
      break;
    }
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton || drag_ == TDrag::None) break;
      const QPointF position = mouse->position() * ratio();
      InvokeHandler([this, position] { Release(position); });
      break;
    }
    case QEvent::Wheel: {
      const auto* wheel = static_cast<QWheelEvent*>(event);
      const QPointF position = wheel->position() * ratio();
      const int delta = wheel->angleDelta().y();
      InvokeHandler([this, position, delta] { Wheel(position, delta); });
      return true;
    }
    case QEvent::Leave:
      if (drag_ == TDrag::None) PointerLeft();
      break;
    default:
      break;
  }
  return false;
}

void TPlotView::PaintMarks(QPainter& painter) const {
  if (marks_.empty()) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  // Pixel c of the plane covers c .. c+1 on the screen; its centre is the
  // whole column the mapping gives. Rings keep their size on the screen.
  const double ratio = plot_.PixelRatio();
  const auto ring = [&painter, ratio](QPointF at, double radius) {
    painter.drawEllipse((at + QPointF(0.5, 0.5)) / ratio, radius, radius);
  };
  painter.setPen(QPen(QColor(220, 100, 0), 1.5));
  // A hole's or a jump's dots: open ones filled with white, so that the
  // curve does not show through where it has no value.
  for (const TMark& mark : marks_) {
    for (const TMark::TDot& dot : mark.Dots) {
      if (const auto at = PositionOf(mark.X, dot.Y, kMarkDotRadius * ratio)) {
        painter.setBrush(dot.Filled ? QColor(220, 100, 0) : QColor(255, 255, 255));
        ring(*at, kMarkDotRadius);
      }
    }
  }
  painter.setBrush(Qt::NoBrush);
  for (std::size_t i = 0; i < marks_.size(); ++i) {
    if (i == selected_) continue;
    if (const auto at = PositionOf(marks_[i].X, marks_[i].Y, kSelectedRadius * ratio)) {
      ring(*at, kMarkRadius);
    }
  }
  if (selected_) {
    if (const auto at =
            PositionOf(marks_[*selected_].X, marks_[*selected_].Y, kSelectedRadius * ratio)) {
      painter.setPen(QPen(QColor(200, 0, 120), 2));
      ring(*at, kSelectedRadius);
    }
  }
  painter.restore();
}

void TPlotView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // Positions are kept in plane pixels; the overlay is painted in the
  // screen's layout, so that its lines and text keep their apparent size.
  const double ratio = plot_.PixelRatio();
  if (drag_ == TDrag::Rectangle) {
    painter.setPen(QPen(QColor(0, 0, 0, 160), 1, Qt::DashLine));
    painter.setBrush(QColor(0, 0, 255, 24));
    painter.drawRect(QRectF(pressAt_ / ratio, dragAt_ / ratio).normalized());
  }
  PaintMarks(painter);
  const std::vector<std::string> lines = OverlayLines();
  if (lines.empty()) return;
  if (pointer_ && readout_) {
    painter.setPen(QPen(QColor(0, 0, 0, 48), 1));
    const double x = (pointer_->x() + 0.5) / ratio;
    const double y = (pointer_->y() + 0.5) / ratio;
    painter.drawLine(QPointF(x, 0), QPointF(x, height()));
    painter.drawLine(QPointF(0, y), QPointF(width(), y));
  }

  QFont font = painter.font();
  font.setPixelSize(11);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  int textWidth = 0;
  for (const std::string& line : lines) {
    textWidth = std::max(textWidth, metrics.horizontalAdvance(QString::fromStdString(line)));
  }
  constexpr int kMargin = 6;
  constexpr int kPadding = 4;
  const int boxWidth = textWidth + 2 * kPadding;
  const int boxHeight = static_cast<int>(lines.size()) * metrics.lineSpacing() + 2 * kPadding;
  // The corner diagonally across from the pointer's quarter of the plane;
  // without a pointer, the top left.
  const bool right = pointer_ && pointer_->x() < plot_.PlaneWidth() / 2;
  const bool bottom = pointer_ && pointer_->y() < plot_.PlaneHeight() / 2;
  const QRect box(right ? width() - kMargin - boxWidth : kMargin,
                  bottom ? height() - kMargin - boxHeight : kMargin, boxWidth, boxHeight);
  painter.setPen(QColor(128, 128, 128));
  painter.setBrush(QColor(255, 255, 255, 224));
  painter.drawRect(box);
  painter.setPen(Qt::black);
  int baseline = box.top() + kPadding + metrics.ascent();
  for (const std::string& line : lines) {
    painter.drawText(box.left() + kPadding, baseline, QString::fromStdString(line));
    baseline += metrics.lineSpacing();
  }
}

TPlotView* PlotViewOf(const TDraw2D& plot) {
  for (QWidget* child : plot.findChildren<QWidget*>()) {
    if (auto* view = dynamic_cast<TPlotView*>(child)) return view;
  }
  return nullptr;
}

TPlotView* AttachPlotView(TControl_Panel& panel, TDraw2D& plot) {
  auto* view = new TPlotView(panel, plot);
  // The keys of the actions belong to the window whose widget owns them;
  // the menus are the plot window's.
  const auto add = [&plot](QWidget* owner, TMenuPlace place, TContextMenu context,
                           const char* caption, QList<QKeySequence> keys,
                           std::function<void()> handler) {
    auto* action = new QAction(QCoreApplication::translate("TPlotView", caption), owner);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, owner,
                     [handler = std::move(handler)] { InvokeHandler(handler); });
    owner->addAction(action);
    plot.AddMenuAction(place, action, context);
  };
  auto* separator = new QAction(&plot);
  separator->setSeparator(true);
  plot.addAction(separator);
  constexpr TMenuPlace zoom = TMenuPlace::ViewZoom;
  constexpr TMenuPlace views = TMenuPlace::ViewHistory;
  constexpr TContextMenu listed = TContextMenu::Include;
  add(&plot, zoom, listed, QT_TRANSLATE_NOOP("TPlotView", "Zoom In"),
      {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::SHIFT | Qt::Key_Plus),
       QKeySequence(Qt::Key_Equal), QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)},
      [view] { view->ZoomCentre(1); });
  add(&plot, zoom, listed, QT_TRANSLATE_NOOP("TPlotView", "Zoom Out"),
      {QKeySequence(Qt::Key_Minus), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus)},
      [view] { view->ZoomCentre(-1); });
  // The pan keys are in the menu bar only: four of them would crowd the
  // context menu, where a drag does the same.
  constexpr TContextMenu unlisted = TContextMenu::Exclude;
  add(view, zoom, unlisted, QT_TRANSLATE_NOOP("TPlotView", "Pan Left"),
      {QKeySequence(Qt::Key_Left)}, [view] { view->Pan(-1, 0); });
  add(view, zoom, unlisted, QT_TRANSLATE_NOOP("TPlotView", "Pan Right"),
      {QKeySequence(Qt::Key_Right)}, [view] { view->Pan(1, 0); });
  add(view, zoom, unlisted, QT_TRANSLATE_NOOP("TPlotView", "Pan Up"), {QKeySequence(Qt::Key_Up)},
      [view] { view->Pan(0, 1); });
  add(view, zoom, unlisted, QT_TRANSLATE_NOOP("TPlotView", "Pan Down"),
      {QKeySequence(Qt::Key_Down)}, [view] { view->Pan(0, -1); });
  add(&plot, views, listed, QT_TRANSLATE_NOOP("TPlotView", "Reset View"),
      {QKeySequence(Qt::Key_Home)}, [view] { view->Home(); });
  add(&plot, views, listed, QT_TRANSLATE_NOOP("TPlotView", "Back"),
      {QKeySequence(Qt::ALT | Qt::Key_Left)}, [view] { view->Back(); });
  add(&plot, views, listed, QT_TRANSLATE_NOOP("TPlotView", "Forward"),
      {QKeySequence(Qt::ALT | Qt::Key_Right)}, [view] { view->Forward(); });
  return view;
}
