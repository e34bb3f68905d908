// Reading tokens of the code form and compiling texts into postfix programs.
#include <gtest/gtest.h>

#include <string>

#include "EngineTestSupport.h"
#include "Expression.h"

namespace {

using enginetest::ProgramText;
using enginetest::SameItems;
using enginetest::Sentinel;
using enginetest::TailIsEnd;

// --- ScanToken -------------------------------------------------------------

struct TokenCase {
  const char* code;
  // Counted from 1: in "X*007" position 3 is the first 0, and in "12.5+X" position 1 is the digit
  // 1.
  int position;
  // '$' for a number and '#' for an unreadable run of digits and points; otherwise the character
  // itself, as with '+', 'X' or the code byte of a function.
  std::uint8_t kind;
  double value;  // -1 where the token leaves it untouched
  int length;    // -1 where the token leaves it untouched
};

class ScanTokenTable : public testing::TestWithParam<TokenCase> {};

// The outputs start at values the scan cannot produce itself: a sign is not part of a number's
// run, so a -1 still there afterwards shows that the token did not write it.
TEST_P(ScanTokenTable, ReadsOneToken) {
  const TokenCase& c = GetParam();
  std::uint8_t kind = 0;
  double value = -1;
  int length = -1;
  ASSERT_TRUE(ScanToken(c.code, c.position, kind, value, length));
  EXPECT_EQ(kind, c.kind) << "«" << c.code << "» at " << c.position;
  EXPECT_EQ(value, c.value) << "«" << c.code << "» at " << c.position;
  EXPECT_EQ(length, c.length) << "«" << c.code << "» at " << c.position;
}

// The scan starts exactly where it is told, without looking back: position 2 of "1.5" gives ".5",
// so 0.5 with length 2. For an unreadable run the value is the digits so far without their decimal
// shift, which is why "1.2.3" gives 12 and not 1.2, while the length still covers all 5
// characters.
INSTANTIATE_TEST_SUITE_P(Tokens, ScanTokenTable,
                         testing::Values(
                             // A number takes the longest run of digits and points.
                             TokenCase{"12.5+X", 1, '$', 12.5, 4}, TokenCase{"X*007", 3, '$', 7, 3},
                             TokenCase{"2*3", 3, '$', 3, 1}, TokenCase{"1.5", 2, '$', 0.5, 2},
                             // An unreadable run: the digits before the error, the whole length.
                             TokenCase{"1..2", 1, '#', 1, 4}, TokenCase{"(1.2.3)", 2, '#', 12, 5},
                             // Anything else is one character; value and length stay.
                             TokenCase{"X+1", 2, '+', -1, -1}, TokenCase{"X+1", 1, 'X', -1, -1},
                             TokenCase{"\xC8(X)", 1, fnSin, -1, -1},
                             TokenCase{"P", 1, 'P', -1, -1}));

// "1+X" has positions 1 to 3, so 4 is the first one past the end; in an empty text even 1 is
// outside. The three outputs are shared by all the calls and compared once at the end, so a write
// by any call that leaves another value shows up there.
TEST(ScanToken, OutsideTheTextReadsNothing) {
  std::uint8_t kind = 'q';
  double value = 9;
  int length = 9;
  for (int position : {0, -1, 4, 5}) {
    EXPECT_FALSE(ScanToken("1+X", position, kind, value, length)) << position;
  }
  EXPECT_FALSE(ScanToken("", 1, kind, value, length));
  EXPECT_EQ(kind, 'q');
  EXPECT_EQ(value, 9);
  EXPECT_EQ(length, 9);
}

// 1 followed by 400 zeros is 1e400, beyond the largest double of about 1.8e308. The fault takes
// precedence over the '#' result: with "..5" appended the run is unreadable as well, yet it still
// overflows.
TEST(ScanToken, NumberBeyondTheDoubleRangeOverflowsAndWritesNothing) {
  std::uint8_t kind = 'q';
  double value = 9;
  int length = 9;
  const std::string huge = "1" + std::string(400, '0');
  for (const std::string& code : {huge, huge + ".5", huge + "..5"}) {
    // Caught by hand instead of with EXPECT_THROW, because the kind of the fault has to be checked
    // too.
    try {
      ScanToken(code, 1, kind, value, length);
      ADD_FAILURE() << "no fault for a " << code.size() << "-character number";
    } catch (const FloatingPointFault& fault) {
      EXPECT_EQ(fault.Kind(), TFaultKind::Overflow);
    }
  }
  EXPECT_EQ(kind, 'q');
  EXPECT_EQ(value, 9);
  EXPECT_EQ(length, 9);
}

// --- ToPostfix: programs -------------------------------------------------------

struct ProgramCase {
  const char* text;
  const char* program;  // as ProgramText writes it
};

class CompiledProgram : public testing::TestWithParam<ProgramCase> {};

// On success the conversion must both empty the error text and overwrite the whole array, so the
// test hands it a leftover message and a prefilled program.
TEST_P(CompiledProgram, HasTheseItems) {
  const ProgramCase& c = GetParam();
  TPostfixProgram program = Sentinel();
  std::string error = "Dělení nulou";  // left over from an earlier Draw
  ToPostfix(c.text, error, program);
  EXPECT_EQ(error, "") << "text «" << c.text << "»";
  EXPECT_EQ(ProgramText(program), c.program) << "text «" << c.text << "»";
  // Finds the first end marker, where the program's own items stop; everything from there on must
  // be end items as well.
  std::size_t end = 0;
  while (program[end].Kind != kindEnd) ++end;
  EXPECT_TRUE(TailIsEnd(program, end)) << "text «" << c.text << "»: all 256 items are written";
}

// The programs show the order of evaluation. "2^3^2" raises 2 to 3 first and then squares the 8,
// giving 64 and not 2^9 = 512. In "-x^2+3" the 0xC7 stands after the ^ and before the +, so x = 2
// gives -4 + 3 = -1.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, CompiledProgram,
    testing::Values(
        ProgramCase{"sin(x)", "X, 0xC8, %"}, ProgramCase{"-x^2+3", "X, $2, ^, 0xC7, $3, +, %"},
        ProgramCase{"2*(x-1)/x", "$2, X, $1, -, *, X, /, %"},
        ProgramCase{"2^3^2", "$2, $3, ^, $2, ^, %"}, ProgramCase{"-2*3", "$2, $3, *, 0xC7, %"},
        ProgramCase{"-x+3", "X, 0xC7, $3, +, %"}, ProgramCase{"sin(x)^2", "X, 0xC8, $2, ^, %"},
        ProgramCase{"pi*x", "$3.141592653589793, X, *, %"}, ProgramCase{"1,5*x", "$1.5, X, *, %"},
        ProgramCase{"sqrt(abs(x))", "X, 0xD0, 0xCF, %"},
        ProgramCase{"exp(-x^2/2)", "X, $2, ^, $2, /, 0xC7, 0xCA, %"},
        ProgramCase{"ln(x)*2^x", "X, 0xCB, $2, X, ^, *, %"},
        ProgramCase{"x^(-1)", "X, $1, 0xC7, ^, %"}));

// The numbers tell the groupings apart: "8/4/2" is 1 from the left but would be 4 from the right,
// and "5-3-1" is 1 instead of 3.
INSTANTIATE_TEST_SUITE_P(
    PrecedenceAndGrouping, CompiledProgram,
    testing::Values(
        // Every operator groups from the left.
        ProgramCase{"8/4/2", "$8, $4, /, $2, /, %"}, ProgramCase{"5-3-1", "$5, $3, -, $1, -, %"},
        ProgramCase{"8/4*2", "$8, $4, /, $2, *, %"}, ProgramCase{"5-3+1", "$5, $3, -, $1, +, %"},
        // ^ over * and /, those over + and -.
        ProgramCase{"1+2*3", "$1, $2, $3, *, +, %"}, ProgramCase{"1*2+3", "$1, $2, *, $3, +, %"},
        ProgramCase{"2*3^2", "$2, $3, $2, ^, *, %"}, ProgramCase{"2^3*2", "$2, $3, ^, $2, *, %"},
        ProgramCase{"(1+2)*3", "$1, $2, +, $3, *, %"},
        // A function binds to its bracket, before any operator after it.
        ProgramCase{"2^sin(x)", "$2, X, 0xC8, ^, %"},
        ProgramCase{"sin(cos(x))", "X, 0xC9, 0xC8, %"},
        ProgramCase{"sin(x)*cos(x)", "X, 0xC8, X, 0xC9, *, %"},
        // Unary minus negates the whole first term of its level.
        ProgramCase{"-sin(x)^2", "X, 0xC8, $2, ^, 0xC7, %"},
        ProgramCase{"-x*y-z", "X, Y, *, 0xC7, Z, -, %"},
        ProgramCase{"2*(-x+1)", "$2, X, 0xC7, $1, +, *, %"},
        ProgramCase{"-(-x)", "X, 0xC7, 0xC7, %"}));

// "+" leaves an empty program because the normalising drops a leading plus. In "*x" the operator
// waits until X is written and follows it, so the operand it lacks is noticed at evaluation.
INSTANTIATE_TEST_SUITE_P(
    OddButCompiled, CompiledProgram,
    testing::Values(
        // The conversion does not count operands; the evaluation does.
        ProgramCase{"+", "%"}, ProgramCase{"()", "%"}, ProgramCase{"-", "0xC7, %"},
        ProgramCase{"sin()", "0xC8, %"}, ProgramCase{"x+", "X, +, %"},
        ProgramCase{"2x", "$2, X, %"}, ProgramCase{"2pi", "$2, $3.141592653589793, %"},
        ProgramCase{"2(3)", "$2, $3, %"}, ProgramCase{"*x", "X, *, %"},
        // Brackets never reach the program; numbers are read whole.
        ProgramCase{"((x))", "X, %"}, ProgramCase{"007", "$7, %"}, ProgramCase{"0.5", "$0.5, %"},
        ProgramCase{"1,5", "$1.5, %"},
        ProgramCase{"k+n+r+s+t+y+z", "K, N, +, R, +, S, +, T, +, Y, +, Z, +, %"}));

// --- ToPostfix: refusals -------------------------------------------------------

// `count` copies of `unit`, joined by `separator`.
std::string Repeat(const std::string& unit, int count, const std::string& separator = "") {
  std::string text;
  // The separator goes before every copy but the first, so n copies carry n - 1 of them: 128 "x"
  // joined by "+" make 255 items.
  for (int i = 0; i < count; ++i) text += (i > 0 ? separator : "") + unit;
  return text;
}

struct RefusalCase {
  // Becomes the test's name through the lambda below, since the texts hold characters that
  // GoogleTest does not accept in names.
  std::string name;
  std::string text;
  const char* error;
};

class RefusedCompilation : public testing::TestWithParam<RefusalCase> {};

// The counterpart of a successful conversion: the message replaces the old text, and the program
// keeps every item it had.
TEST_P(RefusedCompilation, ReportsAndLeavesTheProgram) {
  const RefusalCase& c = GetParam();
  TPostfixProgram program = Sentinel();
  std::string error = "stale";
  ToPostfix(c.text, error, program);
  EXPECT_EQ(error, c.error);
  EXPECT_TRUE(SameItems(program, Sentinel())) << "the caller's program was written";
}

// Item counts: 128 X, 127 "+" and the minus make 256, the last "+" being popped at the end. With
// 129 X, the last X is itself the 256th item. In the bracket case "x+x" gives 3 items and the
// bracket 127 X and 126 "+", so the ")" pops the 256th. The nesting cases write few items and hit
// the other limit, 256 entries waiting at once: 256 brackets, or 128 functions with a bracket
// each.
INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedCompilation,
    testing::Values(
        RefusalCase{"Empty", "", "Chybny vyraz"},
        RefusalCase{"RefusedByTheCheck", "sin x", "Chybny vyraz"},
        RefusalCase{"CloseBeforeOpen", "x)+(x", "Chybny vyraz"},
        RefusalCase{"CloseBeforeOpenLater", "(x))+((x", "Chybny vyraz"},
        RefusalCase{"TwoPoints", "1..2", "Chybne cislo"},
        RefusalCase{"ThreeParts", "x*1.2.3", "Chybne cislo"},
        // The first fault in reading order wins.
        RefusalCase{"BadNumberBeforeBracket", "1..2)+(x", "Chybne cislo"},
        RefusalCase{"BracketBeforeBadNumber", "x)+(1..2", "Chybny vyraz"},
        // Limits of the fixed arrays: 256 items do not fit in front of the
        // end marker, whether the 256th comes from the final popping (a
        // leading unary minus), while reading, or at a ")".
        RefusalCase{"Items256AtTheEnd", "-" + Repeat("x", 128, "+"), "Chybny vyraz"},
        RefusalCase{"Items257WhileReading", Repeat("x", 129, "+"), "Chybny vyraz"},
        RefusalCase{"Items256AtABracket", "x+x-(" + Repeat("x", 127, "+") + ")", "Chybny vyraz"},
        RefusalCase{"Brackets256Deep", Repeat("(", 256) + "x" + Repeat(")", 256), "Chybny vyraz"},
        RefusalCase{"Functions128Deep", Repeat("sin(", 128) + "x" + Repeat(")", 128),
                    "Chybny vyraz"}),
    [](const testing::TestParamInfo<RefusalCase>& p) { return p.param.name; });

// The largest program that fits: items 0 to 254 and the end marker in the last place.
TEST(ToPostfix, ProgramOf255ItemsKeepsItsEndMarkerAtIndex255) {
  const std::string text = Repeat("x", 128, "+");  // 128 X and 127 "+"
  TPostfixProgram program = Sentinel();
  std::string error = "stale";
  ToPostfix(text, error, program);
  ASSERT_EQ(error, "");
  EXPECT_EQ(program[254].Kind, '+');
  EXPECT_EQ(program[255].Kind, kindEnd);
  EXPECT_EQ(program[255].Value, 0.0);

  enginetest::Variables vars;
  // 128 times 0.5 is 64, and each partial sum is exact in binary, so the result can be compared
  // for equality.
  vars.X = 0.5;
  EXPECT_EQ(EvaluatePostfix(program, error, vars.Pointers()), 64.0);
  EXPECT_EQ(error, "");
}

// One level below the refused depths. The second conversion reuses the filled program, so it also
// has to replace what the first one wrote.
TEST(ToPostfix, Nesting255DeepFits) {
  TPostfixProgram program = Sentinel();
  std::string error;
  ToPostfix(Repeat("(", 255) + "x" + Repeat(")", 255), error, program);
  EXPECT_EQ(error, "");
  EXPECT_EQ(ProgramText(program), "X, %");
  // 127 functions and their brackets: 254 entries waiting at once.
  ToPostfix(Repeat("sin(", 127) + "x" + Repeat(")", 127), error, program);
  EXPECT_EQ(error, "");
  // X is item 0, so the 127 functions take 1 to 127 and the end marker follows at 128.
  EXPECT_EQ(program[127].Kind, fnSin);
  EXPECT_EQ(program[128].Kind, kindEnd);
}

// Unlike a refusal, a fault leaves the error text as it was too. The number comes after "x+", so
// tokens already read must not have reached the caller's program either.
TEST(ToPostfix, NumberBeyondTheDoubleRangeOverflowsAndChangesNothing) {
  TPostfixProgram program = Sentinel();
  std::string error = "stale";
  EXPECT_THROW(ToPostfix("x+1" + std::string(400, '0'), error, program), FloatingPointFault);
  EXPECT_EQ(error, "stale");
  EXPECT_TRUE(SameItems(program, Sentinel()));
}

// The value is 1e-401, below the smallest positive double of about 4.9e-324. Too small a number is
// no fault, unlike one that is too large.
TEST(ToPostfix, TinyNumberUnderflowsToZero) {
  TPostfixProgram program = Sentinel();
  std::string error;
  ToPostfix("0." + std::string(400, '0') + "1", error, program);
  EXPECT_EQ(error, "");
  EXPECT_EQ(ProgramText(program), "$0, %");
}

}  // namespace
