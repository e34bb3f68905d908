#include "QuotedText.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

namespace {

// The code point of a valid UTF-8 sequence at the start of text and its
// length, or a length of 0 when the first byte starts none.
struct TSequence {
  char32_t Code = 0;
  std::size_t Length = 0;
};

TSequence SequenceAt(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t code = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    return {lead, 1};
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return {};
  }
  if (text.size() < length) return {};
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0) != 0x80) return {};
    code = (code << 6) | (next & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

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
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
    text += kDigits[(value >> shift) & 0xF];
}

}  // namespace

std::string QuotedText(std::string_view text) {
  std::string quoted;
  std::size_t characters = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const TSequence sequence = SequenceAt(text.substr(at));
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
    at += sequence.Length == 0 ? 1 : sequence.Length;
  }
  if (characters > kQuotedLength) {
    const int count = static_cast<int>(std::min<std::size_t>(characters, INT_MAX));
    quoted +=
        "\u2026 (" +
        QCoreApplication::translate("QuotedText", "%n characters", nullptr, count).toStdString() +
        ")";
  }
  return quoted;
}
