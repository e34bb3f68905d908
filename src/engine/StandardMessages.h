/*
 * Supplies the message templates as constexpr pointers to English literals, from reading an
 * expression to evaluating it. QT_TRANSLATE_NOOP leaves the literal unchanged at run time and only
 * marks it for Qt's translation tools, so a text is also the key its translation is found by:
 * reword it and an existing translation no longer matches. The reader in StandardSyntax.cpp passes
 * such a pointer to Refuse with a list of strings, where the first string belongs to %1, the
 * second to %2 and so on. Renumbering the placeholders here therefore means reordering that list
 * wherever the text is used.
 */
#pragma once
// The texts of the standard notation's messages, English, marked for
// translation in the context "TStandard" (a window translates them; %1, %2,
// ... are filled with the words, positions and numbers of the case).
// Positions are written "5" for one character and "1–4" for a range.

#include "Standard.h"

namespace standardtext {

// ---- Reading.
inline constexpr const char* kEmpty = QT_TRANSLATE_NOOP("TStandard", "The expression is empty");
inline constexpr const char* kUnknownCharacter =
    QT_TRANSLATE_NOOP("TStandard", "Unknown character ‘%1’ at %2");
// %3 is the word split into known parts and joined by spaces: pix gives "pi x".
inline constexpr const char* kUnknownWordHint =
    QT_TRANSLATE_NOOP("TStandard", "Unknown word ‘%1’ at %2: write %3");
// Used when the split is a function word that can take one argument and one more part: sinx gives
// "sin x" for %3 and "sin(x)" for %4.
inline constexpr const char* kUnknownWordHints =
    QT_TRANSLATE_NOOP("TStandard", "Unknown word ‘%1’ at %2: write %3 or %4");
// The definition in braces is a fixed example; only %1 and %2 are filled in.
inline constexpr const char* kPiecewiseHint = QT_TRANSLATE_NOOP(
    "TStandard",
    "Unknown word ‘%1’ at %2: write a piecewise definition as {x < 0: -x, x ≥ 0: x^2}");
// %1 is the whole run of digits and points, so 1.2.3 is quoted in full and not just its valid
// start 1.2.
inline constexpr const char* kBadNumber = QT_TRANSLATE_NOOP("TStandard", "‘%1’ at %2 is no number");
// For a number that is well formed but not finite once stored as a double.
inline constexpr const char* kNumberTooLarge =
    QT_TRANSLATE_NOOP("TStandard", "The number ‘%1’ at %2 is too large");
// %1 spans both numbers and %2 joins them with a star: "2 3" gives 1–3 and 2*3.
inline constexpr const char* kTwoNumbers = QT_TRANSLATE_NOOP(
    "TStandard",
    "Two numbers side by side at %1: write %2 for their product, or leave out the space");
// %1 is the factor in front, %2 the position of the number: x2 gives x and 2. The 2x and x^2 in
// the text are fixed examples.
inline constexpr const char* kNumberAfter = QT_TRANSLATE_NOOP(
    "TStandard",
    "A number after ‘%1’ at %2: write the number first for a product (2x), or ^ for a power "
    "(x^2)");
// The missing sign comes first, then the open one and its position: "(x + 1" gives ")", "(" and 1.
inline constexpr const char* kMissingClose =
    QT_TRANSLATE_NOOP("TStandard", "Missing ‘%1’ for the ‘%2’ at %3");
inline constexpr const char* kUnopened =
    QT_TRANSLATE_NOOP("TStandard", "‘%1’ at %2 has no ‘%3’ before it");
inline constexpr const char* kEmptyBrackets =
    QT_TRANSLATE_NOOP("TStandard", "Empty brackets at %1");
// The position is that of the sign before the gap, since the gap itself has no column.
inline constexpr const char* kMissingOperand =
    QT_TRANSLATE_NOOP("TStandard", "Something is missing after ‘%1’ at %2");
inline constexpr const char* kMissingAtEnd =
    QT_TRANSLATE_NOOP("TStandard", "Something is missing at the end");
inline constexpr const char* kUnexpected = QT_TRANSLATE_NOOP("TStandard", "Unexpected ‘%1’ at %2");
inline constexpr const char* kDecimalComma = QT_TRANSLATE_NOOP(
    "TStandard",
    "A comma at %1 separates the arguments of a function: write %2 for a decimal number");
// Opening and closing bar look alike, so they are part of the text and %1 is the position, unlike
// in kMissingClose.
inline constexpr const char* kMissingBar =
    QT_TRANSLATE_NOOP("TStandard", "Missing ‘|’ for the ‘|’ at %1");
inline constexpr const char* kFunctionNeedsArgument =
    QT_TRANSLATE_NOOP("TStandard", "%1 at %2 needs an argument: write %1 x or %1(x)");
// %3 is a string because it can be a range: log with three arguments gives "1–2" for %3 and 3 for
// %4.
inline constexpr const char* kArgumentCount =
    QT_TRANSLATE_NOOP("TStandard", "%1 at %2 takes %3 arguments, not %4");
// Separate from kArgumentCount for the singular, and with one placeholder less: the count found is
// %3 here and %4 there.
inline constexpr const char* kOneArgument =
    QT_TRANSLATE_NOOP("TStandard", "%1 at %2 takes one argument, not %3");
inline constexpr const char* kNeedsBrackets =
    QT_TRANSLATE_NOOP("TStandard", "%1 at %2 takes its arguments in brackets: %1(%3)");
// The suggestion puts an a in front of the word in %1: sin gives "asin x".
inline constexpr const char* kInverseByPower = QT_TRANSLATE_NOOP(
    "TStandard", "%1^-1 at %2 would be read as 1/%1: write a%1 x for the inverse function");
inline constexpr const char* kPowerOfFunction =
    QT_TRANSLATE_NOOP("TStandard", "The power of %1 at %2 must be a number: write (%1 x)^n");
// %1 is the quoted condition, used twice. The text names no position; the refusal carries the
// columns beside it.
inline constexpr const char* kConditionAsValue =
    QT_TRANSLATE_NOOP("TStandard",
                      "%1 is a condition, not a value: use it in a piecewise definition "
                      "{%1: …}");
inline constexpr const char* kValueAsCondition =
    QT_TRANSLATE_NOOP("TStandard", "%1 is a value, not a condition: compare it, as in %1 > 0");
// %1 runs from the opening brace to the comma after the piece that lacks a condition.
inline constexpr const char* kMissingColon =
    QT_TRANSLATE_NOOP("TStandard",
                      "Only the last piece of the definition at %1 may go without a condition: "
                      "write condition: value");
inline constexpr const char* kEmptyPiecewise = QT_TRANSLATE_NOOP("TStandard", "Empty braces at %1");

// ---- The left side of "=".
inline constexpr const char* kBadLeftSide = QT_TRANSLATE_NOOP(
    "TStandard",
    "The left side of ‘=’ at %1 must be y, a name, or a name with its letter, as in f(x)");
inline constexpr const char* kNothingAfterEquals =
    QT_TRANSLATE_NOOP("TStandard", "Nothing after ‘=’ at %1");
inline constexpr const char* kSecondEquals = QT_TRANSLATE_NOOP(
    "TStandard", "A second ‘=’ at %1: compare inside a piecewise definition, as in {x = 0: 1, 0}");
// %1 is the variable in all three places: "x = 2" is answered with "y = …" or "f(x) = …".
inline constexpr const char* kVariableEquation =
    QT_TRANSLATE_NOOP("TStandard", "%1 = … is not a function of %1: write y = … or f(%1) = …");
inline constexpr const char* kReservedName =
    QT_TRANSLATE_NOOP("TStandard", "%1 is a word of the notation and cannot be defined");

// ---- Names.
inline constexpr const char* kNotAVariable =
    QT_TRANSLATE_NOOP("TStandard", "%1 at %2 is not a variable here: the variable is %3");
inline constexpr const char* kConstantReadsVariable = QT_TRANSLATE_NOOP(
    "TStandard", "The constant %1 cannot depend on %2: write %1(%2) = … for a function");
inline constexpr const char* kFunctionWithoutArgument =
    QT_TRANSLATE_NOOP("TStandard", "%1 at %2 is a function: write %1(x)");
inline constexpr const char* kUndefinedFunction = QT_TRANSLATE_NOOP(
    "TStandard", "%1 at %2 is not defined: define %1(x) = … to use its derivative");
inline constexpr const char* kTooManyPrimes = QT_TRANSLATE_NOOP(
    "TStandard", "%1 at %2: derivatives up to the third, %1'''(x), can be formed");
inline constexpr const char* kDefinedTwice =
    QT_TRANSLATE_NOOP("TStandard", "%1 at %2 is defined more than once");
inline constexpr const char* kCycle =
    QT_TRANSLATE_NOOP("TStandard", "%1 is defined through itself: %2");
// No macro here: the pointer is that of kStandardInDefinition, which comes in through Standard.h,
// so both names share one text.
inline constexpr const char* kInDefinition = kStandardInDefinition;
// The reader picks this text when a prime follows a defined constant and kUndefinedFunction when
// the name is unknown; both take the same two strings.
inline constexpr const char* kDerivativeOfConstant =
    QT_TRANSLATE_NOOP("TStandard", "%1 at %2 is a constant: only a function has a derivative");
inline constexpr const char* kDerivativeOfWord = QT_TRANSLATE_NOOP(
    "TStandard",
    "Only a defined function has a derivative here: define f(x) = %1(x) and write f'(x)");
inline constexpr const char* kNoDerivativeRule =
    QT_TRANSLATE_NOOP("TStandard", "The derivative of %1 at %2 cannot be formed");
inline constexpr const char* kNotDerivable =
    QT_TRANSLATE_NOOP("TStandard", "The derivative of this expression cannot be formed");
inline constexpr const char* kNoDerivativeOf =
    QT_TRANSLATE_NOOP("TStandard", "The derivative of %1 cannot be formed");
inline constexpr const char* kTooLong = QT_TRANSLATE_NOOP(
    "TStandard", "The expression is too long to compile: it needs more than 255 steps");

// ---- Evaluation: a function's argument outside its domain. %1 the function,
// %2 the argument's text, %3 its value.
inline constexpr const char* kPositiveOnly =
    QT_TRANSLATE_NOOP("TStandard", "%1 is defined for %2 > 0 only (%2 = %3)");
// Takes the same three strings as kPositiveOnly, so one can replace the other without touching the
// argument list.
inline constexpr const char* kTooCloseToZero =
    QT_TRANSLATE_NOOP("TStandard", "%1 is defined for %2 > 0 only (%2 = %3, too close to 0)");
inline constexpr const char* kNonNegativeOnly =
    QT_TRANSLATE_NOOP("TStandard", "%1 is defined for %2 ≥ 0 only (%2 = %3)");
inline constexpr const char* kUnitRangeOnly =
    QT_TRANSLATE_NOOP("TStandard", "%1 is defined for -1 ≤ %2 ≤ 1 only (%2 = %3)");
inline constexpr const char* kOpenUnitRangeOnly =
    QT_TRANSLATE_NOOP("TStandard", "%1 is defined for -1 < %2 < 1 only (%2 = %3)");
inline constexpr const char* kAtLeastOneOnly =
    QT_TRANSLATE_NOOP("TStandard", "%1 is defined for %2 ≥ 1 only (%2 = %3)");
inline constexpr const char* kPole = QT_TRANSLATE_NOOP(
    "TStandard", "%1 is not defined at 0 and the negative whole numbers (%2 = %3)");
// No function name here, so the numbers shift: %1 is the argument and %2 its value, where the
// texts above use %2 and %3.
inline constexpr const char* kFactorialPole =
    QT_TRANSLATE_NOOP("TStandard", "%1! is not defined for the negative whole numbers (%1 = %2)");
inline constexpr const char* kTangentPole =
    QT_TRANSLATE_NOOP("TStandard", "%1 is not defined at %2 = %3, where the cosine is 0");
inline constexpr const char* kDivisionByZero =
    QT_TRANSLATE_NOOP("TStandard", "Division by zero: %1 = %2");
inline constexpr const char* kDivisionByNearZero =
    QT_TRANSLATE_NOOP("TStandard", "Division by zero: %1 = %2, too close to 0");
// The exponent comes first, then the base and its value; the letters in root(n, x) are fixed text.
inline constexpr const char* kNegativeBase = QT_TRANSLATE_NOOP(
    "TStandard",
    "A power with the exponent %1 needs a base > 0 (%2 = %3): write root(n, x) for a root "
    "of a negative number");
inline constexpr const char* kZeroNegativePower =
    QT_TRANSLATE_NOOP("TStandard", "0 has no negative power (%1 = %2, exponent %3)");
inline constexpr const char* kRootDegree =
    QT_TRANSLATE_NOOP("TStandard", "root(n, x) needs a whole number n ≥ 1 (n = %1)");
inline constexpr const char* kEvenRoot =
    QT_TRANSLATE_NOOP("TStandard", "An even root is defined for %1 ≥ 0 only (%1 = %2)");
inline constexpr const char* kAngleOfOrigin =
    QT_TRANSLATE_NOOP("TStandard", "atan2(y, x) is not defined for y = x = 0");
inline constexpr const char* kModuloZero =
    QT_TRANSLATE_NOOP("TStandard", "mod(a, b) needs b ≠ 0 (%1 = %2)");
// %1 is a position here, not a function; %2 and %3 are the name and value at which no piece
// applies.
inline constexpr const char* kNoPiece =
    QT_TRANSLATE_NOOP("TStandard", "No piece of the definition at %1 applies at %2 = %3");
inline constexpr const char* kNoDerivative =
    QT_TRANSLATE_NOOP("TStandard", "%1 has no derivative where %2 = %3");
inline constexpr const char* kNoDerivativeAtJump =
    QT_TRANSLATE_NOOP("TStandard", "%1 has no derivative at its jump, where %2 = %3");
// The brackets hold a single placeholder where the two texts above have "%2 = %3", so the list has
// two strings, not three.
inline constexpr const char* kNoDerivativeAtTie =
    QT_TRANSLATE_NOOP("TStandard", "%1 has no derivative where its arguments are equal (%2)");
inline constexpr const char* kUndefinedAt =
    QT_TRANSLATE_NOOP("TStandard", "%1 is not defined at %2 = %3");
inline constexpr const char* kLogBaseOne =
    QT_TRANSLATE_NOOP("TStandard", "The base of a logarithm must not be 1 (%1 = %2)");
inline constexpr const char* kNotDefinedAt =
    QT_TRANSLATE_NOOP("TStandard", "The expression is not defined at %1 = %2");
inline constexpr const char* kTooDeep =
    QT_TRANSLATE_NOOP("TStandard", "The expression is nested too deeply at %1");

}  // namespace standardtext
