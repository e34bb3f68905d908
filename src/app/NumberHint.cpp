#include "NumberHint.h"

#include <cmath>
#include <cstdint>

#include "Fault.h"
#include "NumberText.h"
#include "Numeric.h"

namespace {

// Where the reading stopped, for a text it did not take whole.
std::string WhereReadingStops(std::string_view text, int errorPos) {
  const std::size_t at = static_cast<std::size_t>(errorPos - 1);
  if (at >= text.size()) {
    return text.find_first_not_of(' ') == std::string_view::npos ? "The box holds no number."
                                                                 : "The number is incomplete.";
  }
  const unsigned char c = static_cast<unsigned char>(text[at]);
  std::string sentence = "Not a number as Draw reads it: ";
  if (c == ',') return sentence + "the decimal point is \u201c.\u201d, not \u201c,\u201d.";
  if (c == ' ') return sentence + "a blank follows the number.";
  if (c > ' ' && c < 0x7F) {
    return sentence + "\u201c" + static_cast<char>(c) + "\u201d at character " +
           std::to_string(errorPos) + " does not belong to a number.";
  }
  return sentence + "character " + std::to_string(errorPos) + " does not belong to a number.";
}

std::string FaultSentence(TFaultKind fault) {
  return std::string("Draw will stop with the fault \u201c") + FaultText(fault) + "\u201d.";
}

}  // namespace

std::string NumberHint(std::string_view text, TNumberBox box) {
  int errorPos = 0;
  const Extended value = ParseReal(text, errorPos);
  const std::string where = errorPos == 0 ? std::string() : WhereReadingStops(text, errorPos) + " ";
  // Storing the value as a double: what ReadSettings does first.
  const double stored = static_cast<double>(value);
  if (!std::isfinite(stored)) {
    return where +
           "The value is beyond the range of a double: " + FaultSentence(TFaultKind::Overflow);
  }
  if (box == TNumberBox::Segments) {
    const double whole = std::trunc(stored);
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) {
      return where + "The number of segments must lie within -2147483648 .. 2147483647: " +
             FaultSentence(TFaultKind::InvalidOperation);
    }
    if (errorPos == 0) return {};
    return where + "Draw will use " + IntToText(static_cast<std::int32_t>(whole)) + " segments.";
  }
  if (errorPos == 0) return {};
  return where + "Draw will use " + ShortestText(stored) + ".";
}
