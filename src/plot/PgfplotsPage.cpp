#include "PgfplotsPage.h"

#include <string>

#include "Fault.h"
#include "Numeric.h"

TPgfRecordingPlane::TPgfRecordingPlane(int width, int height, double pixelRatio)
    : pixelRatio_(pixelRatio) {
  bitmap_.SetWidth(width);
  bitmap_.SetHeight(height);
}

void TPgfRecordingPlane::CurveSegment(std::int32_t from, double, double, double, double,
                                      TColor color) {
  if (record_ == nullptr || from < 0 || from >= MaxPointIndex) return;
  const TPlotRecord& r = *record_;
  const TPlotPoint& a = r.Points[static_cast<std::size_t>(from)];
  const TPlotPoint& b = r.Points[static_cast<std::size_t>(from) + 1];
  // A Draw shows the plane once its curve is drawn; one that a fault ended
  // does not, but the next one starts again from a lower index, in its own
  // window or colour.
  if (ended_ || curves_.empty() || curves_.back().Color != color || curves_.back().XMin != r.XMin ||
      curves_.back().XMax != r.XMax || curves_.back().YMin != r.YMin ||
      curves_.back().YMax != r.YMax || from < curves_.back().LastIndex) {
    TPgfDrawnCurve curve;
    curve.XMin = r.XMin;
    curve.XMax = r.XMax;
    curve.YMin = r.YMin;
    curve.YMax = r.YMax;
    curve.Color = color;
    curves_.push_back(std::move(curve));
    ended_ = false;
  }
  TPgfDrawnCurve& curve = curves_.back();
  if (curve.Branches.empty() || curve.LastIndex != from) {
    curve.Branches.push_back({{a.X, a.Y}});
  }
  curve.Branches.back().push_back({b.X, b.Y});
  curve.LastIndex = from + 1;
}

void TPgfRecordingPlane::PixelRun(int x1, int row, int x2, TColor color) {
  if (x2 <= x1) return;
  const auto key = std::make_tuple(x1, x2, color);
  const auto open = open_.find(key);
  if (open != open_.end() && blocks_[open->second].LastRow + 1 == row) {
    blocks_[open->second].LastRow = row;
    return;
  }
  open_[key] = blocks_.size();
  blocks_.push_back({x1, x2, row, row, color});
}

void TPgfRecordingPlane::CanvasLine(int, int, int, int, TColor) {
  if (record_ == nullptr) return;
  const TWindow window{record_->XMin, record_->XMax, record_->YMin, record_->YMax};
  if (axes_.empty() || !(axes_.back() == window)) axes_.push_back(window);
}

bool TPgfRecordingPlane::AxesDrawnIn(double xMin, double xMax, double yMin, double yMax) const {
  const TWindow window{xMin, xMax, yMin, yMax};
  for (const TWindow& drawn : axes_) {
    if (drawn == window) return true;
  }
  return false;
}

namespace {

// More ticks than this (a range beyond 10^31, whose spacing stops at 10^30)
// would write a wall of labels; pgfplots then chooses its own.
constexpr std::int32_t kMaxTicks = 100;

// The ticks of the plane's axis over from .. to: at k * spacing, labelled k,
// as the axes compute and label them; none where the axes fault.
void ClassicTicks(TPgfAxis& axis, double from, double to) {
  axis.Ticks.emplace();
  try {
    const TAxisTicks ticks = AxisTicks(from, to);
    if (ticks.Last - ticks.First >= kMaxTicks) {
      axis.Ticks.reset();
      return;
    }
    for (std::int32_t k = ticks.First; k <= ticks.Last; ++k) {
      axis.Ticks->push_back(StoreReal(static_cast<Extended>(k) * ticks.Spacing));
      axis.TickLabels.push_back(std::to_string(k));
    }
    axis.LabelExponent = ticks.Exponent;
  } catch (const FloatingPointFault&) {
    axis.Ticks->clear();
    axis.TickLabels.clear();
  }
}

// A world coordinate of a Draw's window carried to the picture's through
// the plane: the same fraction of the one window as of the other.
double CarriedOver(double value, double fromMin, double fromMax, double toMin, double toMax) {
  if (fromMin == toMin && fromMax == toMax) return value;
  const Extended fraction = (Extended{value} - fromMin) / (Extended{fromMax} - fromMin);
  return static_cast<double>(toMin + fraction * (Extended{toMax} - toMin));
}

}  // namespace

TPgfPicture ClassicPgfPicture(const TPgfRecordingPlane& plane, double xMin, double xMax,
                              double yMin, double yMax, const TPgfPageSize& size) {
  TPgfPicture picture;
  picture.X.Min = xMin;
  picture.X.Max = xMax;
  picture.Y.Min = yMin;
  picture.Y.Max = yMax;
  const int width = plane.PlaneWidth(), height = plane.PlaneHeight();
  picture.Unit = size.Unit;
  picture.Width = size.Width;
  picture.Height = size.Width * height / width;
  // One plane pixel in TeX points: the width of the raster's curves.
  const double widthPt = size.Unit == TPgfUnit::Cm ? size.Width * 72.27 / 2.54 : size.Width;
  const double pixel = widthPt / width;

  for (const TPgfDrawnCurve& drawn : plane.Curves()) {
    TPgfCurve curve;
    curve.Color = drawn.Color;
    curve.LineWidth = pixel;
    for (const std::vector<TPgfPoint>& branch : drawn.Branches) {
      std::vector<TPgfPoint> carried;
      carried.reserve(branch.size());
      for (const TPgfPoint& p : branch) {
        carried.push_back({CarriedOver(p.X, drawn.XMin, drawn.XMax, xMin, xMax),
                           CarriedOver(p.Y, drawn.YMin, drawn.YMax, yMin, yMax)});
      }
      curve.Branches.push_back(std::move(carried));
    }
    picture.Curves.push_back(std::move(curve));
  }

  // A pixel's box in the picture's window: the plane maps xMin .. xMax onto
  // columns 0 .. width and rounds, so column c holds c - 1/2 .. c + 1/2.
  const auto worldX = [&](double column) {
    return static_cast<double>(xMin + Extended{column} / width * (Extended{xMax} - xMin));
  };
  const auto worldY = [&](double row) {
    return static_cast<double>(yMax - Extended{row} / height * (Extended{yMax} - yMin));
  };
  for (const TPgfRecordingPlane::TPixelBlock& block : plane.PixelBlocks()) {
    TPgfArea area;
    area.Color = block.Color;
    area.Opacity = 1;
    const double left = worldX(block.X1 - 0.5), right = worldX(block.X2 - 0.5);
    const double top = worldY(block.Row - 0.5), bottom = worldY(block.LastRow + 0.5);
    area.Upper = {{left, top}, {right, top}};
    area.Lower = {{left, bottom}, {right, bottom}};
    picture.Areas.push_back(std::move(area));
  }

  if (plane.AxesDrawnIn(xMin, xMax, yMin, yMax)) {
    picture.AxisLines = TPgfAxisLines::Origin;
    picture.AxisColor = RGBColor(255, 0, 0);
    // The plane's tick marks reach three pixels to either side.
    picture.TickLength = 6 * pixel * plane.PixelRatio();
    ClassicTicks(picture.X, xMin, xMax);
    ClassicTicks(picture.Y, yMin, yMax);
  } else {
    picture.AxisLines = TPgfAxisLines::None;
  }
  return picture;
}

TPgfPicture ClassicPgfPicture(const TPgfRecordingPlane& plane, const TPlotRecord& record,
                              const TPgfPageSize& size) {
  return ClassicPgfPicture(plane, record.XMin, record.XMax, record.YMin, record.YMax, size);
}
