// Compiling the code form into a postfix program (shunting-yard).
//
// The language, as the precedence rules below read it (code form, after
// checking; a function code always has its "(" right behind it):
//
//   expression = [ opNeg ] term { ( "+" | "-" ) term }
//   term       = power { ( "*" | "/" ) power }
//   power      = primary { "^" primary }            left to right: 2^3^2 = 64
//   primary    = number | variable | "P"
//              | function "(" expression ")"
//              | "(" expression ")"
//   number     = digit { digit | "." }              ends with a digit, one "." at most
//   variable   = "K" | "N" | "R" | "S" | "T" | "X" | "Y" | "Z"
//   function   = SIN | COS | EXP | LN | ARCTAN | TAN | SQR | SQRT | ABS
//              | ARCSIN | ARCCOS | FA                 (one code byte each)
//
// A unary minus negates the whole first term of its bracket level:
// -x^2 = -(x^2), -2*3 = -(2*3), -x+3 = (-x)+3. A function applies to its
// bracket and binds tighter than any operator after it: sin(x)^2 = (sin x)^2.
//
// The conversion does not count operands. Texts outside this grammar that
// passed the check ("2X", "X+", "()", "2(3)") still compile; the evaluator
// refuses the programs whose operators find too few values or that leave
// other than one value.

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "EvaluationConstants.h"
#include "Expression.h"

namespace {

constexpr std::size_t kProgramItems = std::tuple_size_v<TPostfixProgram>;
// At most this many items stand in front of the end marker.
constexpr std::size_t kMaxItems = kProgramItems - 1;
// Brackets, operators and functions waiting at one time.
constexpr std::size_t kMaxStack = 255;

bool IsDigitOrPoint(unsigned char c) { return (c >= '0' && c <= '9') || c == '.'; }

bool IsFunction(unsigned char kind) { return kind >= fnSin && kind <= fnFact; }

// Whether an arriving operator, unary minus or function takes `top` off the
// operator stack before it is pushed itself. "(" is popped by nobody, so
// popping stops at the innermost open bracket; only "+" and "-" pop a unary
// minus, which makes it negate the whole first term.
bool Pops(unsigned char arriving, unsigned char top) {
  switch (arriving) {
    case '+':
    case '-':
      return top == '+' || top == '-' || top == '*' || top == '/' || top == '^' || top == opNeg ||
             IsFunction(top);
    case '*':
    case '/':
      return top == '*' || top == '/' || top == '^' || IsFunction(top);
    case '^':
      return top == '^' || IsFunction(top);
    case opNeg:
      return top == '+' || top == '-' || top == '*' || top == '/' || top == '^' || IsFunction(top);
    default:  // a function
      return IsFunction(top);
  }
}

// The state of one conversion. Both arrays are bounded: an append or a push
// that would not fit reports failure instead of writing.
struct Compiler {
  TPostfixProgram program;
  std::size_t count = 0;  // items written in front of the end marker
  std::array<unsigned char, kMaxStack> stack;
  std::size_t depth = 0;

  Compiler() { program.fill(TPostfixItem{kindEnd, 0.0}); }

  [[nodiscard]] bool Append(unsigned char kind, double value) {
    if (count >= kMaxItems) return false;  // index 255 stays the end marker
    program[count++] = TPostfixItem{kind, value};
    return true;
  }
  [[nodiscard]] bool Push(unsigned char kind) {
    if (depth >= kMaxStack) return false;
    stack[depth++] = kind;
    return true;
  }
  [[nodiscard]] bool PopAppend() { return Append(stack[--depth], 0.0); }
};

}  // namespace

bool ScanToken(const std::string& code, int position, std::uint8_t& kind, double& value,
               int& length) {
  if (position < 1 || static_cast<std::size_t>(position) > code.size()) return false;
  const std::size_t start = static_cast<std::size_t>(position) - 1;
  const auto first = static_cast<unsigned char>(code[start]);
  if (!IsDigitOrPoint(first)) {
    kind = first;
    return true;
  }
  std::size_t end = start;
  while (end < code.size() && IsDigitOrPoint(static_cast<unsigned char>(code[end]))) ++end;
  int errorPos = 0;
  const Extended parsed = ParseReal(std::string_view(code).substr(start, end - start), errorPos);
  // Stored like any number, also when the run is unreadable: a run too large
  // for a double raises Overflow here, before its kind is looked at.
  value = StoreReal(parsed);
  kind = errorPos == 0 ? kindNumber : kindBadNumber;
  length = static_cast<int>(end - start);
  return true;
}

void ToPostfix(std::string text, std::string& errorText, TPostfixProgram& program) {
  const std::string code = NormalizeExpression(std::move(text));
  if (code == msgBadExpression || code == msgBadNumber) {
    errorText = code;
    return;
  }

  // Everything is built in a local program so that a refusal or a fault
  // leaves the caller's program as it was.
  Compiler c;
  int position = 1;
  std::uint8_t kind = 0;
  double value = 0.0;
  int length = 0;
  while (ScanToken(code, position, kind, value, length)) {
    bool fits = true;
    switch (kind) {
      case kindNumber:
        fits = c.Append(kindNumber, value);
        position += length;
        break;
      case kindBadNumber:
        errorText = msgBadNumber;
        return;
      case 'K':
      case 'N':
      case 'R':
      case 'S':
      case 'T':
      case 'X':
      case 'Y':
      case 'Z':
        fits = c.Append(kind, 0.0);
        ++position;
        break;
      case 'P':
        fits = c.Append(kindNumber, kPi);
        ++position;
        break;
      case '(':
        fits = c.Push('(');
        ++position;
        break;
      case ')':
        while (fits && c.depth > 0 && c.stack[c.depth - 1] != '(') fits = c.PopAppend();
        if (fits && c.depth == 0) {  // a ")" before its "("
          errorText = msgBadExpression;
          return;
        }
        if (fits) --c.depth;  // the "(" itself never reaches the program
        ++position;
        break;
      default:  // an operator, unary minus or a function
        while (fits && c.depth > 0 && Pops(kind, c.stack[c.depth - 1])) fits = c.PopAppend();
        if (fits) fits = c.Push(kind);
        ++position;
        break;
    }
    if (!fits) {
      // Too long or too deeply nested to compile within the fixed arrays.
      errorText = msgBadExpression;
      return;
    }
  }

  while (c.depth > 0 && c.stack[c.depth - 1] != '(') {
    if (!c.PopAppend()) {
      errorText = msgBadExpression;
      return;
    }
  }
  program = c.program;
  if (c.depth > 0) {
    errorText = msgBadExpression;  // a "(" never closed
  } else {
    errorText.clear();
  }
}
