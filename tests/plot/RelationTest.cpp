// Reading relations: where a text is split into sides and signs, and the
// message that names what is wrong with a text that is no relation.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "Relation.h"

// Failures show the message as a user reads it.
void PrintTo(const TRelationMessage& message, std::ostream* out) {
  *out << (message.Text != nullptr ? message.English() : "no message");
}

namespace {

using TSigns = std::vector<TRelationSign>;
using TTexts = std::vector<std::string>;

// Each constant stands for a meaning, not a spelling: Le is expected for "<=", ≤ and ⩽ alike, and
// Ge for ">=", ≥ and ⩾.
constexpr auto Eq = TRelationSign::Equal;
constexpr auto Lt = TRelationSign::Less;
constexpr auto Le = TRelationSign::LessEqual;
constexpr auto Gt = TRelationSign::Greater;
constexpr auto Ge = TRelationSign::GreaterEqual;

// A text with n signs gives n+1 sides, in reading order: "4>=x>y" gives 4, x, y with Ge, Gt. A
// sign inside brackets does not split; the next test covers that with "sqrt(x<y)".
TEST(ReadRelation, SplitsAtTheSignsOutsideBrackets) {
  struct TCase {
    const char* text;
    TTexts sides;
    TSigns signs;
  };
  // Some literals break off before a digit because a hex escape takes in every hex digit that
  // follows: "\xBD1" would be one escape, not ⩽ and then 1.
  const TCase cases[] = {
      {"x^2+y^2=4", {"x^2+y^2", "4"}, {Eq}},
      {" 1 < x^2+y^2 <= 4 ", {"1", "x^2+y^2", "4"}, {Lt, Le}},
      {"y>sin(x)", {"y", "sin(x)"}, {Gt}},
      {"4>=x>y", {"4", "x", "y"}, {Ge, Gt}},
      {"y\xE2\x89\xA5sin(x)", {"y", "sin(x)"}, {Ge}},  // ≥
      {"y\xE2\x89\xA4x", {"y", "x"}, {Le}},            // ≤
      {"0\xE2\xA9\xBDy\xE2\xA9\xBD"
       "1",
       {"0", "y", "1"},
       {Le, Le}},  // ⩽
      {"sqrt(x)\xE2\xA9\xBE"
       "1",
       {"sqrt(x)", "1"},
       {Ge}},  // ⩾
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto read = ReadRelation(c.text);
    const TRelation* relation = std::get_if<TRelation>(&read);
    // The streamed part is evaluated only on failure, when the variant does hold a message, so
    // std::get does not throw after a good read.
    ASSERT_NE(relation, nullptr) << std::get<TRelationMessage>(read).English();
    // The text is kept as given, outer blanks included, while the side texts are trimmed.
    EXPECT_EQ(relation->Text, c.text);
    EXPECT_EQ(relation->SideTexts, c.sides);
    EXPECT_EQ(relation->Signs, c.signs);
    EXPECT_EQ(relation->Sides.size(), c.sides.size());
  }
}

// An empty side is reported ahead of the rules for chains: "x==y" has two equals signs but gets
// kMsgNothingBetween, not kMsgChainedEquation. Signs are named as they were typed, so the mixed
// chain keeps ">=" and ≤. In "x)<(y" the stray closing bracket does not hide the sign, and the
// first refused side is the one named.
TEST(ReadRelation, ATextThatIsNoRelationGetsAMessageNamingWhatIsWrong) {
  // 10^400 is a well-formed number above the largest double, about 1.8e308, so the side fails by
  // overflow and not by its spelling.
  const std::string beyondDoubles = "1" + std::string(400, '0');
  struct TCase {
    std::string text;
    TRelationMessage message;
  };
  const TCase cases[] = {
      {"", {kMsgRelationEmpty, "", ""}},
      {"  ", {kMsgRelationEmpty, "", ""}},
      {"x^2+y^2", {kMsgNoRelationSign, "x^2+y^2", ""}},
      {"sqrt(x<y)", {kMsgNoRelationSign, "sqrt(x<y)", ""}},
      {"=4", {kMsgNothingBefore, "=", ""}},
      {"x >= ", {kMsgNothingAfter, ">=", ""}},
      {"x<<y", {kMsgNothingBetween, "<", "<"}},
      {"x=<y", {kMsgNothingBetween, "=", "<"}},
      {"x==y", {kMsgNothingBetween, "=", "="}},
      {"x=y=1", {kMsgChainedEquation, "=", ""}},
      {"0<x=1", {kMsgChainedEquation, "<", ""}},
      {"1<x>0", {kMsgMixedChain, "<", ">"}},
      {"1>=x\xE2\x89\xA4"
       "0",
       {kMsgMixedChain, ">=", "\xE2\x89\xA4"}},
      {"0<x<1<2<3<4<5<6<7<8", {kMsgLongChain, "9", "8"}},
      // Each side as its compiler answers: the engine's messages as given.
      {"x+*y=1", {kMsgSideRefused, "x+*y", std::string(msgBadExpression)}},
      {"x^=2", {kMsgSideRefused, "x^", std::string(msgMalformedProgram)}},
      {"y=1..2", {kMsgSideRefused, "1..2", std::string(msgBadNumber)}},
      {"y = 2x", {kMsgSideRefused, "2x", std::string(msgMalformedProgram)}},
      {"x)<(y", {kMsgSideRefused, "x)", std::string(msgBadExpression)}},
      {"y<" + beyondDoubles, {kMsgSideRefused, beyondDoubles, "Floating point overflow."}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto read = ReadRelation(c.text);
    const TRelationMessage* message = std::get_if<TRelationMessage>(&read);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(*message, c.message) << message->English();
  }
}

TEST(ReadRelation, EachSideGoesToTheCompilerItIsGiven) {
  // A notation of two words: "across" is x, "up" is y.
  std::vector<std::string> seen;
  // Stands in for the usual compiler and records each call, so the test can check which sides were
  // passed on and in what order.
  const TSideCompiler words = [&seen](std::string text, std::string& errorText,
                                      TPostfixProgram& program) {
    seen.push_back(text);
    // An empty errorText means the side was accepted; otherwise its text becomes the message's
    // last argument.
    errorText.clear();
    if (text == "across" || text == "up") {
      program[0] = {static_cast<std::uint8_t>(text == "up" ? 'Y' : 'X'), 0};
      program[1] = {kindEnd, 0};
    } else if (text == "stack") {
      program[0] = {'@', 0};  // an item the interval evaluation does not know
      program[1] = {kindEnd, 0};
    } else {
      errorText = "no such word";
    }
  };
  const auto read = ReadRelation("across < up", words);
  ASSERT_TRUE(std::holds_alternative<TRelation>(read));
  EXPECT_EQ(seen, (TTexts{"across", "up"}));
  // Sides[1] is the right-hand side, "up", so its program must start with the item written for
  // that word.
  EXPECT_EQ(std::get<TRelation>(read).Sides[1][0].Kind, 'Y');

  // The lambda holds a reference to this list, which would otherwise still contain the two words
  // of the first reading.
  seen.clear();
  EXPECT_EQ(std::get<TRelationMessage>(ReadRelation("down < up", words)),
            (TRelationMessage{kMsgSideRefused, "down", "no such word"}));
  EXPECT_EQ(seen, (TTexts{"down"}));  // the first refusal ends the reading
  // "stack" compiles without an error text, so it is turned down by a later check on the program,
  // and the last argument stays empty.
  EXPECT_EQ(std::get<TRelationMessage>(ReadRelation("up = stack", words)),
            (TRelationMessage{kMsgSideUnprovable, "stack", ""}));
}

// The first argument contains "%2", which has the form of a Qt place marker. If the arguments were
// put in one after the other, the second could land inside the first.
TEST(ReadRelation, TheMessagePutsItsArgumentsInOnce) {
  const TRelationMessage message{kMsgSideRefused, "x%2", std::string(msgBadExpression)};
  EXPECT_EQ(message.English(), "The side «x%2»: Chybny vyraz");
  EXPECT_EQ(message.Translated().toStdString(), message.English());  // no translation loaded
  EXPECT_EQ((TRelationMessage{kMsgNothingBetween, "<", "="}).English(), "Nothing between < and =");
}

}  // namespace
