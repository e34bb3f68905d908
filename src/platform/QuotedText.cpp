/*
 * Walks the text one UTF-8 sequence at a time, copying or escaping the first kQuotedLength
 * characters and only counting the rest, so the result stays short while its suffix can still give
 * the whole length.
 */
#include "QuotedText.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

#include "Utf8.h"

namespace {

// Whether a character acts on a terminal or on the line it stands in.
bool Escaped(char32_t code) {
  return code < 0x20 || code == 0x7F || (code >= 0x80 && code <= 0x9F) || code == 0x200E ||
         code == 0x200F || code == 0x2028 || code == 0x2029 || (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069);
}

void AppendHex(std::string& text, const char* prefix, std::uint32_t value, int digits) {
  static constexpr std::array<char, 16> kDigits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                   '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  text += prefix;
  // Highest digit first: 0x1B in 2 digits takes shifts 4 and 0, giving "1B".
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
    text += kDigits[(value >> shift) & 0xF];
}

}  // namespace

std::string QuotedText(std::string_view text) {
  std::string quoted;
  std::size_t characters = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const TUtf8Sequence sequence = Utf8SequenceAt(text.substr(at));
    if (characters < kQuotedLength) {
      if (sequence.Length == 0) {
        AppendHex(quoted, "\\x", static_cast<unsigned char>(text[at]), 2);
      } else if (sequence.Code == '\\') {
        quoted += "\\\\";
      } else if (sequence.Code == '\n') {
        quoted += "\\n";
      } else if (sequence.Code == '\t') {
        quoted += "\\t";
      } else if (sequence.Code == '\r') {
        quoted += "\\r";
      } else if (sequence.Code < 0x80 && Escaped(sequence.Code)) {
        AppendHex(quoted, "\\x", sequence.Code, 2);
      } else if (Escaped(sequence.Code)) {
        AppendHex(quoted, "\\u", sequence.Code, 4);
      } else {
        quoted.append(text.substr(at, sequence.Length));
      }
    }
    ++characters;
    // An invalid byte has Length 0 and must still advance by one, or the loop would never end.
    at += sequence.Length == 0 ? 1 : sequence.Length;
  }
  if (characters > kQuotedLength) {
    // The plural count is an int, so a larger number is capped at INT_MAX.
    const int count = static_cast<int>(std::min<std::size_t>(characters, INT_MAX));
    quoted +=
        "\u2026 (" +
        QCoreApplication::translate("QuotedText", "%n characters", nullptr, count).toStdString() +
        ")";
  }
  return quoted;
}
