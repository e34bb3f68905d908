// User text in messages: nothing of it acts on the terminal or breaks the
// line, a byte that is not UTF-8 is named, and a long text is cut with its
// length.
#include <gtest/gtest.h>

#include <string>

#include "QuotedText.h"

namespace {

TEST(QuotedText, EscapesWhatWouldActOnTheTerminalOrTheLine) {
  const struct {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"sin(x)/2", "sin(x)/2"},
      {"", ""},
      {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
      {"\x1b[2Jred", "\\x1B[2Jred"},
      {"del\x7f", "del\\x7F"},
      {"back\\slash", "back\\\\slash"},
      {"caf\xc3\xa9 \xe2\x88\x9a", "caf\xc3\xa9 \xe2\x88\x9a"},  // UTF-8 as it is
      {"c1\xc2\x85", "c1\\u0085"},                               // NEXT LINE
      {"\xe2\x80\xae"
       "evil",
       "\\u202Eevil"},                            // RIGHT-TO-LEFT OVERRIDE
      {"line\xe2\x80\xa8sep", "line\\u2028sep"},  // LINE SEPARATOR
      {"keep\xff.png", "keep\\xFF.png"},          // not UTF-8
      {"\xc3\x28", "\\xC3("},                     // a sequence cut short
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},        // a surrogate's bytes
      {std::string("nul\0byte", 8), "nul\\x00byte"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuotedText(c.text), c.quoted) << c.quoted;
  }
}

TEST(QuotedText, CutsALongTextAndGivesItsLength) {
  const std::string whole(kQuotedLength, 'x');
  EXPECT_EQ(QuotedText(whole), whole) << "as long as allowed: whole";
  EXPECT_EQ(QuotedText(whole + "y"), whole + "\u2026 (201 characters)");
  // Characters, not bytes: a two-byte letter counts once.
  std::string letters;
  for (std::size_t i = 0; i < kQuotedLength + 5; ++i) letters += "\xc3\xa9";
  EXPECT_EQ(QuotedText(letters), letters.substr(0, 2 * kQuotedLength) + "\u2026 (205 characters)");
  // An escape counts as the one character it stands for.
  const std::string controls(100'000, '\n');
  EXPECT_EQ(QuotedText(controls).size(),
            2 * kQuotedLength + std::string("\u2026 (100000 characters)").size());
}

}  // namespace
