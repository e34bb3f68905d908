#pragma once
// Reading a text of the standard notation: its characters into tokens, the
// tokens into a syntax tree with the columns of every part. Names are
// told apart here as far as the text and the definitions' names allow
// (sin is a function, f one when a definition says so); what a letter
// stands for is decided when the tree is lowered (StandardGraph.h).

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Standard.h"

namespace standard {

/// A refusal while compiling, carried to CompileStandard, which returns its
/// message. Never leaves the engine.
class TRefusal : public std::exception {
 public:
  explicit TRefusal(TStandardMessage message) : message_(std::move(message)) {}
  const TStandardMessage& Message() const { return message_; }
  const char* what() const noexcept override { return message_.Text; }

 private:
  TStandardMessage message_;
};

/// "5" for a single column, "1–4" for a range.
std::string Columns(int first, int last);

/// A text as characters, for columns and for quoting parts of it.
class TSource {
 public:
  /// Decodes UTF-8; a byte that starts no character becomes U+FFFD.
  explicit TSource(std::string_view text);
  std::size_t Size() const { return characters_.size(); }
  char32_t At(std::size_t index) const { return characters_[index]; }
  /// The characters first .. last (columns from 1, both included), UTF-8.
  std::string Part(int first, int last) const;

 private:
  std::u32string characters_;
};

enum class TToken : std::uint8_t {
  Number,
  Word,  ///< letters (lower case), or a sign that stands for a word: π √ ∛
  Plus,
  Minus,
  Times,
  Divide,
  Caret,
  Bang,
  Degree,
  Square,  ///< ² (Value 2) or ³ (Value 3)
  Less,
  LessEqual,
  Greater,
  GreaterEqual,
  Equal,
  NotEqual,
  Open,   ///< ( or [
  Close,  ///< ) or ]
  OpenBrace,
  CloseBrace,
  Bar,
  Comma,
  Colon,
  Prime,  ///< ' or ′ (Value 1), ″ (Value 2)
  End,
};

struct TLexeme {
  TToken Kind = TToken::End;
  int First = 0;  ///< columns, from 1
  int Last = 0;
  std::string Text;  ///< a word (lower case) or the characters as written
  double Value = 0;  ///< a number's value; ² ³ and primes: their count
};

/// The tokens of a text, ending with one of kind End (at the column after
/// the last). Refuses characters outside the notation and unreadable
/// numbers.
std::vector<TLexeme> Tokens(const TSource& source);

/// The kinds of the syntax tree's nodes.
enum class TSyntax : std::uint8_t {
  Number,    ///< Value
  Constant,  ///< Word: "pi" or "e"
  Letter,    ///< Word: one letter (a variable, parameter or constant's name)
  Name,      ///< Word: a constant's name of more than one letter
  Call,      ///< Word: a function word; Children its arguments; Power n for sin^n x
  UserCall,  ///< Word: a defined function; Primes; Children[0] its argument
  Negate,    ///< Children[0]
  Add,       ///< Children[0] + Children[1], likewise below
  Subtract,
  Multiply,
  Divide,
  Power,
  Factorial,  ///< Children[0]!
  Degrees,    ///< Children[0]°
  Absolute,   ///< |Children[0]|
  Piecewise,  ///< Children: condition, value pairs, then the otherwise value if Otherwise
  Compare,    ///< Children: the operands; Relations between them
  And,
  Or,
  Not,
};

struct TSyntaxNode {
  TSyntax Kind = TSyntax::Number;
  int First = 0;  ///< columns of the whole node
  int Last = 0;
  std::string Word;  ///< as written for a word; lower case
  double Value = 0;
  int Primes = 0;
  double Power = 0;  ///< of a function word written sin^2 x or sin² x; 0 for none
  bool Otherwise = false;
  std::vector<int> Children;
  std::vector<TToken> Relations;
};

/// What a name of more than one letter, or a letter, stands for in the
/// definitions.
enum class TNameUse : std::uint8_t {
  None,      ///< nothing defined by that name
  Function,  ///< name(x) = ...
  Constant,  ///< name = ...
  Variable,  ///< the variable of the text
};

/// The left side of a row.
struct TLeftSide {
  TStandardForm Form = TStandardForm::Expression;
  std::string Name;  ///< lower case
  char Letter = 0;   ///< of a function definition
  int First = 0;     ///< columns of the left side, with "="
  int Last = 0;
  std::size_t Body = 0;  ///< the index of the body's first token
};

/// Splits a row at its "=" outside brackets: y = ..., name(x) = ...,
/// name = ..., or a plain expression (Body 0). Refuses any other left side.
/// variable is the row's variable letter, which no definition may take as
/// its name.
TLeftSide ReadLeftSide(const std::vector<TLexeme>& tokens, char variable);

/// A row's syntax tree.
struct TSyntaxTree {
  std::vector<TSyntaxNode> Nodes;
  int Root = -1;
};

/// Reads the body of a row (tokens from `from` to the end). names says what
/// a word that is no word of the notation stands for.
TSyntaxTree ReadBody(const TSource& source, const std::vector<TLexeme>& tokens, std::size_t from,
                     const std::function<TNameUse(const std::string&)>& names);

/// A function word of the notation and how many arguments it takes.
struct TFunctionWord {
  std::string_view Word;
  int MinArguments;
  int MaxArguments;  ///< 0: any number
};
/// The entry of a function word (lower case), or nullptr.
const TFunctionWord* FindFunction(std::string_view word);

/// Whether a word (lower case) is the notation's own and cannot be a name:
/// a function word, pi, e, and, or, not.
bool IsReservedWord(std::string_view word);

}  // namespace standard
