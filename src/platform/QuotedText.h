#pragma once
// User text in a message: a file name or an expression quoted in a line on
// standard error or in a box. What the user typed must neither act on the
// terminal (an escape sequence), nor break or turn the line, nor make it
// endless (a replayed Draw's expression may be megabytes long).

#include <cstddef>
#include <string>
#include <string_view>

/// Characters of a text that a message quotes whole; a longer one is cut.
inline constexpr std::size_t kQuotedLength = 200;

/// The text (bytes, UTF-8 or not) as it is shown between the quotes of a
/// one-line message: the backslash and every character that acts on a
/// terminal or on the line (the C0 and C1 controls, DEL, the line and
/// paragraph separators, the marks and overrides of direction) written as
/// escapes (\n, \t, \r, \\, \x1B, \u202E), and each byte that is not part
/// of valid UTF-8 as \xFF. A text of more than kQuotedLength characters is
/// cut after that many, and "… (N characters)" with its whole length
/// follows: 'x+0000… (40000003 characters)', the length in the words of
/// the program's language. A byte that is not UTF-8 counts as one
/// character.
std::string QuotedText(std::string_view text);
