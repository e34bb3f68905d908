#pragma once
// The standard notation: expressions as people write them («2x+1»,
// «sin 2x», «e^-x», «|x|», «{x < 0: -x, x^2}»), with definitions that others
// use (f(x) = x^2 - 1, a = 2), their derivatives f'(x) and f''(x), and
// messages that say where and why a text is refused. A second way into the
// same engine: CompileStandard writes an ordinary TPostfixProgram, which
// EvaluatePostfix evaluates like any other, with the items of Expression.h
// (the control panel's language's and the standard notation's own). The
// control panel's language itself (NormalizeExpression, ToPostfix) is
// untouched by it.
//
// The notation is described for users in the README ("The standard
// notation"). In short, from the loosest binding to the tightest:
//
//   row        = [ ( "y" | name "(" letter ")" | name ) "=" ] condition
//   condition  = conjunct { "or" conjunct }
//   conjunct   = negation { "and" negation }
//   negation   = "not" negation | comparison
//   comparison = sum { ( "<" | "<=" | ">" | ">=" | "=" | "!=" ) sum }   chained: 0 < x < 1
//   sum        = term { ( "+" | "-" ) term }
//   term       = signed { ( "*" | "/" ) signed | power }                 2x, x sin x, 3(x+1)
//   signed     = ( "-" | "+" ) signed | power                           -x^2 = -(x^2)
//   power      = postfix [ "^" signed ]                                 2^3^2 = 2^9
//   postfix    = primary { "!" | "°" | "²" | "³" }
//   primary    = number | constant | letter | "(" condition ")" | "|" condition "|"
//              | "{" piece { "," piece } "}" | function arguments | name [ "'"... ] "(" sum ")"
//   piece      = condition ":" sum | sum (the last piece only: otherwise)
//   arguments  = [ "^" number | "²" | "³" ] ( "(" sum { "," sum } ")" | bare-argument )
//
// A value must be a sum and a condition a comparison (or a combination of
// them); each is refused where the other is expected. The bare argument of
// a function word without brackets is the implicit product that follows it
// (sin 2x = sin(2x), ln x^2 = ln(x^2)), up to the next operator outside
// brackets or function word (sin x cos x = sin(x) cos(x)).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Expression.h"

/// How CompileStandard reads a text.
struct TStandardOptions {
  /// The letter of the row's variable, read from its item: one of the
  /// program variables k n r s t x y z (lower case).
  char Variable = 'x';
  /// Angles of the trigonometric functions and their inverses in degrees
  /// (sin 90 = 1, asin 1 = 90), and the degree sign without effect; in
  /// radians (the default), 30° is 30 * (pi / 180).
  bool Degrees = false;
  /// The value of each parameter letter a .. z (index letter - 'a'): written
  /// into the program as a number where the letter stands. What a parameter
  /// is worth before anyone sets it is the caller's choice.
  std::array<double, 26> Parameters{};
  /// 1, 2 or 3: the row's derivative of that order with respect to its
  /// variable, compiled instead of the row (refused wherever the row and its
  /// lower derivatives are); 0, the row itself.
  int Derivative = 0;
  /// Whether y is a variable of the row too, beside x (Variable must then
  /// be x): the sides of a relation between x and y. In the definitions the
  /// row uses, y stays what it is there.
  bool XAndY = false;
};

/// A message of the standard notation: an English text with the places %1,
/// %2, ... for its arguments, marked with QT_TRANSLATE_NOOP in the context
/// "TStandard" so that a window shows it translated (its arguments, words
/// and numbers of the text, are not), and the part of a text it is about.
struct TStandardMessage {
  const char* Text = nullptr;          ///< the English text; nullptr for no message
  std::vector<std::string> Arguments;  ///< what fills %1, %2, ... in order
  /// Which text the columns are in: -1 for the text compiled, otherwise the
  /// index of a definition, whose name is DefinitionName. A message about a
  /// definition reads "In the definition of f: ..." (kInDefinition) around
  /// its own text.
  int Definition = -1;
  std::string DefinitionName;
  /// The characters (not bytes) of the part the message is about, counted
  /// from 1, both ends included; 0 and 0 when it is about the whole text.
  int First = 0;
  int Last = 0;

  explicit operator bool() const { return Text != nullptr; }
};

/// What a message about a definition reads, around the message itself (%2)
/// and the definition's name (%1).
inline constexpr const char* kStandardInDefinition =
    QT_TRANSLATE_NOOP("TStandard", "In the definition of %1: %2");

/// The message's English text with its arguments in place, as
/// graph2d-render prints it.
std::string EnglishText(const TStandardMessage& message);

/// What a row of the standard notation is.
enum class TStandardForm {
  Expression,          ///< an expression in the variable, with or without "y ="
  FunctionDefinition,  ///< name(letter) = expression, drawn as y = name(x)
  ConstantDefinition,  ///< name = expression
};

/// Where each item of a compiled program comes from, for saying what
/// refused. Filled by CompileStandard; read by DescribeRefusal.
struct TStandardOrigin {
  /// The function word as written ("ln", "√", "log"), "/" for a division,
  /// "^" for a power, "{" for a piecewise definition; empty for items that
  /// cannot refuse.
  std::string Word;
  /// The characters of the whole construct, as in TStandardMessage.
  int Definition = -1;
  std::string DefinitionName;
  int First = 0;
  int Last = 0;
  std::string Text;      ///< the construct as written
  std::string Argument;  ///< the text of the argument it may refuse (the divisor, the base)
  /// Of a derivative's own items: the derivative that does not exist there.
  bool Derivative = false;
};

/// A compiled row of the standard notation.
struct TStandardProgram {
  /// The program, ready for EvaluatePostfix, when Error is empty.
  TPostfixProgram Program{};
  /// Why the text was refused; empty on success.
  TStandardMessage Error;
  TStandardForm Form = TStandardForm::Expression;
  /// A definition's name and, of a function's, its letter (lower case).
  std::string Name;
  char Letter = 0;
  /// The parameter letters the program holds the value of (index letter -
  /// 'a'): the letters of the row that are no variable, constant or name.
  std::array<bool, 26> ParametersRead{};
  /// The row's variable (TStandardOptions::Variable) and whether the
  /// program reads it.
  char Variable = 'x';
  bool ReadsVariable = false;
  /// The definitions the row uses, directly or through others (indexes).
  std::vector<int> DefinitionsUsed;
  /// The origin of each item of Program (index for index), up to its end.
  std::vector<TStandardOrigin> Origins;
};

/// Compiles a row of the standard notation. definitions are the texts of
/// the other rows; those that define a function or a constant (name(x) =
/// ..., name = ...) may be used by the row and by each other, the others
/// are ignored. A definition that is used and does not read, or that uses
/// itself directly or through others, refuses the row with its message
/// (naming the cycle). The row's own form may be a definition too; then
/// its name is not one the row can use. Never raises a fault: a number
/// beyond the double range is refused with a message. Allocates.
TStandardProgram CompileStandard(std::string_view text,
                                 const std::vector<std::string>& definitions = {},
                                 const TStandardOptions& options = {});

/// The derivative of that order (1 to 3) with respect to X of a program of
/// the control panel's language, or of any program without comparisons,
/// jumps and slots: its items read back into an expression, derived by the
/// standard notation's rules and written as its program is. The letters
/// other than X are constants; fa has no derivative. The messages about it
/// name the function, not a place (there is no text).
TStandardProgram DeriveProgram(const TPostfixProgram& program, int order);

/// The message for an evaluation of program that ended with errorText and
/// site (EvaluatePostfix with a TRefusalSite), at the variable's value x:
/// which function refused, where in which text, and for what argument ("ln
/// is defined for x > 0 only (x = -1)"). An empty errorText gives no
/// message.
TStandardMessage DescribeRefusal(const TStandardProgram& program, const std::string& errorText,
                                 const TRefusalSite& site, double x);
