/*
 * Splits a typed relation at its signs and compiles the text between them, giving either a
 * complete TRelation or one message. ReadRelation works in stages: it locates the signs outside
 * brackets, cuts out the sides, checks that the signs may stand together, and then compiles and
 * checks each side from the left. Each stage returns at its first fault, so a fault in the signs
 * is told before any side is compiled. Messages keep their arguments apart from their text, so the
 * same message can be given in English or translated.
 */
#include "Relation.h"

#include <QCoreApplication>

#include <array>
#include <cstddef>
#include <utility>

#include "Fault.h"
#include "Interval.h"

namespace {

// The signs as they may be typed, longest first where one begins another.
struct TSpelling {
  std::string_view Text;
  TRelationSign Sign;
};
// The search takes the first entry that matches. With "<" ahead of "<=", the text "a<=b" would
// give Less and then Equal, and be refused as a chain with an equation in it.
constexpr std::array<TSpelling, 9> kSpellings = {{
    {"<=", TRelationSign::LessEqual},
    {">=", TRelationSign::GreaterEqual},
    {"\xE2\x89\xA4", TRelationSign::LessEqual},     // ≤
    {"\xE2\x89\xA5", TRelationSign::GreaterEqual},  // ≥
    {"\xE2\xA9\xBD", TRelationSign::LessEqual},     // ⩽
    {"\xE2\xA9\xBE", TRelationSign::GreaterEqual},  // ⩾
    {"<", TRelationSign::Less},
    {">", TRelationSign::Greater},
    {"=", TRelationSign::Equal},
}};

// A sign where it stands in the text.
struct TSignAt {
  TRelationSign Sign;
  // A byte offset, not a character count: ≤ takes three bytes.
  std::size_t At;
  // Views the spelling in kSpellings, not the caller's text; its size says where the next side
  // begins.
  std::string_view Typed;
};

// Signs come out in text order. In "f(a<b) < 2" the first < is met at depth 1 and passed over, so
// one sign is returned.
std::vector<TSignAt> SignsOutsideBrackets(std::string_view text) {
  std::vector<TSignAt> signs;
  int depth = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      --depth;
    } else if (depth <= 0) {
      // A bracket closed too often is the side's fault, which its compiler
      // names; the signs after it still count.
      bool found = false;
      for (const TSpelling& spelling : kSpellings) {
        // Near the end of the text substr gives a shorter piece, which then matches no longer
        // spelling.
        if (text.substr(i, spelling.Text.size()) == spelling.Text) {
          signs.push_back({spelling.Sign, i, spelling.Text});
          i += spelling.Text.size();
          found = true;
          break;
        }
      }
      if (found) continue;
    }
    ++i;
  }
  return signs;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The result is a view into the same characters, so it is valid only as long as they are.
std::string_view Stripped(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Which way a sign of a chain points: -1 for < and <=, +1 for > and >=, 0
// for =.
int Direction(TRelationSign sign) {
  switch (sign) {
    case TRelationSign::Less:
    case TRelationSign::LessEqual:
      return -1;
    case TRelationSign::Greater:
    case TRelationSign::GreaterEqual:
      return 1;
    case TRelationSign::Equal:
      break;
  }
  return 0;
}

TRelationMessage Message(const char* text, std::string_view first = {},
                         std::string_view second = {}) {
  return {text, std::string(first), std::string(second)};
}

// %1 and %2 put into text in one pass, so that an argument holding "%2"
// stays as it is.
std::string PutArguments(std::string_view text, const std::string& first,
                         const std::string& second) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A % at the very end, or before any other character, is copied as it stands.
    if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
      result += text[i + 1] == '1' ? first : second;
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

}  // namespace

std::string TRelationMessage::English() const {
  return Text == nullptr ? std::string() : PutArguments(Text, First, Second);
}

QString TRelationMessage::Translated() const {
  if (Text == nullptr) return {};
  // The lookup needs the text with its %1 and %2 still in place, so the arguments go in
  // afterwards.
  const QString translated = QCoreApplication::translate("TRelation", Text);
  return QString::fromStdString(PutArguments(translated.toStdString(), First, Second));
}

std::variant<TRelation, TRelationMessage> ReadRelation(std::string_view text,
                                                       const TSideCompiler& compile) {
  if (Stripped(text).empty()) return Message(kMsgRelationEmpty);
  const std::vector<TSignAt> signs = SignsOutsideBrackets(text);
  if (signs.empty()) return Message(kMsgNoRelationSign, text);

  TRelation relation;
  relation.Text = std::string(text);
  // There is one side more than there are signs, hence <=. "1 < x <= 4" has signs at 2 and 6, so
  // the sides are cut from bytes 0-1, 3-5 and 8-9, then stripped.
  for (std::size_t i = 0; i <= signs.size(); ++i) {
    const std::size_t from = i == 0 ? 0 : signs[i - 1].At + signs[i - 1].Typed.size();
    const std::size_t to = i == signs.size() ? text.size() : signs[i].At;
    const std::string_view side = Stripped(text.substr(from, to - from));
    if (side.empty()) {
      if (i == 0) return Message(kMsgNothingBefore, signs.front().Typed);
      if (i == signs.size()) return Message(kMsgNothingAfter, signs.back().Typed);
      return Message(kMsgNothingBetween, signs[i - 1].Typed, signs[i].Typed);
    }
    relation.SideTexts.emplace_back(side);
  }
  for (const TSignAt& sign : signs) relation.Signs.push_back(sign.Sign);

  if (signs.size() > 1) {
    for (std::size_t i = 0; i < signs.size(); ++i) {
      if (signs[i].Sign != TRelationSign::Equal) continue;
      // With at least two signs, an = in first place has one after it, so i + 1 is in range.
      const TSignAt& beside = i > 0 ? signs[i - 1] : signs[i + 1];
      return Message(kMsgChainedEquation, beside.Typed);
    }
    // No = is left here, so each direction is -1 or 1 and comparing with the first sign is enough.
    for (std::size_t i = 1; i < signs.size(); ++i) {
      if (Direction(signs[i].Sign) != Direction(signs[0].Sign)) {
        return Message(kMsgMixedChain, signs[0].Typed, signs[i].Typed);
      }
    }
    if (signs.size() > static_cast<std::size_t>(kMaxRelationSigns)) {
      return Message(kMsgLongChain, std::to_string(signs.size()),
                     std::to_string(kMaxRelationSigns));
    }
  }

  for (const std::string& side : relation.SideTexts) {
    // Both are new for each side, so nothing from the side before can pass for this one's result.
    std::string errorText;
    TPostfixProgram program{};
    try {
      compile(side, errorText, program);
    } catch (const FloatingPointFault& fault) {
      return Message(kMsgSideRefused, side, std::string(fault.what()) + ".");
    }
    if (!errorText.empty()) return Message(kMsgSideRefused, side, errorText);
    // Reached only without a message, when program has been written.
    switch (CheckIntervalProgram(program)) {
      case TIntervalProgram::Ready:
        break;
      case TIntervalProgram::Malformed:
        return Message(kMsgSideRefused, side, msgMalformedProgram);
      case TIntervalProgram::Unsupported:
        return Message(kMsgSideUnprovable, side);
    }
    // Added in the order of SideTexts, which keeps Signs[i] between Sides[i] and Sides[i + 1].
    relation.Sides.push_back(program);
  }
  return relation;
}
