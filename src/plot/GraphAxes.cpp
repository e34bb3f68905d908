#include "GraphAxes.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>

#include "Numeric.h"

TAxisMapping::TAxisMapping(double from, double to, int pixels, bool downwards, TAxisScale scale)
    : from_(from), to_(to), pixels_(pixels), log_(scale == TAxisScale::Logarithmic) {
  // As the plane's window (of the logarithms, on a logarithmic axis): the
  // scale in the extended type, stored, and the offset from the stored
  // scale.
  const double low = Mapped(from), high = Mapped(to);
  const double factor =
      static_cast<double>(static_cast<Extended>(pixels) / (static_cast<Extended>(high) - low));
  if (downwards) {
    scale_ = -factor;
    offset_ = static_cast<double>(static_cast<Extended>(high) * factor);
  } else {
    scale_ = factor;
    offset_ = static_cast<double>(-static_cast<Extended>(low) * factor);
  }
}

namespace {

// The middle of a range, without overflowing at the ends of the doubles.
double Middle(double from, double to) { return from / 2 + to / 2; }

// Whether a range can be mapped onto pixels and read back: a pixel of the
// largest picture still tells values apart, and its width is a double.
bool RangeDrawable(double from, double to) {
  if (!std::isfinite(from) || !std::isfinite(to) || !(from < to)) return false;
  const double width = to - from;
  const double size = std::max(std::fabs(from), std::fabs(to));
  return std::isfinite(width) && width >= 1e-290 && width >= size * 1e-9 && width <= 1e300;
}

// The same on a logarithmic axis: positive normal doubles (their
// logarithms and the powers of ten between them are then doubles too), a
// pixel telling values apart.
bool LogRangeDrawable(double from, double to) {
  return std::isfinite(to) && from >= DBL_MIN && from < to && to - from >= to * 1e-9;
}

bool RangeDrawable(double from, double to, TAxisScale scale) {
  return scale == TAxisScale::Logarithmic ? LogRangeDrawable(from, to) : RangeDrawable(from, to);
}

}  // namespace

bool ViewDrawable(const TGraphView& view, TAxisScale x, TAxisScale y) {
  return RangeDrawable(view.XMin, view.XMax, x) && RangeDrawable(view.YMin, view.YMax, y);
}

TGraphView FitView(const TGraphView& view, int width, int height, bool equalScale, TAxisScale x,
                   TAxisScale y) {
  if (!equalScale || width <= 0 || height <= 0 || x != y || !ViewDrawable(view, x, y)) return view;
  // Two logarithmic axes are fitted in their logarithms.
  const bool log = x == TAxisScale::Logarithmic;
  const auto mapped = [log](double v) { return log ? std::log10(v) : v; };
  const auto unmapped = [log](double m) { return log ? std::pow(10.0, m) : m; };
  const double xMin = mapped(view.XMin), xMax = mapped(view.XMax);
  const double yMin = mapped(view.YMin), yMax = mapped(view.YMax);
  const double unitsX = (xMax - xMin) / width;
  const double unitsY = (yMax - yMin) / height;
  TGraphView fitted = view;
  // The axis with more units per pixel keeps its range; the other is
  // widened about its middle to as many.
  if (unitsX > unitsY) {
    const double half = unitsX * height / 2;
    const double middle = Middle(yMin, yMax);
    fitted.YMin = unmapped(middle - half);
    fitted.YMax = unmapped(middle + half);
  } else if (unitsY > unitsX) {
    const double half = unitsY * width / 2;
    const double middle = Middle(xMin, xMax);
    fitted.XMin = unmapped(middle - half);
    fitted.XMax = unmapped(middle + half);
  }
  return fitted;
}

std::string AxesRefusal(const TGraphView& view, TAxisScale x, TAxisScale y) {
  // A range that reaches 0 or below is named by its axis; one that is no
  // range at all (not a number, reversed) is refused as on a linear axis.
  const auto notPositive = [](double from, double to) { return from <= 0 || to <= 0; };
  if (x == TAxisScale::Logarithmic && notPositive(view.XMin, view.XMax)) {
    return QCoreApplication::translate("TGraphPicture",
                                       "The x axis is logarithmic: its range must lie wholly "
                                       "above 0.")
        .toStdString();
  }
  if (y == TAxisScale::Logarithmic && notPositive(view.YMin, view.YMax)) {
    return QCoreApplication::translate("TGraphPicture",
                                       "The y axis is logarithmic: its range must lie wholly "
                                       "above 0.")
        .toStdString();
  }
  if (!ViewDrawable(view, x, y)) {
    return QCoreApplication::translate("TGraphPicture",
                                       "The view cannot be drawn: each of its ranges must run "
                                       "from a smaller number to a larger one, neither too "
                                       "narrow for its pixels to be told apart nor too wide for "
                                       "the numbers.")
        .toStdString();
  }
  return {};
}

std::string AxesRefusal(const TGraphScene& scene) {
  return AxesRefusal(scene.View, scene.Options.XScale, scene.Options.YScale);
}

std::string ChangeAxes(TGraphScene& scene, const TGraphView& view, TAxisScale x, TAxisScale y) {
  std::string refusal = AxesRefusal(view, x, y);
  if (refusal.empty()) {
    scene.View = view;
    scene.Options.XScale = x;
    scene.Options.YScale = y;
  }
  return refusal;
}

// ---- numbers

namespace {

constexpr const char* kMinus = "\u2212";
constexpr const char* kThinSpace = "\u2009";
constexpr const char* kTimesTen = "\u00d710";
constexpr const char* kPi = "\u03c0";

// The decimal digits of a magnitude.
std::string Digits(std::uint64_t magnitude) { return std::to_string(magnitude); }

std::uint64_t Magnitude(std::int64_t n) {
  return n < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
}

// n × 10^exponent with n's trailing zeros moved into the exponent while the
// exponent is negative: 10 × 10^-1 is 1.
void DropDecimalZeros(std::int64_t& n, int& exponent) {
  while (exponent < 0 && n != 0 && n % 10 == 0) {
    n /= 10;
    ++exponent;
  }
}

// How many digits the plain text of n × 10^exponent has.
int PlainDigits(std::int64_t n, int exponent) {
  DropDecimalZeros(n, exponent);
  const int digits = static_cast<int>(Digits(Magnitude(n)).size());
  if (exponent >= 0) return n == 0 ? 1 : digits + exponent;
  return std::max(digits, -exponent + 1);
}

std::string Superscript(int value) {
  static constexpr std::array<const char*, 10> kDigits = {"\u2070", "\u00b9", "\u00b2", "\u00b3",
                                                          "\u2074", "\u2075", "\u2076", "\u2077",
                                                          "\u2078", "\u2079"};
  std::string text = value < 0 ? "\u207b" : "";
  for (const char digit : std::to_string(std::abs(value))) {
    text += kDigits[static_cast<std::size_t>(digit - '0')];
  }
  return text;
}

}  // namespace

std::string PlainNumber(std::int64_t n, int exponent) {
  DropDecimalZeros(n, exponent);
  if (n == 0) return "0";
  std::string digits = Digits(Magnitude(n));
  if (exponent > 0) digits.append(static_cast<std::size_t>(exponent), '0');
  std::string whole, decimals;
  if (exponent < 0) {
    const auto places = static_cast<std::size_t>(-exponent);
    if (digits.size() <= places) digits.insert(0, places - digits.size() + 1, '0');
    whole = digits.substr(0, digits.size() - places);
    decimals = digits.substr(digits.size() - places);
  } else {
    whole = digits;
  }
  // A long whole part reads by its thousands; a comma or a point between
  // them would read as the decimal point in half of the world, so a thin
  // space. Four digits stay together (1500), as typeset numbers have them.
  std::string grouped;
  if (whole.size() >= 5) {
    for (std::size_t i = 0; i < whole.size(); ++i) {
      if (i > 0 && (whole.size() - i) % 3 == 0) grouped += kThinSpace;
      grouped += whole[i];
    }
  } else {
    grouped = whole;
  }
  std::string text = n < 0 ? kMinus : "";
  text += grouped;
  if (!decimals.empty()) text += "." + decimals;
  return text;
}

std::string ScientificNumber(std::int64_t n, int exponent) {
  if (n == 0) return "0";
  while (n % 10 == 0) {
    n /= 10;
    ++exponent;
  }
  const std::string digits = Digits(Magnitude(n));
  std::string text = n < 0 ? kMinus : "";
  text += digits.substr(0, 1);
  if (digits.size() > 1) text += "." + digits.substr(1);
  text += kTimesTen;
  text += Superscript(exponent + static_cast<int>(digits.size()) - 1);
  return text;
}

std::string PowerOfTen(int exponent) { return "10" + Superscript(exponent); }

std::string PiMultiple(std::int64_t numerator, std::int64_t denominator) {
  if (numerator == 0) return "0";
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  const std::int64_t common = std::gcd(numerator, denominator);
  numerator /= common;
  denominator /= common;
  std::string text = numerator < 0 ? kMinus : "";
  const std::uint64_t magnitude = Magnitude(numerator);
  if (magnitude != 1) text += Digits(magnitude);
  text += kPi;
  if (denominator != 1) text += "/" + std::to_string(denominator);
  return text;
}

// ---- ticks

namespace {

// A step: Numerator / Denominator × 10^Exponent, times π for a π step.
struct TTickStep {
  std::int64_t Numerator;
  std::int64_t Denominator;
  int Exponent;
  bool Pi;
  // Minor intervals in a major one.
  int MinorParts;
};

// The value of n × 10^exponent / denominator (× π), as near as the doubles
// give it: an exact power of ten divides, so that 3 × 10^-1 is the double
// nearest 0.3.
double ValueOf(std::int64_t n, int exponent, std::int64_t denominator, bool pi) {
  double value = static_cast<double>(n);
  if (exponent >= 0) {
    value *= std::pow(10.0, exponent);
  } else {
    value /= std::pow(10.0, -exponent);
  }
  if (denominator != 1) value /= static_cast<double>(denominator);
  if (pi) value *= 3.14159265358979323846;
  return value;
}

// The first and last index k of the multiples k × step within from .. to.
// A quotient that rounding took off a whole number (0.5 / 0.05 comes out
// just below 10) is taken for that number; whether the multiple itself lies
// in the range is decided by its own value.
double FirstIndex(double from, double step) { return std::ceil(from / step - 1e-9); }
double LastIndex(double to, double step) { return std::floor(to / step + 1e-9); }

double StepValue(const TTickStep& step) {
  return ValueOf(step.Numerator, step.Exponent, step.Denominator, step.Pi);
}

// The major ticks of a step over the axis, or false when there would be
// more than `most` of them.
bool Ticks(const TTickStep& step, const TAxisMapping& axis, std::size_t most,
           std::vector<TGraphTick>& ticks) {
  ticks.clear();
  const double value = StepValue(step);
  const double first = FirstIndex(axis.From(), value);
  const double last = LastIndex(axis.To(), value);
  if (!(last - first < static_cast<double>(most))) return false;
  // A range far from 0 in small steps is no drawable view.
  if (std::fabs(first) > 1e15 || std::fabs(last) > 1e15) return false;
  bool plain = true;
  std::vector<std::int64_t> numbers;
  for (auto k = static_cast<std::int64_t>(first); k <= static_cast<std::int64_t>(last); ++k) {
    numbers.push_back(k * step.Numerator);
    if (!step.Pi && PlainDigits(numbers.back(), step.Exponent) > 6) plain = false;
  }
  for (const std::int64_t n : numbers) {
    TGraphTick tick;
    tick.Value = ValueOf(n, step.Exponent, step.Denominator, step.Pi);
    if (step.Pi) {
      tick.Label = PiMultiple(n * static_cast<std::int64_t>(std::pow(10.0, step.Exponent)),
                              step.Denominator);
    } else {
      tick.Label = plain ? PlainNumber(n, step.Exponent) : ScientificNumber(n, step.Exponent);
    }
    // A tick on the edge of the range by rounding stays; one beyond it not.
    if (tick.Value >= axis.From() && tick.Value <= axis.To()) ticks.push_back(std::move(tick));
  }
  return true;
}

// Whether the ticks stand far enough apart for their numbers.
bool Fits(const std::vector<TGraphTick>& ticks, double spacing, double minSpacing,
          const TLabelExtent& extent, double gap) {
  if (spacing < minSpacing) return false;
  double widest = 0;
  for (const TGraphTick& tick : ticks) widest = std::max(widest, extent(tick.Label));
  return widest + gap <= spacing;
}

std::vector<double> MinorTicks(const TTickStep& step, const TAxisMapping& axis) {
  std::vector<double> minor;
  const double major = StepValue(step);
  const double part = major / step.MinorParts;
  const double first = FirstIndex(axis.From(), part);
  const double last = LastIndex(axis.To(), part);
  for (double j = first; j <= last; ++j) {
    const auto index = static_cast<std::int64_t>(j);
    if (index % step.MinorParts == 0) continue;
    // Formed from the major step, as the major ticks are, so that they
    // share their rounding.
    const double value =
        ValueOf(index * step.Numerator, step.Exponent, step.Denominator * step.MinorParts, step.Pi);
    if (value >= axis.From() && value <= axis.To()) minor.push_back(value);
  }
  return minor;
}

// The decimal steps from about a tenth of the spacing asked for upwards, at
// that many pixels a unit.
std::vector<TTickStep> DecimalSteps(double pixelsPerUnit, double minSpacing) {
  std::vector<TTickStep> steps;
  const double least = minSpacing / pixelsPerUnit;
  const int start = static_cast<int>(std::floor(std::log10(least))) - 1;
  for (int exponent = start; exponent <= start + 8; ++exponent) {
    steps.push_back({1, 1, exponent, false, 5});
    steps.push_back({2, 1, exponent, false, 4});
    steps.push_back({5, 1, exponent, false, 5});
  }
  return steps;
}

std::vector<TTickStep> PiSteps() {
  std::vector<TTickStep> steps = {{1, 4, 0, true, 2}, {1, 2, 0, true, 2}, {1, 1, 0, true, 4}};
  for (int exponent = 0; exponent <= 6; ++exponent) {
    if (exponent > 0) steps.push_back({1, 1, exponent, true, 5});
    steps.push_back({2, 1, exponent, true, 4});
    steps.push_back({5, 1, exponent, true, 5});
  }
  return steps;
}

// ---- ticks of a logarithmic axis

// The double nearest m × 10^k, for any k of the doubles' range: read from
// its text, which rounds once and correctly (and knows no locale), so that
// 10^-300 is the double 1e-300 is.
double DecimalValue(std::int64_t m, int k) {
  const std::string text = std::to_string(m) + "e" + std::to_string(k);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The largest whole number at most a / b, for b > 0.
int FloorDivide(int a, int b) { return a / b - (a % b != 0 && a < 0 ? 1 : 0); }

// The decades between two labelled powers of ten that are tried, fewest
// first: enough for the 616 decades of the doubles on a few pixels.
constexpr std::array<int, 10> kDecadeSteps = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};

// Where the values of a logarithmic axis stand closest: pixels per unit at
// its upper end. On a linear axis, its pixels per unit.
double LeastPixelsPerUnit(const TAxisMapping& axis) {
  if (!axis.Logarithmic()) return axis.PixelsPerUnit();
  return axis.PixelsPerUnit() / (axis.To() * 2.302585092994045684);
}

// Ticks at powers of ten on a logarithmic axis, or false when fewer than
// two of them lie in its range.
bool PowerTicks(const TAxisMapping& axis, double minSpacing, const TLabelExtent& extent, double gap,
                TGraphTicks& result) {
  const double low = axis.Mapped(axis.From()), high = axis.Mapped(axis.To());
  if (!std::isfinite(low) || !std::isfinite(high)) {
    result = {};
    return true;
  }
  // Whether a power lies in the range is decided by its own value.
  int first = static_cast<int>(std::ceil(low)) - 1;
  int last = static_cast<int>(std::floor(high)) + 1;
  while (DecimalValue(1, first) < axis.From()) ++first;
  while (DecimalValue(1, last) > axis.To()) --last;
  if (last - first < 1) return false;
  for (const int decades : kDecadeSteps) {
    std::vector<TGraphTick> ticks;
    const int from = FloorDivide(first + decades - 1, decades);
    const int to = FloorDivide(last, decades);
    // Plain decimals where every number of the axis is short.
    const bool plain = from * decades >= -2 && to * decades <= 3;
    for (int k = from; k <= to; ++k) {
      const int exponent = k * decades;
      ticks.push_back(
          {DecimalValue(1, exponent), plain ? PlainNumber(1, exponent) : PowerOfTen(exponent)});
    }
    if (!Fits(ticks, decades * axis.PixelsPerUnit(), minSpacing, extent, gap)) continue;
    result.Major = std::move(ticks);
    result.Step = decades;
    result.Minor.clear();
    const auto inRange = [&axis](double v) { return v >= axis.From() && v <= axis.To(); };
    if (decades == 1) {
      // 2 … 9 times each power of ten, in the decades below, between and
      // above the labelled ones.
      for (int k = first - 1; k <= last; ++k) {
        for (int m = 2; m <= 9; ++m) {
          const double value = DecimalValue(m, k);
          if (inRange(value)) result.Minor.push_back(value);
        }
      }
    } else {
      // The decades between, every 10^j of them for a step of more than
      // 10^j (2 and 5 decades: every one; 20, 50, 100: every tenth).
      int every = 1;
      while (every * 10 < decades) every *= 10;
      for (int j = FloorDivide(first + every - 1, every); j * every <= last; ++j) {
        if ((j * every) % decades == 0) continue;
        result.Minor.push_back(DecimalValue(1, j * every));
      }
    }
    return true;
  }
  // Too few pixels for any two numbers: none.
  result = {};
  return true;
}

// The least distance between two neighbouring ticks, in device pixels: on
// a linear axis the step's (the same between all of them), on a
// logarithmic one measured between them, where a step's pixels shrink
// towards the upper end.
double TickSpacing(const TTickStep& step, const TAxisMapping& axis,
                   const std::vector<TGraphTick>& ticks, double pixelsPerUnit) {
  if (!axis.Logarithmic() || ticks.size() < 2) return StepValue(step) * pixelsPerUnit;
  double least = std::numeric_limits<double>::infinity();
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    least = std::min(least,
                     std::fabs(axis.ToDevice(ticks[i].Value) - axis.ToDevice(ticks[i - 1].Value)));
  }
  return least;
}

}  // namespace

TGraphTicks GraphTicks(const TAxisMapping& axis, double minSpacing, bool pi,
                       const TLabelExtent& extent, double gap) {
  TGraphTicks result;
  minSpacing = std::max(minSpacing, 1.0);
  if (axis.Logarithmic()) {
    if (PowerTicks(axis, minSpacing, extent, gap, result)) return result;
    // A range of fewer than two powers of ten is nearly linear: its ticks
    // are a linear axis', spaced for its densest end.
    pi = false;
  }
  const double pixelsPerUnit = LeastPixelsPerUnit(axis);
  // No more ticks than the pixels could hold at the spacing asked for.
  const auto most = static_cast<std::size_t>(axis.Pixels() / minSpacing) + 2;
  std::vector<TGraphTick> ticks;
  const auto accept = [&](const TTickStep& step) {
    if (!Ticks(step, axis, most, ticks)) return false;
    const double spacing = TickSpacing(step, axis, ticks, pixelsPerUnit);
    if (!Fits(ticks, spacing, minSpacing, extent, gap)) return false;
    result.Major = ticks;
    result.Minor = MinorTicks(step, axis);
    result.Step = StepValue(step);
    return true;
  };
  if (pi) {
    for (const TTickStep& step : PiSteps()) {
      if (!accept(step)) continue;
      // Multiples of π only where at least two of them show.
      if (result.Major.size() >= 2) return result;
      result = {};
      break;
    }
  }
  for (const TTickStep& step : DecimalSteps(pixelsPerUnit, minSpacing)) {
    if (accept(step)) return result;
  }
  return result;
}
