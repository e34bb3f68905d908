/*
 * Shows a painted graph and turns mouse, wheel and key input into requests to its owner. Show
 * stores a scene and Paint draws it into picture_, leaving in drawn_ the layout that later
 * conversions between widget and world coordinates rely on; paintEvent then lays the band, marks,
 * trace and labels over that picture. Zooming and panning do not change the window here: they
 * compute a new one and pass it to OnView, and the picture changes when a new scene is shown. The
 * tools report through OnArea and OnTangent in the same way.
 */
#include "GraphPlot.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QWheelEvent>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "FaultGuard.h"
#include "GraphAxes.h"
#include "GraphRows.h"
#include "NumberText.h"
#include "ProgressWatch.h"

namespace {

// A mark is under the pointer within this many pixels of the layout.
constexpr double kMarkReach = 6;
// Smaller than kMarkReach, so a mark already reacts up to 2 pixels outside its circle.
constexpr double kMarkRadius = 4;
// The wheel's one notch zooms by this much.
constexpr double kWheelZoom = 1.25;

QString ToQString(const std::string& text) { return QString::fromStdString(text); }

// A number in the shortest text that a pixel's half tells apart from its
// neighbours, with a true minus sign.
std::string PixelText(double value, double halfPixel) {
  std::string text = ShortText(value, halfPixel);
  // The result is for display only: std::from_chars does not read U+2212, which is why PointAt
  // parses the plain ShortText instead.
  if (!text.empty() && text[0] == '-') text.replace(0, 1, "\u2212");
  return text;
}

// The picture's axes: its window over its pixels, each on its scale.
TAxisMapping AxisX(const TGraphView& window, const TGraphOptions& options, const QImage& picture) {
  return {window.XMin, window.XMax, picture.width(), false, options.XScale};
}
// Callers pass widget y straight in, so the turn from screen y, which grows downwards, to world y
// lies in this mapping. Its length is in picture pixels, not layout pixels.
TAxisMapping AxisY(const TGraphView& window, const TGraphOptions& options, const QImage& picture) {
  return {window.YMin, window.YMax, picture.height(), true, options.YScale};
}

// A zoom and a pan move the window along the axes' mappings: on a
// logarithmic axis by decades, so that its range stays above 0.
double Map(double value, TAxisScale scale) {
  // A value of 0 or less has no finite logarithm; the zoom and pan methods pass their result
  // through ViewDrawable before reporting it.
  return scale == TAxisScale::Logarithmic ? std::log10(value) : value;
}
double Unmap(double mapped, TAxisScale scale) {
  return scale == TAxisScale::Logarithmic ? std::pow(10.0, mapped) : mapped;
}

// The window shifted by dx and dy of the mapped coordinates.
TGraphView Shifted(const TGraphView& w, const TGraphOptions& options, double dx, double dy) {
  // On a logarithmic axis a shift multiplies: a range of 1 to 100 maps to 0 and 2, and with dx = 1
  // becomes 10 to 1000.
  const TAxisScale x = options.XScale, y = options.YScale;
  return {Unmap(Map(w.XMin, x) + dx, x), Unmap(Map(w.XMax, x) + dx, x),
          Unmap(Map(w.YMin, y) + dy, y), Unmap(Map(w.YMax, y) + dy, y)};
}

// Half of the pixel at value, in world units: the same everywhere on a
// linear axis (linearHalf), growing with the value on a logarithmic one.
double HalfPixel(const TAxisMapping& axis, double value, double linearHalf) {
  if (!axis.Logarithmic()) return linearHalf;
  const double at = axis.ToDevice(value);
  // Takes half the world distance between the two edges of the pixel. The fabs is needed because
  // world y falls as device y rises.
  const double half = std::fabs(axis.ToWorld(at + 0.5) - axis.ToWorld(at - 0.5)) / 2;
  // A value at or below 0 has no pixel there; it is written as on a
  // linear axis.
  return std::isfinite(half) ? half : linearHalf;
}

}  // namespace

TGraphPlot::TGraphPlot(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, moves arrive only while a button is held, and hovering and tracing would
  // stop working.
  setMouseTracking(true);
  setMinimumSize(100, 100);
  // Qt no longer clears the background, so paintEvent has to cover the whole widget; the picture
  // does that, as it is made in the widget's size.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAccessibleName(QCoreApplication::translate("TGraphPlot", "Plot"));
}

double TGraphPlot::Ratio() const { return devicePixelRatioF(); }

void TGraphPlot::Show(const TGraphScene& scene) {
  scene_ = scene;
  Paint();
}

// Draws the scene in device pixels: a widget of 300 x 200 at a ratio of 1.5 gets a picture of 450
// x 300. The sides are at least 1, so that an empty widget still has a valid image.
void TGraphPlot::Paint() {
  const double ratio = Ratio();
  const int width = std::max(1, static_cast<int>(std::lround(this->width() * ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(this->height() * ratio)));
  if (picture_.width() != width || picture_.height() != height) {
    picture_ = QImage(width, height, QImage::Format_RGB32);
  }
  picture_.setDevicePixelRatio(ratio);
  TJoinedWatch watch;
  drawn_ = PaintGraph(picture_, scene_, watch, &cache_);
  // The window under a resting pointer may have changed, so hover and readout are worked out
  // again. This has to follow the assignment to drawn_, which PointAt reads.
  if (pointer_) PointAt(*pointer_);
  update();
}

void TGraphPlot::SetTool(TTool tool) {
  tool_ = tool;
  // A band begun with the previous tool is dropped, so its release cannot report an area.
  areaFrom_.reset();
  areaTo_.reset();
  setCursor(tool == TTool::None ? Qt::ArrowCursor : Qt::CrossCursor);
  update();
}

void TGraphPlot::SetTracing(bool on) {
  tracing_ = on;
  if (!on) {
    readout_.clear();
    traced_.reset();
  } else if (pointer_) {
    // Shows the readout at once, without waiting for the next move.
    PointAt(*pointer_);
  }
  update();
}

void TGraphPlot::SetMarks(std::vector<TGraphMark> marks) {
  marks_ = std::move(marks);
  // Both are indices into the old marks and would point at the wrong ones. The hovered mark is
  // found again below; the pin is lost.
  hovered_.reset();
  pinned_.reset();
  if (pointer_) PointAt(*pointer_);
  update();
}

std::string TGraphPlot::MarkLabel() const {
  // A hovered mark goes before a pinned one. The result is empty when there is neither, and
  // paintEvent takes a label that is not empty as proof that the index is valid.
  const auto shown = hovered_ ? hovered_ : pinned_;
  if (!shown || *shown >= marks_.size()) return {};
  return marks_[*shown].Label;
}

QPointF TGraphPlot::WorldAt(QPointF at) const {
  // Uses the window the picture was drawn with. Events come in layout pixels and the mapping
  // counts picture pixels: at a ratio of 2, x = 100 is looked up at 200.
  const TGraphView& window = drawn_.Layout.Window;
  const TAxisMapping x = AxisX(window, scene_.Options, picture_);
  const TAxisMapping y = AxisY(window, scene_.Options, picture_);
  const double ratio = Ratio();
  return {x.ToWorld(at.x() * ratio), y.ToWorld(at.y() * ratio)};
}

// The inverse of WorldAt. On a logarithmic axis a value at or below 0 gives a place that is not
// finite, so callers must be ready for that.
QPointF TGraphPlot::PlaceOf(QPointF world) const {
  const TGraphView& window = drawn_.Layout.Window;
  const TAxisMapping x = AxisX(window, scene_.Options, picture_);
  const TAxisMapping y = AxisY(window, scene_.Options, picture_);
  const double ratio = Ratio();
  return {x.ToDevice(world.x()) / ratio, y.ToDevice(world.y()) / ratio};
}

// Lists the visible function curves that have a value at the pointer's x, nearest first. Only the
// vertical distance counts and there is no limit to it, so a far curve is listed too. Equal
// distances keep the order of the rows.
std::vector<std::size_t> TGraphPlot::RowsNear(QPointF at) const {
  const QPointF world = WorldAt(at);
  std::vector<std::pair<double, std::size_t>> near;
  for (std::size_t i = 0; i < scene_.Rows.size() && i < drawn_.Rows.size(); ++i) {
    if (!scene_.Rows[i].Visible || !drawn_.Rows[i].Curve ||
        scene_.Rows[i].Curve.Kind != TCurveKind::Function) {
      continue;
    }
    const auto y = CurveValue(scene_.Rows[i], world.x());
    if (!y) continue;
    const double away = std::fabs(PlaceOf({world.x(), *y}).y() - at.y());
    // A value with no place on a logarithmic y axis is not near.
    if (std::isnan(away)) continue;
    near.emplace_back(away, i);
  }
  std::stable_sort(near.begin(), near.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::size_t> rows;
  for (const auto& [distance, row] : near) rows.push_back(row);
  return rows;
}

// The chosen row wins however far it is from the pointer; the nearest curve is taken only when no
// row is chosen or the chosen one is not a drawn function curve.
std::optional<std::size_t> TGraphPlot::RowAt(QPointF at) const {
  const std::vector<std::size_t> near = RowsNear(at);
  if (ChosenRow && std::find(near.begin(), near.end(), *ChosenRow) != near.end()) {
    return ChosenRow;
  }
  if (ChosenRow && *ChosenRow < drawn_.Rows.size() && drawn_.Rows[*ChosenRow].Curve &&
      scene_.Rows[*ChosenRow].Curve.Kind == TCurveKind::Function) {
    return ChosenRow;  // chosen, though it has no value right there
  }
  if (near.empty()) return std::nullopt;
  return near.front();
}

void TGraphPlot::PointAt(QPointF at) {
  pointer_ = at;
  // The mark under the pointer.
  hovered_.reset();
  double nearest = kMarkReach;
  for (std::size_t i = 0; i < marks_.size(); ++i) {
    const QPointF place = PlaceOf({marks_[i].X, marks_[i].Y});
    const double away = std::hypot(place.x() - at.x(), place.y() - at.y());
    // With <= the later of two equally near marks wins, which is also the one painted on top. A
    // mark without a finite place fails the comparison and is not hovered.
    if (away <= nearest) {
      nearest = away;
      hovered_ = i;
    }
  }
  readout_.clear();
  traced_.reset();
  if (tracing_ &&
      ViewDrawable(drawn_.Layout.Window, scene_.Options.XScale, scene_.Options.YScale)) {
    if (const auto row = RowAt(at)) {
      const TGraphView& window = drawn_.Layout.Window;
      const TAxisMapping xAxis = AxisX(window, scene_.Options, picture_);
      const TAxisMapping yAxis = AxisY(window, scene_.Options, picture_);
      // For a linear window from 0 to 10 over 500 pixels this is 10 / 500 / 2 = 0.01.
      const double halfX =
          HalfPixel(xAxis, WorldAt(at).x(), (window.XMax - window.XMin) / picture_.width() / 2);
      const auto halfY = [&](double y) {
        return HalfPixel(yAxis, y, (window.YMax - window.YMin) / picture_.height() / 2);
      };
      // The x shown is the x evaluated: its shortest text within the pixel.
      const std::string plain = ShortText(WorldAt(at).x(), halfX);
      const std::string xText = PixelText(WorldAt(at).x(), halfX);
      // Read back as it was written, whatever the locale.
      double x = 0;
      std::from_chars(plain.data(), plain.data() + plain.size(), x);
      const TGraphRow& traced = scene_.Rows[*row];
      // Evaluated at the rounded x, so the y shown belongs to the x shown. Where the curve has no
      // value the readout has a dash and traced_ stays empty, so no line is drawn.
      if (const auto y = CurveValue(traced, x)) {
        traced_ = QPointF(x, *y);
        readout_ = RowName(traced) + ": (" + xText + ", " + PixelText(*y, halfY(*y)) + ")";
      } else {
        readout_ = RowName(traced) + ": (" + xText + ", \u2014)";
      }
    }
  }
  update();
}

void TGraphPlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), picture_);
  painter.setRenderHint(QPainter::Antialiasing, true);
  // The band an area tool is dragging.
  if (tool_ == TTool::Area && areaFrom_ && areaTo_) {
    // Only the x of the place is used; the 0 for y need not have a place on a logarithmic axis.
    // The ends are sorted because the drag may run leftwards.
    const double left = PlaceOf({std::min(*areaFrom_, *areaTo_), 0}).x();
    const double right = PlaceOf({std::max(*areaFrom_, *areaTo_), 0}).x();
    painter.fillRect(QRectF(left, 0, right - left, height()), QColor(0, 114, 178, 40));
  }
  // The points of interest.
  for (std::size_t i = 0; i < marks_.size(); ++i) {
    const TGraphMark& mark = marks_[i];
    const QPointF place = PlaceOf({mark.X, mark.Y});
    // A zero has no place on a logarithmic y axis, nor does anything at or
    // below 0 on a logarithmic axis.
    if (!std::isfinite(place.x()) || !std::isfinite(place.y()) ||
        !rect().adjusted(-8, -8, 8, 8).contains(place.toPoint())) {
      continue;
    }
    painter.setPen(QPen(ToQColor(mark.Color), 1.5));
    // An empty optional equals no index, so the marks stay white when nothing is hovered or
    // pinned.
    painter.setBrush(hovered_ == i || pinned_ == i ? ToQColor(mark.Color) : QColor(Qt::white));
    painter.drawEllipse(place, kMarkRadius, kMarkRadius);
  }
  // The traced point.
  if (traced_) {
    const QPointF place = PlaceOf(*traced_);
    painter.setPen(QPen(QColor(51, 51, 51), 1, Qt::DashLine));
    painter.drawLine(QPointF(place.x(), 0), QPointF(place.x(), height()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(51, 51, 51));
    // The dashed line is drawn even when y has no place on a logarithmic axis; only the dot is
    // left out.
    if (std::isfinite(place.y())) painter.drawEllipse(place, 3.5, 3.5);
  }
  // The texts: the trace's readout at the bottom left, a mark's label by it.
  const QFont font = GraphFont(1);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  const auto box = [&painter, &metrics, this](const QString& text, QPointF at) {
    const QRectF bounds =
        metrics.boundingRect(QRectF(0, 0, 400, 400), Qt::TextWordWrap, text).adjusted(-4, -3, 4, 3);
    QRectF place(at, bounds.size());
    if (place.right() > width()) place.moveRight(width() - 2);
    if (place.bottom() > height()) place.moveBottom(height() - 2);
    // The left and top limits come last, so a box larger than the widget is cut at its right and
    // bottom and its beginning stays readable.
    place.moveLeft(std::max(2.0, place.left()));
    place.moveTop(std::max(2.0, place.top()));
    painter.setPen(QColor(208, 208, 208));
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRoundedRect(place, 3, 3);
    painter.setPen(QColor(51, 51, 51));
    painter.drawText(place.adjusted(4, 3, -4, -3), Qt::TextWordWrap, text);
  };
  if (!readout_.empty()) {
    box(ToQString(readout_), QPointF(8, height() - metrics.height() - 14));
  }
  const std::string label = MarkLabel();
  if (!label.empty()) {
    const auto shown = hovered_ ? hovered_ : pinned_;
    const QPointF place = PlaceOf({marks_[*shown].X, marks_[*shown].Y});
    box(ToQString(label), place + QPointF(8, 8));
  }
}

void TGraphPlot::resizeEvent(QResizeEvent*) { Paint(); }

// Scales the distances from the given point to the window's edges, so that point stays where it is
// on the screen. A factor below 1 zooms in: x from 0 to 10 about 2 with 0.5 gives 1 to 6, and 2
// lies a fifth of the way along in both. A window that cannot be drawn is not reported.
void TGraphPlot::ZoomAbout(QPointF world, double factor, bool gesture) {
  const TGraphView& w = drawn_.Layout.Window;
  const TAxisScale xs = scene_.Options.XScale, ys = scene_.Options.YScale;
  const double x = Map(world.x(), xs), y = Map(world.y(), ys);
  const TGraphView zoomed{
      Unmap(x + (Map(w.XMin, xs) - x) * factor, xs), Unmap(x + (Map(w.XMax, xs) - x) * factor, xs),
      Unmap(y + (Map(w.YMin, ys) - y) * factor, ys), Unmap(y + (Map(w.YMax, ys) - y) * factor, ys)};
  if (ViewDrawable(zoomed, xs, ys) && OnView) {
    // The lambda refers to a local, so this counts on InvokeHandler running it before it returns.
    // The gesture flag is true for the wheel and for drags, false for Zoom and Pan.
    InvokeHandler([this, &zoomed, gesture] { OnView(zoomed, gesture); });
  }
}

void TGraphPlot::Zoom(double factor) {
  const TGraphView& w = drawn_.Layout.Window;
  const TAxisScale xs = scene_.Options.XScale, ys = scene_.Options.YScale;
  // The middle is taken in mapped coordinates: on a logarithmic axis from 1 to 100 it is 10, not
  // 50.5.
  ZoomAbout({Unmap((Map(w.XMin, xs) + Map(w.XMax, xs)) / 2, xs),
             Unmap((Map(w.YMin, ys) + Map(w.YMax, ys)) / 2, ys)},
            factor, false);
}

// Moves the window by layout pixels, to the right and upwards for positive values. With x from 0
// to 10 over 500 pixels, 50 columns give 1 to 11.
void TGraphPlot::Pan(double columns, double rows) {
  const TGraphView& w = drawn_.Layout.Window;
  const TAxisScale xs = scene_.Options.XScale, ys = scene_.Options.YScale;
  const double dx = (Map(w.XMax, xs) - Map(w.XMin, xs)) / std::max(1, width()) * columns;
  const double dy = (Map(w.YMax, ys) - Map(w.YMin, ys)) / std::max(1, height()) * rows;
  const TGraphView moved = Shifted(w, scene_.Options, dx, dy);
  if (ViewDrawable(moved, xs, ys) && OnView) {
    InvokeHandler([this, &moved] { OnView(moved, false); });
  }
}

void TGraphPlot::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  setFocus(Qt::MouseFocusReason);
  pressed_ = event->position();
  // The drag is measured from this window, not from the one the last move led to.
  pressedWindow_ = drawn_.Layout.Window;
  dragged_ = false;
  if (tool_ == TTool::Area) {
    areaFrom_ = WorldAt(event->position()).x();
    areaTo_ = areaFrom_;
    // Shift is read at the press alone; letting go of it during the drag changes nothing.
    between_ = (event->modifiers() & Qt::ShiftModifier) != 0;
  }
}

void TGraphPlot::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  if (pressed_ && (event->buttons() & Qt::LeftButton)) {
    // Up to 3 pixels still count as a click. Once passed, the drag stays a drag, even if the
    // pointer comes back to where it started.
    dragged_ = dragged_ || std::hypot(at.x() - pressed_->x(), at.y() - pressed_->y()) > 3;
    if (tool_ == TTool::Area) {
      areaTo_ = WorldAt(at).x();
      update();
    } else if (dragged_ && OnView) {
      // The window moves with the pointer, from where it was pressed.
      const TGraphView& w = pressedWindow_;
      const TAxisScale xs = scene_.Options.XScale, ys = scene_.Options.YScale;
      const double dx =
          (Map(w.XMax, xs) - Map(w.XMin, xs)) / std::max(1, width()) * (at.x() - pressed_->x());
      const double dy =
          (Map(w.YMax, ys) - Map(w.YMin, ys)) / std::max(1, height()) * (at.y() - pressed_->y());
      // The window goes against the pointer, so that the picture follows it: 50 of 500 pixels to
      // the right turn 0 to 10 into -1 to 9. The sign of dy is the opposite because screen y grows
      // downwards.
      const TGraphView moved = Shifted(w, scene_.Options, -dx, dy);
      if (ViewDrawable(moved, xs, ys)) InvokeHandler([this, &moved] { OnView(moved, true); });
    }
  }
  // Comes after OnView, so that the readout is taken from the new window if the handler has shown
  // one.
  PointAt(at);
}

void TGraphPlot::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(event);
  const QPointF at = event->position();
  const QPointF from = *pressed_;
  // Cleared before a handler is called, as is the band below, so that nothing a handler triggers
  // finds the drag still under way.
  pressed_.reset();
  if (tool_ == TTool::Area && areaFrom_) {
    const double a = *areaFrom_;
    const double b = WorldAt(at).x();
    areaFrom_.reset();
    areaTo_.reset();
    update();
    // The curves are chosen where the drag began, not where it ended. With Shift they are the two
    // nearest there, and other stays empty if only one has a value; without it RowAt decides.
    const std::vector<std::size_t> near = RowsNear(from);
    std::optional<std::size_t> row = between_ && !near.empty() ? near.front() : RowAt(from);
    std::optional<std::size_t> other;
    if (between_ && near.size() > 1) other = near[1];
    // A drag without width reports nothing. The bounds are passed as dragged, so a may be greater
    // than b.
    if (row && a != b && OnArea) {
      InvokeHandler([this, &row, &other, a, b] { OnArea(*row, other, a, b); });
    }
    return;
  }
  if (dragged_) return;
  if (tool_ == TTool::Tangent) {
    const auto row = RowAt(at);
    const double x = WorldAt(at).x();
    if (row && OnTangent) InvokeHandler([this, &row, x] { OnTangent(*row, x); });
    return;
  }
  // A click pins the label of the mark under the pointer, or lets it go.
  pinned_ = hovered_ && pinned_ != hovered_ ? hovered_ : std::nullopt;
  update();
}

void TGraphPlot::wheelEvent(QWheelEvent* event) {
  // Qt counts 120 units for a usual notch. One notch away from the user gives 1.25^-1 = 0.8, so a
  // range of 10 shrinks to 8; finer wheels give fractions of a notch.
  const double notches = event->angleDelta().y() / 120.0;
  if (notches == 0) return;
  ZoomAbout(WorldAt(event->position()), std::pow(kWheelZoom, -notches), true);
  event->accept();
}

void TGraphPlot::keyPressEvent(QKeyEvent* event) {
  const double step = 0.1;
  switch (event->key()) {
    case Qt::Key_Plus:
    // On many keyboards plus is Shift with this key, so zooming in works without Shift too.
    case Qt::Key_Equal:
      Zoom(0.5);
      return;
    case Qt::Key_Minus:
      Zoom(2);
      return;
    case Qt::Key_Left:
      // Arrows move the window by a tenth of the widget's size, so the picture itself shifts the
      // other way.
      Pan(-step * width(), 0);
      return;
    case Qt::Key_Right:
      Pan(step * width(), 0);
      return;
    case Qt::Key_Up:
      Pan(0, step * height());
      return;
    case Qt::Key_Down:
      Pan(0, -step * height());
      return;
    case Qt::Key_Home:
      if (OnHome) InvokeHandler(OnHome);
      return;
    case Qt::Key_Escape:
      if (OnEscape) InvokeHandler(OnEscape);
      return;
    default:
      // Passing other keys on lets the parent widget have them.
      QWidget::keyPressEvent(event);
  }
}

void TGraphPlot::leaveEvent(QEvent*) {
  // With no pointer, a later Paint does not bring back a hover or readout for a place the mouse
  // has left. A pinned label stays.
  pointer_.reset();
  hovered_.reset();
  readout_.clear();
  traced_.reset();
  update();
}
