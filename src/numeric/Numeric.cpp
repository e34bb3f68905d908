#include "Numeric.h"

#include <charconv>
#include <string>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number digits.fraction * 10^exponent, correctly rounded.
// from_chars never consults the locale. The double conversion gives the
// nearest double directly (an extended intermediate could round twice);
// only values outside the double range fall back to the extended type, so
// that a later store raises Overflow for them and underflow gives 0.
Extended DecimalValue(std::string_view digits, std::string_view fraction,
                      std::string_view exponent) {
  if (digits.find_first_not_of('0') == std::string_view::npos &&
      fraction.find_first_not_of('0') == std::string_view::npos) {
    return 0.0L;
  }
  std::string text;
  text.reserve(digits.size() + fraction.size() + exponent.size() + 3);
  text.append(digits.empty() ? std::string_view("0") : digits);
  if (!fraction.empty()) {
    text.push_back('.');
    text.append(fraction);
  }
  if (!exponent.empty()) {
    text.push_back('e');
    text.append(exponent);
  }
  const char* first = text.data();
  const char* last = first + text.size();

  double nearest = 0.0;
  if (std::from_chars(first, last, nearest).ec == std::errc{}) {
    return static_cast<Extended>(nearest);
  }
  Extended wide = 0.0L;
  if (std::from_chars(first, last, wide).ec == std::errc{}) {
    return wide;
  }
  // Beyond even the extended range. Decide by magnitude: the decimal
  // position of the leading significant digit plus the written exponent
  // (saturated; only its sign and rough size matter here).
  long long magnitude = 0;
  const std::size_t lead = digits.find_first_not_of('0');
  if (lead != std::string_view::npos) {
    magnitude = static_cast<long long>(digits.size() - lead);
  } else {
    magnitude = -static_cast<long long>(fraction.find_first_not_of('0'));
  }
  long long power = 0;
  for (char c : exponent) {
    if (c >= '0' && c <= '9' && power < 1'000'000'000) power = power * 10 + (c - '0');
  }
  if (!exponent.empty() && exponent.front() == '-') power = -power;
  return magnitude + power > 0 ? std::numeric_limits<Extended>::infinity() : 0.0L;
}

// The digits read before an error, as a whole number.
Extended DigitsSoFar(std::string_view digits, std::string_view fraction) {
  std::string whole(digits);
  whole.append(fraction);
  return DecimalValue(whole, {}, {});
}

}  // namespace

Extended ParseReal(std::string_view text, int& errorPos) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  std::string_view digits, fraction, exponent;

  auto fail = [&](std::size_t position) {
    errorPos = static_cast<int>(position);
    return DigitsSoFar(digits, fraction);
  };
  auto readDigits = [&](std::size_t from) {
    std::size_t to = from;
    while (to < n && IsDigit(text[to])) ++to;
    i = to;
    return text.substr(from, to - from);
  };

  while (i < n && text[i] == ' ') ++i;
  if (i == n) return fail(n + 1);
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
    if (i == n) return fail(n + 1);
  }
  digits = readDigits(i);
  if (i < n && text[i] == '.') {
    fraction = readDigits(i + 1);
  }
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t start = ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == n) return fail(n + 1);
    if (!IsDigit(text[i])) return fail(i + 1);
    readDigits(i);
    exponent = text.substr(start, i - start);
    if (exponent.front() == '+') exponent.remove_prefix(1);
  }
  if (i < n) return fail(i + 1);

  errorPos = 0;
  const Extended value = DecimalValue(digits, fraction, exponent);
  return negative ? -value : value;
}

Extended SinReal(Extended x) { return std::fabs(x) >= 0x1p63L ? 0.0L : std::sin(x); }

Extended CosReal(Extended x) { return std::fabs(x) >= 0x1p63L ? 0.0L : std::cos(x); }

// e^x is formed as 2^(x * log2 e) with the product rounded to the extended
// type first. The library's expl carries that product more precisely, and
// its stored double differs in the last bit for about one argument in fifty
// (exp(67) among them), so it is not used.
Extended ExpReal(Extended x) {
  const Extended result = exp2l(x * kLog2E);
  if (std::isinf(result) && std::isfinite(x)) [[unlikely]] {
    RaiseFault(TFaultKind::Overflow);
  }
  return result;
}

Extended LnReal(Extended x) { return std::log(x); }

Extended ArcTanReal(Extended x) { return std::atan2(x, 1.0L); }

Extended SqrtReal(Extended x) { return std::sqrt(x); }

std::string IntToText(std::int32_t n) { return std::to_string(n); }
