#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "Numeric.h"

// to_chars never looks at the locale (printf and QString::number may write a
// decimal comma), which is why every function here is built on it.

std::string ShortestText(double value) {
  // to_chars without a precision is the shortest round-trip form.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string SampleText(double value) {
  char buffer[32];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
  return std::string(buffer, result.ptr);
}

std::string ShortText(double exact, double tolerance) {
  if (!std::isfinite(exact) || !(tolerance >= 0)) return ShortestText(exact);
  if (std::fabs(exact) <= tolerance) return "0";
  // Rounding to a number of significant digits gives the nearest text with
  // that many; a text with fewer that lay nearer would round to it too. The
  // first count whose text reads back within reach is therefore the answer,
  // and 17 digits always read back exactly.
  for (int digits = 1; digits <= 17; ++digits) {
    char buffer[40];
    const auto rounded = std::to_chars(buffer, buffer + sizeof buffer, exact,
                                       std::chars_format::scientific, digits - 1);
    double value = 0;
    std::from_chars(buffer, rounded.ptr, value);
    // The same double in the usual form: no more digits, no forced exponent.
    std::string text = ShortestText(value);
    int errorPos = 0;
    const Extended read = ParseReal(text, errorPos);
    if (errorPos == 0 &&
        std::fabs(read - static_cast<Extended>(exact)) <= static_cast<Extended>(tolerance))
      return text;
  }
  return ShortestText(exact);
}

namespace {

// Drops the minus sign of a text whose digits are all zeros: a value that
// rounds to zero at the resolution shown has no sign worth showing.
void DropNegativeZero(std::string& text) {
  if (text.empty() || text.front() != '-') return;
  const auto exponent = text.find('e');
  const auto digits =
      text.substr(1, exponent == std::string::npos ? std::string::npos : exponent - 1);
  if (digits.find_first_not_of("0.") == std::string::npos) text.erase(0, 1);
}

}  // namespace

std::string TextToResolution(double value, double step) {
  if (!std::isfinite(value) || !std::isfinite(step) || !(step > 0)) return ShortestText(value);
  // The decimal place of the step's leading digit. floor(log10) can be one
  // off right at a power of ten; the check against the power itself decides.
  int place = static_cast<int>(std::floor(std::log10(step)));
  if (std::pow(10.0, place + 1) <= step) ++place;
  if (std::pow(10.0, place) > step) --place;

  char buffer[400];
  std::to_chars_result result{};
  const double magnitude = std::fabs(value);
  if (magnitude < 1e15 && place >= -15) {
    result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                           std::max(0, -place));
  } else {
    // Digits after the first one: from the value's leading place down to the
    // step's, at least none and at most what a double holds.
    const int lead = magnitude > 0 ? static_cast<int>(std::floor(std::log10(magnitude))) : place;
    const int decimals = std::clamp(lead - place, 0, 16);
    result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                           decimals);
  }
  std::string text(buffer, result.ptr);
  DropNegativeZero(text);
  return text;
}
