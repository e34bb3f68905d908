#include "NumberText.h"

#include <charconv>

std::string ShortestText(double value) {
  // to_chars without a precision is the shortest round-trip form, and it
  // never looks at the locale (printf and QString::number may write a
  // decimal comma).
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
