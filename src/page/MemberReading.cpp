/*
 * Encodes a QString's UTF-16 units as UTF-8 in two passes, one adding up the byte count to reserve
 * and one writing the bytes, so both must split the text into characters alike.
 */
#include "MemberReading.h"

std::string Utf8Of(const QString& text) {
  std::size_t size = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    const bool pair = QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
                      QChar::isLowSurrogate(text[i + 1].unicode());
    // A lone surrogate counts 3, the length of the U+FFFD written for it below; a pair counts 4
    // once, its second unit being skipped.
    size += unit < 0x80 ? 1 : unit < 0x800 ? 2 : pair ? 4 : 3;
    if (pair) ++i;
  }
  std::string bytes;
  bytes.reserve(size);
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t code = text[i].unicode();
    if (QChar::isHighSurrogate(code) && i + 1 < text.size() &&
        QChar::isLowSurrogate(text[i + 1].unicode())) {
      code = QChar::surrogateToUcs4(static_cast<char16_t>(code), text[i + 1].unicode());
      ++i;
    } else if (QChar::isSurrogate(code)) {
      code = 0xFFFD;  // as QString::toUtf8 writes a lone surrogate
    }
    if (code < 0x80) {
      bytes += static_cast<char>(code);
    } else if (code < 0x800) {
      bytes += static_cast<char>(0xC0 | (code >> 6));
      bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      bytes += static_cast<char>(0xE0 | (code >> 12));
      bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      // For example, U+1F600 (units D83D DE00) gives F0 9F 98 80, the four bytes counted for a
      // pair.
      bytes += static_cast<char>(0xF0 | (code >> 18));
      bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return bytes;
}
