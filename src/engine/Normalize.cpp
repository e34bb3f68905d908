// Checking an expression text and rewriting it into the code form.
//
// The check is lexical: characters, words, operator neighbours, points and
// the bracket counts. It does not look at the order of operands and
// operators beyond that; texts such as "2X", "X+" or "()" pass here and are
// dealt with by the conversion and the evaluation.

#include <string>
#include <string_view>

#include "Expression.h"

const std::array<std::string_view, 12> FunctionNames = {
    "ABS", "SIN", "SQR", "SQRT", "COS", "ARCTAN", "ARCSIN", "ARCCOS", "EXP", "LN", "TAN", "FA",
};

namespace {

// The code of each entry of FunctionNames, in the same order.
constexpr std::array<unsigned char, 12> kFunctionCodes = {
    fnAbs, fnSin, fnSqr, fnSqrt, fnCos, fnArcTan, fnArcSin, fnArcCos, fnExp, fnLn, fnTan, fnFact,
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/' || c == '^'; }

// Letters that may continue a word. D G H J M U V W are not in the language.
bool IsWordLetter(char c) {
  switch (c) {
    case 'A':
    case 'B':
    case 'C':
    case 'E':
    case 'F':
    case 'I':
    case 'K':
    case 'L':
    case 'N':
    case 'O':
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
    case 'T':
    case 'X':
    case 'Y':
    case 'Z':
      return true;
    default:
      return false;
  }
}

// Letters that may begin a word: B, I, O and Q only ever stand inside one
// (ABS, SIN, COS, SQR), so a word beginning with them is refused early.
bool IsWordStart(char c) { return IsWordLetter(c) && c != 'B' && c != 'I' && c != 'O' && c != 'Q'; }

bool IsVariable(char c) {
  switch (c) {
    case 'K':
    case 'N':
    case 'R':
    case 'S':
    case 'T':
    case 'X':
    case 'Y':
    case 'Z':
      return true;
    default:
      return false;
  }
}

bool IsAllowed(char c) {
  return IsDigit(c) || IsWordLetter(c) || IsOperator(c) || c == '(' || c == ')' || c == '.';
}

// The longest run of word letters that starts at `at`. Taking every following
// word letter is what makes "SINX", "XY" and "PIX" single (refused) words.
std::string_view WordAt(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && IsWordLetter(text[end])) ++end;
  return text.substr(at, end - at);
}

// The code of a function word, or 0 when the word is not in the table.
unsigned char FunctionCode(std::string_view word) {
  for (std::size_t i = 0; i < FunctionNames.size(); ++i) {
    if (FunctionNames[i] == word) return kFunctionCodes[i];
  }
  return 0;
}

// Every test of the check over the prepared (upper-cased, comma-free) text.
bool PassesCheck(std::string_view text) {
  const std::size_t n = text.size();
  std::size_t opening = 0;
  std::size_t closing = 0;
  std::size_t i = 0;
  while (i < n) {
    const char c = text[i];
    if (IsDigit(c)) {
      ++i;
    } else if (c == '(') {
      ++opening;
      ++i;
    } else if (c == ')') {
      ++closing;
      ++i;
    } else if (IsOperator(c)) {
      // No two operators side by side and no operator before ")"; an operator
      // at the very end passes (the evaluation finds its missing operand).
      if (i + 1 < n && (IsOperator(text[i + 1]) || text[i + 1] == ')')) return false;
      ++i;
    } else if (c == '.') {
      // Numbers begin and end with a digit; "1..2" passes here and is refused
      // as a bad number when it is read.
      const bool before = i > 0 && (IsDigit(text[i - 1]) || text[i - 1] == '.');
      const bool after = i + 1 < n && (IsDigit(text[i + 1]) || text[i + 1] == '.');
      if (!before || !after) return false;
      ++i;
    } else if (IsWordStart(c)) {
      const std::string_view word = WordAt(text, i);
      const std::size_t next = i + word.size();
      if (word.size() == 1) {
        if (!IsVariable(c)) return false;
      } else if (word != "PI") {
        if (FunctionCode(word) == 0 || next >= n || text[next] != '(') return false;
      }
      i = next;
    } else {
      return false;  // B, I, O or Q beginning a word
    }
  }
  // Only the counts are compared; a ")" before its "(" is refused later.
  return opening == closing;
}

}  // namespace

std::string NormalizeExpression(std::string text) {
  // An empty text has nothing to draw; refusing it here gives the user the
  // same message as any other unusable text.
  if (text.empty()) return std::string(msgBadExpression);

  for (char& c : text) {
    c = UpperChar(c);
    if (c == ',') c = '.';  // a decimal comma
    if (!IsAllowed(c)) return std::string(msgBadExpression);
  }
  if (!PassesCheck(text)) return std::string(msgBadExpression);

  std::string code;
  code.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // A sign at the start or directly after "(" is unary: "+" vanishes and
    // "-" gets its own code so that the conversion need not guess.
    const bool unaryPlace = i == 0 || text[i - 1] == '(';
    if (c == '+' && unaryPlace) {
      ++i;
    } else if (c == '-' && unaryPlace) {
      code.push_back(static_cast<char>(opNeg));
      ++i;
    } else if (IsWordLetter(c)) {
      const std::string_view word = WordAt(text, i);
      if (word.size() == 1) {
        code.push_back(c);
      } else if (word == "PI") {
        code.push_back('P');
      } else {
        code.push_back(static_cast<char>(FunctionCode(word)));
      }
      i += word.size();
    } else {
      code.push_back(c);
      ++i;
    }
  }
  return code;
}
