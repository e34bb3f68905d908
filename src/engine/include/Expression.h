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
///   < 1e-15 in magnitude): the operation's message, 0 returned;
/// - an operator or function with too few values, or an empty stack at the
///   end: "Chybný výraz", 0 returned;
/// - more than one value at the end: "Chybný výraz", the top value returned.
/// Faults of the run time pass through with errorText empty: Overflow for a
/// result beyond the double range, ZeroDivide for a negative power whose
/// running value became 0, InvalidOperation for a power's exponent or a
/// factorial's argument beyond 32 bits.
///
/// Allocates nothing, with one exception: writing a message reuses
/// errorText's buffer, which allocates only when errorText.capacity() is
/// below the message's length (39 bytes at most). A caller that evaluates
/// in a loop and wants no allocation at all reserves 64 bytes once.
double EvaluatePostfix(const TPostfixProgram& program, std::string& errorText,
                       const TVariables& vars);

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
