#pragma once
// Reading UTF-8 byte by byte, where bytes that are not UTF-8 must be kept
// (file names, arguments) or shown (messages) rather than replaced.

#include <cstddef>
#include <string_view>

/// A valid UTF-8 sequence: the code point it encodes and its length in
/// bytes; Length 0 when there is none.
struct TUtf8Sequence {
  char32_t Code = 0;
  std::size_t Length = 0;
};

/// The valid UTF-8 sequence that begins bytes (not empty), or one of length
/// 0 when its first byte begins none: a stray continuation byte, a sequence
/// cut short, an overlong one, a surrogate or a code point beyond U+10FFFF.
inline TUtf8Sequence Utf8SequenceAt(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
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
  if (bytes.size() < length) return {};
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(bytes[k]);
    if ((next & 0xC0) != 0x80) return {};
    code = (code << 6) | (next & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}
