#pragma once
// The expression engine: checking and normalising an expression text into
// the code form, compiling the code form into a postfix program, and
// evaluating that program. No Qt and no form: the plot window forwards its
// ToPostfix and EvaluatePostfix to these routines.
//
// Errors travel as text (one of the messages below); an empty error text
// means success. Floating-point faults are raised by the numeric run time
// (FloatingPointFault) and are not caught here.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Numeric.h"

// One-byte codes of the code form and of the program's item kinds.
inline constexpr unsigned char opNeg = 0xC7;     ///< unary minus
inline constexpr unsigned char fnSin = 0xC8;     ///< SIN
inline constexpr unsigned char fnCos = 0xC9;     ///< COS
inline constexpr unsigned char fnExp = 0xCA;     ///< EXP
inline constexpr unsigned char fnLn = 0xCB;      ///< LN
inline constexpr unsigned char fnArcTan = 0xCC;  ///< ARCTAN
inline constexpr unsigned char fnTan = 0xCD;     ///< TAN
inline constexpr unsigned char fnSqr = 0xCE;     ///< SQR (the square)
inline constexpr unsigned char fnSqrt = 0xCF;    ///< SQRT
inline constexpr unsigned char fnAbs = 0xD0;     ///< ABS
inline constexpr unsigned char fnArcSin = 0xD1;  ///< ARCSIN
inline constexpr unsigned char fnArcCos = 0xD2;  ///< ARCCOS
inline constexpr unsigned char fnFact = 0xD3;    ///< FA (factorial)

/// Item kinds that are not characters of the code form.
inline constexpr unsigned char kindNumber = '$';     ///< a number item
inline constexpr unsigned char kindBadNumber = '#';  ///< a token that is no readable number
inline constexpr unsigned char kindEnd = '%';        ///< the end of a program

// The items of the standard notation (Standard.h). Only its compiler
// (CompileStandard, DeriveProgram) writes them: the code form has no byte
// for them, NormalizeExpression and ToPostfix never produce them, and no
// program that ToPostfix writes meets them. EvaluatePostfix carries each out
// by the rule given here.
// Every result is computed in the extended type and stored as a double by
// StoreReal (Overflow beyond the double range), as for the items above; the
// functions named are the C library's long double ones. A refusal writes the
// message named and ends the evaluation with 0, like a domain error above.
//
// Functions of the top value x:
inline constexpr unsigned char fnLog10 = 0xD4;   ///< log10l(x); x < 1e-15: msgOutsideDomain
inline constexpr unsigned char fnLog2 = 0xD5;    ///< log2l(x); x < 1e-15: msgOutsideDomain
inline constexpr unsigned char fnCbrt = 0xD6;    ///< cbrtl(x), every x
inline constexpr unsigned char fnSinh = 0xD7;    ///< sinhl(x)
inline constexpr unsigned char fnCosh = 0xD8;    ///< coshl(x)
inline constexpr unsigned char fnTanh = 0xD9;    ///< tanhl(x)
inline constexpr unsigned char fnArSinh = 0xDA;  ///< asinhl(x)
inline constexpr unsigned char fnArCosh = 0xDB;  ///< acoshl(x); x < 1: msgOutsideDomain
inline constexpr unsigned char fnArTanh = 0xDC;  ///< atanhl(x); |x| >= 1: msgOutsideDomain
/// tgammal(x); x = 0 or a negative whole number (its poles): msgOutsideDomain
inline constexpr unsigned char fnGamma = 0xDD;
inline constexpr unsigned char fnFloor = 0xDE;  ///< the largest whole number <= x (exact; -0 stays)
inline constexpr unsigned char fnCeil = 0xDF;   ///< the smallest whole number >= x (exact)
/// The nearest whole number, halves away from zero: 2.5 gives 3, -2.5 gives -3 (exact)
inline constexpr unsigned char fnRound = 0xE0;
/// x - trunc(x), exact, with the sign of x: -1.25 gives -0.25 (and +-0 for whole x)
inline constexpr unsigned char fnFrac = 0xE1;
inline constexpr unsigned char fnSign = 0xE2;  ///< 1 for x > 0, -1 for x < 0, +0 for +-0
//
// Operators on a (pushed first) and b (the top value), which leave one value:
/// atan2l(a, b): the angle of the point (b, a), in -pi .. pi; a = b = 0
/// (either sign): msgOutsideDomain
inline constexpr unsigned char opAtan2 = 0xE3;
/// The a-th root of b. a must be a whole number >= 1, else msgOutsideDomain;
/// a = 1 gives b, a = 2 the square root (b < 0: msgNegativeRoot), a = 3
/// cbrtl(b); beyond, powl(|b|, 1 / a) with 1 / a in the extended type,
/// negated for b < 0 when a is odd; b < 0 with an even a: msgOutsideDomain.
inline constexpr unsigned char opRoot = 0xE4;
/// a mod b with the sign of b: r = fmodl(a, b) (exact); when r != 0 and its
/// sign differs from b's, r + b (rounded, so it may reach b itself); r = 0
/// gives +0. |b| < 1e-15: msgDivisionByZero.
inline constexpr unsigned char opMod = 0xE5;
inline constexpr unsigned char opMin = 0xE6;  ///< b if b < a, else a (exact)
inline constexpr unsigned char opMax = 0xE7;  ///< b if b > a, else a (exact)
// Comparisons give 1 when they hold and +0 when not.
inline constexpr unsigned char opLess = 0xE8;          ///< a < b
inline constexpr unsigned char opLessEqual = 0xE9;     ///< a <= b
inline constexpr unsigned char opGreater = 0xEA;       ///< a > b
inline constexpr unsigned char opGreaterEqual = 0xEB;  ///< a >= b
inline constexpr unsigned char opEqual = 0xEC;         ///< a = b (-0 equals +0)
inline constexpr unsigned char opNotEqual = 0xED;      ///< a != b
/// b: a is dropped. Evaluating a first makes its domain the result's too
/// (a derivative is refused wherever its function is).
inline constexpr unsigned char opThen = 0xEE;
//
// Control items. Their Value is a whole number n, exactly; any other Value,
// and for a jump a target beyond index 255, makes the item malformed
// ("Chybný výraz", 0 returned). Jumps only go forward, so every item runs
// once at most; a jump may pass an end marker.
/// Takes the top value off the stack; when it is 0 (either sign) the next
/// item is the one n places on (n >= 1), otherwise the one right behind. The
/// stack may become empty here, as it is at the start: an operator or
/// function that follows then lacks its value.
inline constexpr unsigned char kindJumpUnless = 0xEF;
/// The next item is the one n places on (n >= 1); the stack is unchanged.
inline constexpr unsigned char kindJump = 0xF0;
/// Copies the top value into slot n (0 .. 63); the stack is unchanged.
inline constexpr unsigned char kindStore = 0xF1;
/// Pushes the value of slot n (0 .. 63), which must have been stored during
/// this evaluation.
inline constexpr unsigned char kindLoad = 0xF2;
/// Refuses with msgNoValue: a piecewise definition none of whose pieces
/// applies, or a derivative where there is none (|x| at 0).
inline constexpr unsigned char kindNoValue = 0xF3;

/// The twelve function words, upper case, in the order of their codes'
/// table: ABS SIN SQR SQRT COS ARCTAN ARCSIN ARCCOS EXP LN TAN FA.
extern const std::array<std::string_view, 12> FunctionNames;

/// The engine's messages, byte for byte (UTF-8 where accented).
inline constexpr std::string_view msgBadExpression = "Chybny vyraz";     ///< refused text
inline constexpr std::string_view msgBadNumber = "Chybne cislo";         ///< unreadable number
inline constexpr std::string_view msgMalformedProgram = "Chybný výraz";  ///< operand count wrong
inline constexpr std::string_view msgDivisionByZero = "Dělení nulou";
inline constexpr std::string_view msgBadPowerBase = "Nepřípustný základ reálné mocniny";
inline constexpr std::string_view msgBadLogArgument = "Nepřípustný argument logaritmu";
inline constexpr std::string_view msgUndefinedTangent = "Nedefinovaný tangens";
inline constexpr std::string_view msgNegativeRoot = "Záporný argument odmocniny";
inline constexpr std::string_view msgBadArcSin = "Nepřípustný argument arcsin";
inline constexpr std::string_view msgBadArcCos = "Nepřípustný argument arccos";
inline constexpr std::string_view msgBadFactorial = "Nepřípustný argument faktoriálu";

// Marks an English text for translation where it is shown, under a context;
// lupdate collects what it marks. The engine has no Qt: without Qt's own
// definition (the same) the mark is the text itself.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

/// The messages of the standard notation's items (see above), English, in
/// the context "TStandard". CompileStandard's programs refuse with them, or
/// with the messages above; DescribeRefusal (Standard.h) says which function
/// refused where, and why.
inline constexpr std::string_view msgOutsideDomain =
    QT_TRANSLATE_NOOP("TStandard", "The argument is outside the function's domain");
inline constexpr std::string_view msgNoValue = QT_TRANSLATE_NOOP("TStandard", "No value here");

/// One item of a compiled expression: Kind ('$', a variable letter, an
/// operator, opNeg, a function code or '%') and Value (the number of a '$'
/// item, 0 otherwise).
struct TPostfixItem {
  std::uint8_t Kind;
  double Value;
};

/// A compiled expression: exactly 256 items, read from index 0 to the first
/// '%'; at most 255 items stand in front of the end marker.
using TPostfixProgram = std::array<TPostfixItem, 256>;

/// Where the eight variables K N R S T X Y Z are read from when a program
/// runs. Each pointer must stay valid for the evaluation.
struct TVariables {
  const double* K;
  const double* N;
  const double* R;
  const double* S;
  const double* T;
  const double* X;
  const double* Y;
  const double* Z;
};

/// Checks an expression text and rewrites it into the code form. Returns
/// exactly "Chybny vyraz" when the text is empty or refused: a character other
/// than digits, "( ) * + - . / ^", "," (read as ".") and the letters
/// A B C E F I K L N O P Q R S T X Y Z in either case; two operators side by
/// side or one before ")"; a point without a digit or point on both sides; a
/// word (longest run of letters) that is neither a variable K N R S T X Y Z,
/// nor PI, nor a word of FunctionNames followed directly by "("; or unequal
/// counts of "(" and ")". Otherwise returns the code form: the text upper
/// case, commas as points, each function word as its code, PI as "P", a
/// leading "+" or one after "(" dropped and a "-" there as opNeg. The order
/// of operands is not checked: "2X", "X+" and "()" pass ("+" gives "").
std::string NormalizeExpression(std::string text);

/// Reads one token of a code form at a 1-based position. Returns false, and
/// writes nothing, when the position lies outside the text (behind the last
/// character, or below 1). Otherwise returns true and: a run of digits and
/// points (the longest one starting there) gives kind '$', or '#' when
/// ParseReal refuses the run ("1..2"), value the run's number rounded to a
/// double (for '#', the digits read before the error) and length the run's
/// length; any other character gives that byte as the kind and leaves value
/// and length untouched. A run beyond the double range raises Overflow,
/// also when it is unreadable, and then nothing is written.
bool ScanToken(const std::string& code, int position, std::uint8_t& kind, double& value,
               int& length);

/// Compiles an expression text into program (postfix order; precedence and
/// grouping as commented in Postfix.cpp). On success errorText is emptied and
/// all 256 items of program are written: the program, then '%' with value 0
/// up to index 255. On failure errorText gets "Chybny vyraz" (text refused by
/// NormalizeExpression, a ")" without its "(", a program that would need more
/// than 255 items, or more than 255 brackets, operators and functions waiting
/// at one time) or "Chybne cislo" (a number ParseReal refuses), and program
/// is not touched. A number beyond the double range raises Overflow; then
/// neither errorText nor program is changed. The operand count is not
/// checked: "2X" or "X+" compile, and EvaluatePostfix refuses them.
void ToPostfix(std::string text, std::string& errorText, TPostfixProgram& program);

/// Evaluates a program (read from index 0 to its first '%', or to its end)
/// with the variables read through vars when their items are reached. The
/// caller's program is never changed.
///
/// If errorText is "Chybny vyraz" or "Chybne cislo" at entry, nothing is
/// evaluated, errorText keeps its message and 0 is returned. Otherwise
/// errorText is emptied and the result is the program's single value, or
/// errorText gets a message and the evaluation stops:
/// - a domain error (division by |b| < 1e-15, ln, tan, sqrt, arcsin,
///   arccos, the factorial of a negative, fractional or >= 13 argument, a
///   fractional power of a base <= 1e-15 or a negative power of a base
///   < 1e-15 in magnitude; the refusals of the standard notation's items):
///   the operation's message, 0 returned;
/// - an operator or function with too few values, an empty stack at the
///   end, or a malformed control item: "Chybný výraz", 0 returned;
/// - more than one value at the end: "Chybný výraz", the top value returned.
/// Faults of the run time pass through with errorText empty: Overflow for a
/// result beyond the double range, ZeroDivide for a negative power whose
/// running value became 0, InvalidOperation for a power's exponent or a
/// factorial's argument beyond 32 bits.
///
/// Allocates nothing, with one exception: writing a message reuses
/// errorText's buffer, which allocates only when errorText.capacity() is
/// below the message's length (45 bytes at most). A caller that evaluates
/// in a loop and wants no allocation at all reserves 64 bytes once.
double EvaluatePostfix(const TPostfixProgram& program, std::string& errorText,
                       const TVariables& vars);

/// Where an evaluation ended with a message: the index of the item that
/// refused (-1 when the end marker found the stack empty or values left
/// over, or when errorText held a conversion message at entry) and the values
/// it refused: x for a function (in A), a and b for an operator (0 where an
/// item has fewer).
struct TRefusalSite {
  std::int32_t Item = -1;
  double A = 0;
  double B = 0;
};

/// EvaluatePostfix, the same evaluation with the same results, messages and
/// faults, which also fills site when errorText gets a message (and leaves
/// it alone otherwise). For saying which part of an expression refused; the
/// sampling loops call the plain form, and ask again at the one sample that
/// refused.
double EvaluatePostfix(const TPostfixProgram& program, std::string& errorText,
                       const TVariables& vars, TRefusalSite& site);

/// x to the power n: a running value starting at 1 is multiplied by x |n|
/// times (2^31 times for n = -2^31), each product rounded to a double; for
/// n < 0 the result is 1 / (the full positive power), rounded to a double.
/// x^0 = 1 for every x. Raises Overflow when a step (or the reciprocal)
/// leaves the double range and ZeroDivide when a negative power's running
/// value has become 0. Stops early, with the same result, once the running
/// value repeats (0, base +-1, a denormal that rounds back to itself); other
/// bases near 1 take all |n| steps. Polls PollInterrupt (Interrupt.h) every
/// 65536 steps; a DrawInterrupted thrown there passes through.
double IntPower(std::int32_t n, double x);

/// n! in 32-bit arithmetic without recursion: 1 for n <= 1, exact up to
/// n = 12 (479001600). From 13 on the product wraps: the low 32 bits of n!
/// read as a signed number (1932053504 for 13, 0 from 34 on). The evaluator
/// refuses arguments from 13 on rather than show such a number.
std::int32_t Factorial(std::int32_t n);
