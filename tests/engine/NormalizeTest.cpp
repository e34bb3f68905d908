// Checking and normalising expression texts into the code form.
#include <gtest/gtest.h>

#include <string>

#include "Expression.h"

namespace {

struct CodeCase {
  const char* text;
  std::string code;  // expected code form, bytes
};

// Code bytes are written as separate literals: "\xC7" "2" would otherwise
// read as one escape.
const std::string kNeg = "\xC7";

class AcceptedText : public testing::TestWithParam<CodeCase> {};

TEST_P(AcceptedText, GivesTheCodeForm) {
  const CodeCase& c = GetParam();
  EXPECT_EQ(NormalizeExpression(c.text), c.code) << "text «" << c.text << "»";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AcceptedText,
    testing::Values(
        // Case does not matter; function words become their code.
        CodeCase{"sin(x)", "\xC8(X)"}, CodeCase{"SIN(X)", "\xC8(X)"}, CodeCase{"Sin(x)", "\xC8(X)"},
        CodeCase{"exp(1)", "\xCA(1)"}, CodeCase{"sqrt(x)", "\xCF(X)"},
        CodeCase{"sqr(x)", "\xCE(X)"}, CodeCase{"arccos(x)", "\xD2(X)"},
        CodeCase{"fa(n)", "\xD3(N)"}, CodeCase{"ln(x)", "\xCB(X)"}, CodeCase{"cos(x)", "\xC9(X)"},
        CodeCase{"arctan(x)", "\xCC(X)"}, CodeCase{"tan(x)", "\xCD(X)"},
        CodeCase{"abs(x)", "\xD0(X)"}, CodeCase{"arcsin(x)", "\xD1(X)"},
        CodeCase{"sqrt(abs(x))", "\xCF(\xD0(X))"},
        // Decimal comma.
        CodeCase{"1,5*x", "1.5*X"}, CodeCase{"0,5", "0.5"}, CodeCase{"0.5", "0.5"},
        // Unary signs: only at the start or directly after "(".
        CodeCase{"-x^2+3", kNeg + "X^2+3"}, CodeCase{"x-1", "X-1"},
        CodeCase{"2*(-3)", "2*(" + kNeg + "3)"}, CodeCase{"-2*3", kNeg + "2*3"},
        CodeCase{"+x", "X"}, CodeCase{"(+x)", "(X)"}, CodeCase{"+", ""}, CodeCase{"-", kNeg},
        CodeCase{"x+", "X+"},
        // PI, variables, and words that only the later stages judge.
        CodeCase{"pi", "P"}, CodeCase{"2*pi", "2*P"}, CodeCase{"pi(2)", "P(2)"},
        CodeCase{"s*n", "S*N"}, CodeCase{"s+r", "S+R"}, CodeCase{"s/n", "S/N"},
        CodeCase{"k+t+y+z", "K+T+Y+Z"}, CodeCase{"2x", "2X"}, CodeCase{"2pi", "2P"},
        CodeCase{"x(1)", "X(1)"}, CodeCase{"()", "()"}, CodeCase{"sin()", "\xC8()"},
        CodeCase{"*x", "*X"}, CodeCase{"(*x)", "(*X)"}, CodeCase{"x2", "X2"},
        // Points are checked for neighbours only; the reading refuses these.
        CodeCase{"1..2", "1..2"}, CodeCase{"1.2.3", "1.2.3"}, CodeCase{"1,,2", "1..2"},
        // Only the bracket counts are compared here.
        CodeCase{"x)+(x", "X)+(X"}));

class RefusedText : public testing::TestWithParam<const char*> {};

TEST_P(RefusedText, GivesTheErrorText) {
  EXPECT_EQ(NormalizeExpression(GetParam()), "Chybny vyraz") << "text «" << GetParam() << "»";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedText,
    testing::Values("",  // nothing to draw
                         // Characters outside the language.
                    "sin x", "sin 2", "x_1", "x y", "x\xC3\xA9", "\xE1", "d", "x;", "x=1", "2%",
                    // Operators side by side or before ")".
                    "2*-3", "(x+)", "x++1", "x^*2", "--x",
                    // Words.
                    "sinx", "sin", "xy", "e", "a", "p", "b", "2q", "i", "o", "pix", "sin2",
                    "foo(x)", "cos+1", "ln", "fa", "abs x",
                    // Numbers without a digit on both sides of the point; no exponent part.
                    ".5", "5.", "1.", ".", "x+.5", "1e5", "2.5E-3",
                    // Bracket counts differ.
                    "(x", "x)", "((x)"));

TEST(NormalizeExpression, LeavesTheCallersTextAlone) {
  const std::string text = "sin(x)";
  const std::string code = NormalizeExpression(text);
  EXPECT_EQ(text, "sin(x)");
  EXPECT_EQ(code, "\xC8(X)");
}

}  // namespace
