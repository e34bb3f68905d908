#include "PgfplotsText.h"

#include <QCoreApplication>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "NumberText.h"

namespace {

constexpr const char* kMsgRange = QT_TRANSLATE_NOOP(
    "PgfplotsText", "The picture's %1 range must be two different finite numbers.");
constexpr const char* kMsgLogRange =
    QT_TRANSLATE_NOOP("PgfplotsText", "A logarithmic %1 axis needs a range of positive numbers.");
constexpr const char* kMsgSize =
    QT_TRANSLATE_NOOP("PgfplotsText", "The picture's width and height must be positive.");

using Real = long double;

// A coordinate in the axes' mapped space: the value, or its base-10
// logarithm on a log axis; pgfplots joins points by straight lines there.
Real Mapped(double value, TPgfScale scale) {
  return scale == TPgfScale::Log ? std::log10(static_cast<Real>(value)) : value;
}

double Unmapped(Real value, TPgfScale scale) {
  return static_cast<double>(scale == TPgfScale::Log ? std::pow(Real{10}, value) : value);
}

bool Mappable(double value, TPgfScale scale) {
  return std::isfinite(value) && (scale == TPgfScale::Linear || value > 0);
}

struct TMapped {
  Real X, Y;
};

bool Inside(const TMapped& m, TPgfPoint low, TPgfPoint high) {
  return m.X >= low.X && m.X <= high.X && m.Y >= low.Y && m.Y <= high.Y;
}

// The sides of the rectangle that a point lies beyond, as bits.
int Outside(const TMapped& m, TPgfPoint low, TPgfPoint high) {
  return (m.X < low.X ? 1 : 0) | (m.X > high.X ? 2 : 0) | (m.Y < low.Y ? 4 : 0) |
         (m.Y > high.Y ? 8 : 0);
}

// Cohen and Sutherland's clipping of the segment a -> b to the rectangle:
// false when no part of it lies inside, otherwise a and b moved onto the
// edges where they lay beyond them. The sides are told apart exactly, so a
// segment between two points beyond the same side is never taken in
// however the rounding of a huge coordinate would place it; a point moved
// lies exactly on its edge, its other coordinate interpolated.
bool ClipSegment(TMapped& a, TMapped& b, TPgfPoint low, TPgfPoint high) {
  int outA = Outside(a, low, high), outB = Outside(b, low, high);
  // Each pass moves one end onto one more edge: four passes at most.
  for (int pass = 0; pass < 8; ++pass) {
    if ((outA | outB) == 0) return true;
    if ((outA & outB) != 0) return false;
    const bool moveA = outA != 0;
    const int out = moveA ? outA : outB;
    TMapped moved;
    if (out & 8) {
      moved = {a.X + (b.X - a.X) * ((Real{high.Y} - a.Y) / (b.Y - a.Y)), high.Y};
    } else if (out & 4) {
      moved = {a.X + (b.X - a.X) * ((Real{low.Y} - a.Y) / (b.Y - a.Y)), low.Y};
    } else if (out & 2) {
      moved = {high.X, a.Y + (b.Y - a.Y) * ((Real{high.X} - a.X) / (b.X - a.X))};
    } else {
      moved = {low.X, a.Y + (b.Y - a.Y) * ((Real{low.X} - a.X) / (b.X - a.X))};
    }
    (moveA ? a : b) = moved;
    (moveA ? outA : outB) = Outside(moved, low, high);
  }
  return (outA | outB) == 0;
}

TPgfPoint Unmapped(const TMapped& m, TPgfScale x, TPgfScale y) {
  return {Unmapped(m.X, x), Unmapped(m.Y, y)};
}

// The rectangle beyond the view within which coordinates are written: an
// eighth of the view's span on each side, so that a cut end and its line's
// cap lie outside what shows, while every coordinate TeX maps stays within
// a few widths of the axis.
void MarginOf(const TPgfAxis& axis, double& low, double& high) {
  const Real a = Mapped(axis.Min, axis.Scale), b = Mapped(axis.Max, axis.Scale);
  const Real lo = std::min(a, b), hi = std::max(a, b);
  const Real margin = (hi - lo) / 8;
  low = static_cast<double>(std::max<Real>(lo - margin, -DBL_MAX));
  high = static_cast<double>(std::min<Real>(hi + margin, DBL_MAX));
}

// Sutherland and Hodgman's clipping of a closed polygon to one side of an
// edge: inside(m) tells the side, cross(a, b) where a -> b crosses it.
template <typename In, typename Cross>
std::vector<TMapped> ClipPolygonSide(const std::vector<TMapped>& polygon, In inside, Cross cross) {
  std::vector<TMapped> out;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const TMapped& current = polygon[i];
    const TMapped& previous = polygon[(i + polygon.size() - 1) % polygon.size()];
    const bool in = inside(current), wasIn = inside(previous);
    if (in != wasIn) out.push_back(cross(previous, current));
    if (in) out.push_back(current);
  }
  return out;
}

std::vector<TMapped> ClipPolygon(std::vector<TMapped> polygon, TPgfPoint low, TPgfPoint high) {
  const auto atX = [](Real x) {
    return [x](const TMapped& a, const TMapped& b) {
      return TMapped{x, a.Y + (x - a.X) / (b.X - a.X) * (b.Y - a.Y)};
    };
  };
  const auto atY = [](Real y) {
    return [y](const TMapped& a, const TMapped& b) {
      return TMapped{a.X + (y - a.Y) / (b.Y - a.Y) * (b.X - a.X), y};
    };
  };
  polygon = ClipPolygonSide(
      polygon, [&](const TMapped& m) { return m.X >= low.X; }, atX(low.X));
  polygon = ClipPolygonSide(
      polygon, [&](const TMapped& m) { return m.X <= high.X; }, atX(high.X));
  polygon = ClipPolygonSide(
      polygon, [&](const TMapped& m) { return m.Y >= low.Y; }, atY(low.Y));
  polygon = ClipPolygonSide(
      polygon, [&](const TMapped& m) { return m.Y <= high.Y; }, atY(high.Y));
  return polygon;
}

// ---- the text

std::string Number(double value) { return ShortestText(value == 0 ? 0.0 : value); }

// Plain text as TeX sets it: every character that TeX would read as a
// command, a group, math or a comment is written as itself.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\textbackslash{}";
        break;
      case '{':
      case '}':
      case '$':
      case '&':
      case '#':
      case '%':
      case '_':
        out += '\\';
        out += c;
        break;
      case '^':
        out += "\\textasciicircum{}";
        break;
      case '~':
        out += "\\textasciitilde{}";
        break;
      case '<':
        out += "\\textless{}";
        break;
      case '>':
        out += "\\textgreater{}";
        break;
      case '|':
        out += "\\textbar{}";
        break;
      case '\n':
      case '\r':
      case '\t':
        out += ' ';
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Whether a label is a plain decimal number, which is set in math so that
// its minus is a minus sign and not a hyphen.
bool IsDecimal(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      digits = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

std::string Label(std::string_view text) {
  return IsDecimal(text) ? "$" + std::string(text) + "$" : Escaped(text);
}

// The colours of a picture, each defined once, named in order of first use.
class TColorNames {
 public:
  std::string Name(TColor color) {
    const auto found = std::find(colors_.begin(), colors_.end(), color);
    const std::size_t index = static_cast<std::size_t>(found - colors_.begin());
    if (found == colors_.end()) colors_.push_back(color);
    return "graphtwod" + std::to_string(index + 1);
  }
  std::string Definitions() const {
    std::string out;
    for (std::size_t i = 0; i < colors_.size(); ++i) {
      out += "\\definecolor{graphtwod" + std::to_string(i + 1) + "}{RGB}{" +
             std::to_string(RedOf(colors_[i])) + "," + std::to_string(GreenOf(colors_[i])) + "," +
             std::to_string(BlueOf(colors_[i])) + "}\n";
    }
    return out;
  }

 private:
  std::vector<TColor> colors_;
};

// Coordinates written a few to a line, so that a file of many points stays
// readable and no line grows without end.
std::string Coordinates(const std::vector<TPgfPoint>& points) {
  std::string out;
  std::size_t column = 0;
  for (const TPgfPoint& p : points) {
    const std::string item = "(" + Number(p.X) + "," + Number(p.Y) + ")";
    if (column > 0 && column + 1 + item.size() > 96) {
      out += '\n';
      column = 0;
    } else if (column > 0) {
      out += ' ';
      ++column;
    }
    out += item;
    column += item.size();
  }
  return out;
}

const char* StyleKey(TPgfLineStyle style) {
  switch (style) {
    case TPgfLineStyle::Dashed:
      return "dashed";
    case TPgfLineStyle::Dotted:
      return "dotted";
    case TPgfLineStyle::Solid:
      break;
  }
  return "solid";
}

const char* LegendKey(TPgfLegendPlace place) {
  switch (place) {
    case TPgfLegendPlace::NorthWest:
      return "north west";
    case TPgfLegendPlace::SouthEast:
      return "south east";
    case TPgfLegendPlace::SouthWest:
      return "south west";
    case TPgfLegendPlace::OuterEast:
      return "outer north east";
    case TPgfLegendPlace::NorthEast:
      break;
  }
  return "north east";
}

std::string Length(double value, TPgfUnit unit) {
  return Number(value) + (unit == TPgfUnit::Cm ? "cm" : "pt");
}

// Where the other axis' line crosses this axis with lines through the
// origin: at 0, or at 1 on a log axis (the origin of its logarithm).
double OriginOf(const TPgfAxis& axis) { return axis.Scale == TPgfScale::Log ? 1 : 0; }

bool Holds(const TPgfAxis& axis, double value) {
  return value >= std::min(axis.Min, axis.Max) && value <= std::max(axis.Min, axis.Max);
}

void AxisOptions(std::string& out, char letter, const TPgfAxis& axis) {
  const std::string l(1, letter);
  out += "  " + l + "min=" + Number(std::min(axis.Min, axis.Max)) + ", " + l +
         "max=" + Number(std::max(axis.Min, axis.Max)) + ",\n";
  if (axis.Min > axis.Max) out += "  " + l + " dir=reverse,\n";
  if (axis.Scale == TPgfScale::Log) out += "  " + l + "mode=log, log basis " + l + "=10,\n";
  if (axis.Ticks) {
    out += "  " + l + "tick=";
    if (axis.Ticks->empty()) {
      out += "\\empty";
    } else {
      out += "{";
      for (std::size_t i = 0; i < axis.Ticks->size(); ++i) {
        out += (i > 0 ? "," : "") + Number((*axis.Ticks)[i]);
      }
      out += "}";
    }
    out += ",\n";
    if (!axis.TickLabels.empty()) {
      out += "  " + l + "ticklabels={";
      for (std::size_t i = 0; i < axis.TickLabels.size(); ++i) {
        out += (i > 0 ? "," : "") + ("{" + Label(axis.TickLabels[i]) + "}");
      }
      out += "},\n";
    }
  }
  if (!axis.Name.empty()) out += "  " + l + "label={" + Escaped(axis.Name) + "},\n";
}

std::string Note(int exponent) { return "$\\cdot 10^{" + std::to_string(exponent) + "}$"; }

}  // namespace

std::vector<std::vector<TPgfPoint>> ClipBranch(const std::vector<TPgfPoint>& branch, TPgfPoint low,
                                               TPgfPoint high, TPgfScale x, TPgfScale y) {
  std::vector<std::vector<TPgfPoint>> parts;
  std::vector<TPgfPoint> part;
  const auto flush = [&parts, &part] {
    if (part.size() >= 2) parts.push_back(part);
    part.clear();
  };
  bool havePrevious = false, previousInside = false;
  TMapped previous{0, 0};
  for (const TPgfPoint& point : branch) {
    if (!Mappable(point.X, x) || !Mappable(point.Y, y)) {
      flush();
      havePrevious = false;
      continue;
    }
    const TMapped mapped{Mapped(point.X, x), Mapped(point.Y, y)};
    const bool inside = Inside(mapped, low, high);
    if (!havePrevious || (previousInside && inside)) {
      if (inside) part.push_back(point);
    } else {
      TMapped a = previous, b = mapped;
      if (ClipSegment(a, b, low, high)) {
        if (!previousInside) part.push_back(Unmapped(a, x, y));
        if (inside) {
          part.push_back(point);
        } else {
          part.push_back(Unmapped(b, x, y));
          flush();
        }
      } else {
        flush();
      }
    }
    havePrevious = true;
    previousInside = inside;
    previous = mapped;
  }
  flush();
  return parts;
}

std::string PgfplotsRefusal(const TPgfPicture& picture) {
  const auto tr = [](const char* text) {
    return QCoreApplication::translate("PgfplotsText", text);
  };
  for (const auto& [letter, axis] : {std::pair{"x", &picture.X}, std::pair{"y", &picture.Y}}) {
    if (!std::isfinite(axis->Min) || !std::isfinite(axis->Max) || axis->Min == axis->Max) {
      return tr(kMsgRange).arg(QLatin1String(letter)).toStdString();
    }
    if (axis->Scale == TPgfScale::Log && !(axis->Min > 0 && axis->Max > 0)) {
      return tr(kMsgLogRange).arg(QLatin1String(letter)).toStdString();
    }
  }
  if (!(picture.Width > 0 && picture.Height > 0 && std::isfinite(picture.Width) &&
        std::isfinite(picture.Height))) {
    return tr(kMsgSize).toStdString();
  }
  return {};
}

QByteArray PgfplotsText(const TPgfPicture& picture) {
  if (!PgfplotsRefusal(picture).empty()) return {};
  const TPgfAxis& xAxis = picture.X;
  const TPgfAxis& yAxis = picture.Y;
  TPgfPoint low, high;
  MarginOf(xAxis, low.X, high.X);
  MarginOf(yAxis, low.Y, high.Y);

  TColorNames colors;
  std::string axes;  // the axis' options
  std::string body;  // what the axis holds
  const std::string axisColor = picture.AxisColor ? colors.Name(*picture.AxisColor) : "";

  axes += "  scale only axis,\n";
  axes += "  width=" + Length(picture.Width, picture.Unit) +
          ", height=" + Length(picture.Height, picture.Unit) + ",\n";
  AxisOptions(axes, 'x', xAxis);
  AxisOptions(axes, 'y', yAxis);
  // An axis line through the origin is drawn only where the origin lies in
  // the other range: pgfplots would move it to the border instead.
  const bool xLine = Holds(yAxis, OriginOf(yAxis));
  const bool yLine = Holds(xAxis, OriginOf(xAxis));
  switch (picture.AxisLines) {
    case TPgfAxisLines::Origin:
      axes += "  axis lines=middle,\n";
      if (!xLine) axes += "  axis x line=none,\n";
      if (!yLine) axes += "  axis y line=none,\n";
      axes += "  hide obscured x ticks=false, hide obscured y ticks=false,\n";
      axes += "  tick align=center,\n";
      if (!xAxis.Name.empty()) {
        axes += "  every axis x label/.style={at={(ticklabel* cs:1)}, anchor=west},\n";
      }
      if (!yAxis.Name.empty()) {
        axes += "  every axis y label/.style={at={(ticklabel* cs:1)}, anchor=south},\n";
      }
      break;
    case TPgfAxisLines::Border:
      axes += "  axis lines=box,\n";
      break;
    case TPgfAxisLines::None:
      axes += "  hide axis,\n";
      break;
  }
  axes += "  axis line style={-" + (axisColor.empty() ? "" : ", " + axisColor) + "},\n";
  if (!axisColor.empty()) {
    axes += "  tick style={" + axisColor + "}, ticklabel style={text=" + axisColor + "},\n";
  }
  if (picture.TickLength) axes += "  major tick length=" + Number(*picture.TickLength) + "pt,\n";
  if (picture.Grid) axes += "  grid=major,\n";
  if (picture.Legend) {
    axes += "  legend pos=" + std::string(LegendKey(picture.LegendPlace)) +
            ", legend cell align=left,\n";
  }
  // pgfplots reads every coordinate with its floating-point unit; a jump
  // for a value that is not a number anyway, although none is written.
  axes += "  unbounded coords=jump,\n";

  for (const TPgfArea& area : picture.Areas) {
    std::vector<TMapped> polygon;
    const auto add = [&](const TPgfPoint& p) {
      if (Mappable(p.X, xAxis.Scale) && Mappable(p.Y, yAxis.Scale)) {
        polygon.push_back({Mapped(p.X, xAxis.Scale), Mapped(p.Y, yAxis.Scale)});
      }
    };
    for (const TPgfPoint& p : area.Upper) add(p);
    if (!area.Lower.empty()) {
      for (auto p = area.Lower.rbegin(); p != area.Lower.rend(); ++p) add(*p);
    } else if (!area.Upper.empty()) {
      const double base = yAxis.Scale == TPgfScale::Log ? std::min(yAxis.Min, yAxis.Max) : 0.0;
      add({area.Upper.back().X, base});
      add({area.Upper.front().X, base});
    }
    polygon = ClipPolygon(std::move(polygon), low, high);
    if (polygon.size() < 3) continue;
    std::vector<TPgfPoint> points;
    for (const TMapped& m : polygon) points.push_back(Unmapped(m, xAxis.Scale, yAxis.Scale));
    body += "\\addplot[fill=" + colors.Name(area.Color) +
            ", fill opacity=" + Number(std::clamp(area.Opacity, 0.0, 1.0)) +
            ", draw=none, forget plot] coordinates {\n" + Coordinates(points) + "\n} -- cycle;\n";
  }

  for (const TPgfCurve& curve : picture.Curves) {
    const std::string style = "color=" + colors.Name(curve.Color) +
                              ", line width=" + Number(curve.LineWidth) + "pt, " +
                              StyleKey(curve.Style) + ", line join=round, mark=none";
    bool entered = !picture.Legend || curve.Name.empty();
    for (const std::vector<TPgfPoint>& branch : curve.Branches) {
      for (const std::vector<TPgfPoint>& part :
           ClipBranch(branch, low, high, xAxis.Scale, yAxis.Scale)) {
        body += "\\addplot[" + style + (entered ? ", forget plot" : "") + "] coordinates {\n" +
                Coordinates(part) + "\n};\n";
        if (!entered) body += "\\addlegendentry{" + Escaped(curve.Name) + "}\n";
        entered = true;
      }
    }
    // A curve with nothing in view is still named in the legend.
    if (!entered) {
      body += "\\addlegendimage{" + style + "}\n\\addlegendentry{" + Escaped(curve.Name) + "}\n";
    }
  }

  for (const TPgfMark& mark : picture.Marks) {
    if (!Mappable(mark.At.X, xAxis.Scale) || !Mappable(mark.At.Y, yAxis.Scale) ||
        !Inside({Mapped(mark.At.X, xAxis.Scale), Mapped(mark.At.Y, yAxis.Scale)}, low, high)) {
      continue;
    }
    const std::string at = "(" + Number(mark.At.X) + "," + Number(mark.At.Y) + ")";
    body += "\\addplot[only marks, mark=*, color=" + colors.Name(mark.Color) + ", forget plot";
    if (mark.Label.empty()) {
      body += "] coordinates {" + at + "};\n";
    } else {
      body +=
          ", nodes near coords, point meta=explicit symbolic,"
          " every node near coord/.append style={anchor=south west}] coordinates {" +
          at + " [{" + Escaped(mark.Label) + "}]};\n";
    }
  }

  // The exponent notes stand at the far end of each axis line, or inside
  // the frame's far corner.
  const auto note = [&](const TPgfAxis& axis, bool isX) {
    if (!axis.LabelExponent || picture.AxisLines == TPgfAxisLines::None) return;
    const std::string text = axisColor.empty() ? "" : ", text=" + axisColor;
    if (picture.AxisLines == TPgfAxisLines::Origin) {
      if (!(isX ? xLine : yLine)) return;
      const std::string at =
          isX ? "(axis cs:" + Number(xAxis.Max) + "," + Number(OriginOf(yAxis)) + ")"
              : "(axis cs:" + Number(OriginOf(xAxis)) + "," + Number(yAxis.Max) + ")";
      body += "\\node[anchor=" + std::string(isX ? "north east" : "north west") + text + "] at " +
              at + " {" + Note(*axis.LabelExponent) + "};\n";
    } else {
      body += "\\node[anchor=" + std::string(isX ? "south east" : "north west") + text +
              "] at (rel axis cs:" + (isX ? "1,0" : "0,1") + ") {" + Note(*axis.LabelExponent) +
              "};\n";
    }
  };
  note(xAxis, true);
  note(yAxis, false);

  std::string out =
      "% A pgfplots picture made by graph2d from the points it computed. \\input it in\n"
      "% a document whose preamble has \\usepackage{pgfplots} and\n"
      "% \\pgfplotsset{compat=1.18}.\n"
      "\\begin{tikzpicture}\n";
  out += colors.Definitions();
  out += "\\begin{axis}[\n" + axes + "]\n" + body + "\\end{axis}\n\\end{tikzpicture}\n";
  return QByteArray::fromStdString(out);
}
