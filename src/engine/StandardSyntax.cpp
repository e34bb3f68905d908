// Reading the standard notation: characters into tokens, tokens into a
// syntax tree (recursive descent, one function per level of binding as
// listed in Standard.h).

#include "StandardSyntax.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Numeric.h"
#include "StandardMessages.h"

namespace standard {

namespace text = standardtext;

// Columns count characters from 1 and both ends are included: (3, 3) gives "3" and (1, 4) gives
// "1–4". The dash is an escape in a narrow literal, so the compiler's execution character set has
// to be UTF-8 for it to match the rest of the text.
std::string Columns(int first, int last) {
  if (first == last) return std::to_string(first);
  return std::to_string(first) + "\u2013" + std::to_string(last);
}

namespace {

// The text stays an untranslated template; its arguments travel beside it and are filled in later.
// Because columns start at 1, the default 0 points at no character.
TStandardMessage Message(const char* text, std::vector<std::string> arguments, int first = 0,
                         int last = 0) {
  TStandardMessage message;
  message.Text = text;
  message.Arguments = std::move(arguments);
  message.First = first;
  message.Last = last;
  return message;
}

// The one way this code reports bad input: it throws, so the first problem found ends the reading
// and nothing here catches it. The noreturn mark lets functions such as ReadLeftSide and
// WordPrimary end in a refusal without a return value.
[[noreturn]] void Refuse(const char* text, std::vector<std::string> arguments, int first,
                         int last) {
  throw TRefusal(Message(text, std::move(arguments), first, last));
}

// The inverse of the decoding in TSource, needed because messages quote parts of the text as UTF-8
// while the source is held as code points.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // For example ≤, U+2264: the top four bits give E2, the middle six 89 and the last six A4.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// ASCII letters only, which is what makes the casts to char in Tokens lossless. A Greek letter is
// therefore no word; π gets in through its own case in the switch.
bool IsLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
// 0xA0 is the no-break space, common in pasted text. Line breaks count as space too, so an
// expression may run over several lines.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0xA0 || c == '\r' || c == '\n'; }

}  // namespace

// Decodes UTF-8 into one element per character, so that a column is simply an index plus 1,
// whatever the number of bytes. Damaged input does not fail here: each bad byte becomes U+FFFD,
// which Tokens then refuses as an unknown character with its position.
TSource::TSource(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits tell the length: 110 for two bytes, 1110 for three, 11110 for four.
    // A continuation byte in this place matches none of them and gets 0, meaning invalid.
    int length = byte < 0x80         ? 1
                 : (byte >> 5) == 6  ? 2
                 : (byte >> 4) == 14 ? 3
                 : (byte >> 3) == 30 ? 4
                                     : 0;
    char32_t c = length == 1   ? byte
                 : length == 2 ? byte & 0x1F
                 : length == 3 ? byte & 0x0F
                               : byte & 0x07;
    // The length test comes before the loop reads on, so a sequence cut off at the end of the text
    // is not read past it.
    bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next >> 6) != 2) valid = false;
      // Each continuation byte adds six bits: E2 89 A4 starts as 2, becomes 0x89 and ends as
      // 0x2264, the sign ≤.
      c = (c << 6) | (next & 0x3F);
    }
    if (!valid) {
      characters_ += U'\uFFFD';
      // Only one byte is skipped, so that a good character right after a broken lead byte
      // survives: E2 41 gives U+FFFD and then A.
      ++i;
      continue;
    }
    characters_ += c;
    i += static_cast<std::size_t>(length);
  }
}

// Takes columns, not indices: from 1, both ends included. Columns outside the text are cut off
// rather than refused, and a first beyond last gives an empty string.
std::string TSource::Part(int first, int last) const {
  std::string out;
  for (int column = std::max(first, 1); column <= last && column <= static_cast<int>(Size());
       ++column) {
    AppendUtf8(out, characters_[static_cast<std::size_t>(column - 1)]);
  }
  return out;
}

// ---- Words --------------------------------------------------------------------

namespace {

// Every function word, with the arguments it takes. Aliases are separate
// entries; what each computes is the lowering's (StandardGraph.cpp).
constexpr TFunctionWord kFunctions[] = {
    {"sin", 1, 1},     {"cos", 1, 1},     {"tan", 1, 1},    {"cot", 1, 1},    {"cotan", 1, 1},
    {"sec", 1, 1},     {"csc", 1, 1},     {"cosec", 1, 1},  {"asin", 1, 1},   {"acos", 1, 1},
    {"atan", 1, 1},    {"arcsin", 1, 1},  {"arccos", 1, 1}, {"arctan", 1, 1}, {"atan2", 2, 2},
    {"sinh", 1, 1},    {"cosh", 1, 1},    {"tanh", 1, 1},   {"asinh", 1, 1},  {"acosh", 1, 1},
    {"atanh", 1, 1},   {"arsinh", 1, 1},  {"arcosh", 1, 1}, {"artanh", 1, 1}, {"arcsinh", 1, 1},
    {"arccosh", 1, 1}, {"arctanh", 1, 1}, {"exp", 1, 1},    {"ln", 1, 1},     {"log", 1, 2},
    {"lg", 1, 1},      {"log10", 1, 1},   {"log2", 1, 1},   {"sqrt", 1, 1},   {"sqr", 1, 1},
    {"cbrt", 1, 1},    {"root", 2, 2},    {"abs", 1, 1},    {"sign", 1, 1},   {"sgn", 1, 1},
    {"floor", 1, 1},   {"ceil", 1, 1},    {"round", 1, 1},  {"frac", 1, 1},   {"mod", 2, 2},
    {"min", 1, 0},     {"max", 1, 0},     {"gamma", 1, 1},  {"fa", 1, 1},
};

// Words that suggest another way of writing a piecewise definition.
constexpr std::array<std::string_view, 5> kPiecewiseWords = {"if", "else", "then", "otherwise",
                                                             "elif"};

}  // namespace

// Compares exactly, so the word must already be in lower case, as Tokens delivers it. The pointer
// leads into a static table and stays valid; null means the word is no function.
const TFunctionWord* FindFunction(std::string_view word) {
  for (const TFunctionWord& entry : kFunctions) {
    if (entry.Word == word) return &entry;
  }
  return nullptr;
}

// Words a definition may not take as its name. The piecewise words such as "if" are not among
// them, so they can be defined, and WordPrimary looks names up before it gives its hint about
// them.
bool IsReservedWord(std::string_view word) {
  return FindFunction(word) != nullptr || word == "pi" || word == "e" || word == "and" ||
         word == "or" || word == "not";
}

// ---- Tokens -------------------------------------------------------------------

std::vector<TLexeme> Tokens(const TSource& source) {
  // Tokens stand in text order and the list ends with an End token even for an empty text.
  // ReadLeftSide and TReader::Peek rely on that last element being there.
  std::vector<TLexeme> tokens;
  const std::size_t n = source.Size();
  std::size_t i = 0;
  // Gives NUL beyond the end, so the code below can look one or two characters ahead without a
  // bounds check. NUL is neither letter nor digit, which also ends the scanning loops.
  auto at = [&](std::size_t k) -> char32_t { return k < n ? source.At(k) : U'\0'; };
  // Takes a start counted from 0 and a length, and stores columns counted from 1. It also moves i
  // past the token, so a caller must not advance i again.
  auto add = [&](TToken kind, std::size_t first, std::size_t length, std::string word = {},
                 double value = 0) {
    TLexeme lexeme;
    lexeme.Kind = kind;
    lexeme.First = static_cast<int>(first) + 1;
    lexeme.Last = static_cast<int>(first + length);
    // Without a given word the text is what was written. Signs with several spellings pass one in:
    // π is stored as "pi", while First and Last still point at the single character.
    lexeme.Text = word.empty() ? source.Part(lexeme.First, lexeme.Last) : std::move(word);
    lexeme.Value = value;
    tokens.push_back(std::move(lexeme));
    i = first + length;
  };
  while (i < n) {
    const char32_t c = at(i);
    if (IsSpace(c)) {
      ++i;
      continue;
    }
    // A point begins a number only with a digit behind it: .5 is read here, a lone point ends in
    // the switch as an unknown character.
    if (IsDigit(c) || (c == '.' && IsDigit(at(i + 1)))) {
      std::size_t end = i;
      while (IsDigit(at(end))) ++end;
      if (at(end) == '.') {
        ++end;
        while (IsDigit(at(end))) ++end;
      }
      // An exponent only where digits follow the e at once: 2e3 is 2000,
      // 2e is 2 times e and 2e-x is 2e - x.
      if ((at(end) == 'e' || at(end) == 'E') &&
          (IsDigit(at(end + 1)) ||
           ((at(end + 1) == '+' || at(end + 1) == '-') && IsDigit(at(end + 2))))) {
        // Steps over the e and the character after it, a sign or the first digit; the loop takes
        // the remaining digits. In 2e-3 the two steps cover "e-" and the loop the 3.
        end += 2;
        while (IsDigit(at(end))) ++end;
      }
      // A second point or more digits glued on make the run no number.
      std::size_t run = end;
      while (IsDigit(at(run)) || at(run) == '.') ++run;
      // Taken up to run and not to end so that the message shows all of it: in 1.2.3 the number
      // ends after 1.2, the run after the last 3. Past the check below both are equal, and
      // ParseReal gets exactly the number.
      const std::string written = source.Part(static_cast<int>(i) + 1, static_cast<int>(run));
      const std::string columns = Columns(static_cast<int>(i) + 1, static_cast<int>(run));
      if (run != end) {
        Refuse(text::kBadNumber, {written, columns}, static_cast<int>(i) + 1,
               static_cast<int>(run));
      }
      int errorPos = 0;
      const Extended value = ParseReal(written, errorPos);
      if (errorPos != 0) {
        Refuse(text::kBadNumber, {written, columns}, static_cast<int>(i) + 1,
               static_cast<int>(run));
      }
      // Tested after the conversion to double, because that is the form the token stores; a value
      // Extended could still hold may be infinite there.
      if (!std::isfinite(static_cast<double>(value))) {
        Refuse(text::kNumberTooLarge, {written, columns}, static_cast<int>(i) + 1,
               static_cast<int>(run));
      }
      add(TToken::Number, i, end - i, {}, static_cast<double>(value));
      continue;
    }
    if (IsLetter(c)) {
      std::size_t end = i;
      std::string word;
      while (IsLetter(at(end))) {
        // Folds to lower case, so Sin, SIN and sin are one word and X is the same as x. Messages
        // that must show the user's own spelling take it from the source instead.
        word += static_cast<char>(UpperChar(static_cast<char>(at(end))) - 'A' + 'a');
        ++end;
      }
      // Three words end in digits.
      std::size_t digits = end;
      std::string withDigits = word;
      while (IsDigit(at(digits))) withDigits += static_cast<char>(at(digits++));
      // Digits join the word only for these three, so log2 is one function, whereas log25 becomes
      // log followed by 25 and x2 becomes x followed by 2.
      if (digits != end &&
          (withDigits == "log10" || withDigits == "log2" || withDigits == "atan2")) {
        word = withDigits;
        end = digits;
      }
      add(TToken::Word, i, end - i, word);
      continue;
    }
    switch (c) {
      case '+':
        add(TToken::Plus, i, 1);
        break;
      case '-':
      case U'\u2212':  // minus sign
      case U'\u2013':  // en dash, as pasted
        // The plain hyphen replaces the typographic signs in the token's text, so messages about a
        // minus look the same for all three.
        add(TToken::Minus, i, 1, "-");
        break;
      case '*':
        // Looks ahead first, since two stars are the power sign and would otherwise become two
        // products.
        if (at(i + 1) == '*') {
          add(TToken::Caret, i, 2);
        } else {
          add(TToken::Times, i, 1);
        }
        break;
      case U'\u00B7':  // ·
      case U'\u22C5':  // ⋅
      case U'\u00D7':  // ×
        add(TToken::Times, i, 1);
        break;
      case '/':
      case U'\u00F7':  // ÷
      case U'\u2215':  // ∕
        add(TToken::Divide, i, 1);
        break;
      case '^':
        add(TToken::Caret, i, 1);
        break;
      case '!':
        // The longer sign wins: x!=2 compares x with 2 and is not the factorial of x set equal to
        // 2.
        if (at(i + 1) == '=') {
          add(TToken::NotEqual, i, 2);
        } else {
          add(TToken::Bang, i, 1);
        }
        break;
      case U'\u00B0':
        add(TToken::Degree, i, 1);
        break;
      case U'\u00B2':
        // One token kind serves ² and ³; the exponent travels in Value, from where Postfix and
        // Call take it.
        add(TToken::Square, i, 1, {}, 2);
        break;
      case U'\u00B3':
        add(TToken::Square, i, 1, {}, 3);
        break;
      case '<':
        if (at(i + 1) == '=') {
          add(TToken::LessEqual, i, 2);
        } else if (at(i + 1) == '>') {
          add(TToken::NotEqual, i, 2);
        } else {
          add(TToken::Less, i, 1);
        }
        break;
      case '>':
        if (at(i + 1) == '=') {
          add(TToken::GreaterEqual, i, 2);
        } else {
          add(TToken::Greater, i, 1);
        }
        break;
      case U'\u2264':
        add(TToken::LessEqual, i, 1);
        break;
      case U'\u2265':
        add(TToken::GreaterEqual, i, 1);
        break;
      case U'\u2260':
        add(TToken::NotEqual, i, 1);
        break;
      case '=':
        // A double sign means the same as a single one. Whether it defines or compares is settled
        // by ReadLeftSide from the brackets around it.
        add(TToken::Equal, i, at(i + 1) == '=' ? 2 : 1);
        break;
      case '(':
      case '[':
        // Round and square brackets share one kind. The shape survives in Text, which Unexpected
        // reads to name the bracket that is missing.
        add(TToken::Open, i, 1);
        break;
      case ')':
      case ']':
        add(TToken::Close, i, 1);
        break;
      case '{':
        add(TToken::OpenBrace, i, 1);
        break;
      case '}':
        add(TToken::CloseBrace, i, 1);
        break;
      case '|':
        add(TToken::Bar, i, 1);
        break;
      case ',':
        add(TToken::Comma, i, 1);
        break;
      case ':':
        add(TToken::Colon, i, 1);
        break;
      case '\'':
      case U'\u2032':  // ′
        // Value counts the strokes, so that ″ weighs 2 and f″ means the same as f''.
        add(TToken::Prime, i, 1, {}, 1);
        break;
      case U'\u2033':  // ″
        add(TToken::Prime, i, 1, {}, 2);
        break;
      case U'\u03C0':  // π
        add(TToken::Word, i, 1, "pi");
        break;
      case U'\u221A':  // √
        // The root sign becomes the function word, so √x and √(x + 1) take the same path as sqrt.
        add(TToken::Word, i, 1, "sqrt");
        break;
      case U'\u221B':  // ∛
        add(TToken::Word, i, 1, "cbrt");
        break;
      default: {
        const int column = static_cast<int>(i) + 1;
        Refuse(text::kUnknownCharacter, {source.Part(column, column), Columns(column, column)},
               column, column);
      }
    }
  }
  TLexeme end;
  end.Kind = TToken::End;
  // Lies one column past the last character, so a message about the end has a place to point at.
  end.First = end.Last = static_cast<int>(n) + 1;
  tokens.push_back(end);
  return tokens;
}

// ---- The left side ----------------------------------------------------------------

TLeftSide ReadLeftSide(const std::vector<TLexeme>& tokens, char variable) {
  // Decides whether the text is a plain expression, a constant or a function definition, and where
  // its body begins. Without a "=" the side is returned as constructed. Must run on the full list
  // from Tokens, with End still in it.
  TLeftSide side;
  // The first "=" outside brackets and braces; any inside them compares.
  int depth = 0;
  // The size stands for "not found"; it cannot be confused with a real position, since the last
  // element is End.
  std::size_t equals = tokens.size();
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const TToken kind = tokens[i].Kind;
    if (kind == TToken::Open || kind == TToken::OpenBrace) ++depth;
    if (kind == TToken::Close || kind == TToken::CloseBrace) --depth;
    // Not a test for exactly 0: after a stray closing bracket the depth is negative, and the sign
    // is still recognized.
    if (kind == TToken::Equal && depth <= 0) {
      equals = i;
      break;
    }
  }
  if (equals == tokens.size()) return side;
  const TLexeme& sign = tokens[equals];
  side.First = tokens[0].First;
  side.Last = sign.Last;
  // The index ReadBody starts from. It exists even when the sign is the last one written, because
  // End follows it.
  side.Body = equals + 1;
  if (tokens[side.Body].Kind == TToken::End) {
    Refuse(text::kNothingAfterEquals, {Columns(sign.First, sign.Last)}, sign.First, sign.Last);
  }
  // Goes on with the same depth over the body: "a = b = 2" is refused, while the sign in "f(x) =
  // {x = 0: 1, 0}" stands inside braces and passes.
  for (std::size_t i = side.Body; i < tokens.size(); ++i) {
    const TToken kind = tokens[i].Kind;
    if (kind == TToken::Open || kind == TToken::OpenBrace) ++depth;
    if (kind == TToken::Close || kind == TToken::CloseBrace) --depth;
    if (kind == TToken::Equal && depth <= 0) {
      Refuse(text::kSecondEquals, {Columns(tokens[i].First, tokens[i].Last)}, tokens[i].First,
             tokens[i].Last);
    }
  }
  const std::string left = std::string(1, variable);
  if (equals == 1 && tokens[0].Kind == TToken::Word) {
    const std::string& name = tokens[0].Text;
    // Body is already set at this point, so the reader skips "y =" although the form stays the
    // default one.
    if (name == "y") return side;  // y = ...: an expression
    if (name == left) {
      Refuse(text::kVariableEquation, {name}, tokens[0].First, tokens[0].Last);
    }
    if (IsReservedWord(name)) Refuse(text::kReservedName, {name}, tokens[0].First, tokens[0].Last);
    side.Form = TStandardForm::ConstantDefinition;
    side.Name = name;
    return side;
  }
  // Four tokens before the sign: name, opening bracket, one letter, closing bracket. The letter
  // need not be the current variable; f(t) = … stores t.
  if (equals == 4 && tokens[0].Kind == TToken::Word && tokens[1].Kind == TToken::Open &&
      tokens[2].Kind == TToken::Word && tokens[2].Text.size() == 1 &&
      tokens[3].Kind == TToken::Close) {
    const std::string& name = tokens[0].Text;
    if (IsReservedWord(name)) Refuse(text::kReservedName, {name}, tokens[0].First, tokens[0].Last);
    // y(x) and x(x) have the right shape but fall through to the general refusal below.
    if (name != "y" && name != tokens[2].Text) {
      side.Form = TStandardForm::FunctionDefinition;
      side.Name = name;
      side.Letter = tokens[2].Text[0];
      return side;
    }
  }
  // With nothing before the sign, as in "= 2", there is no left token to end at, so the marked
  // range ends with the sign itself.
  Refuse(text::kBadLeftSide, {Columns(sign.First, sign.Last)}, tokens[0].First,
         equals > 0 ? tokens[equals - 1].Last : sign.Last);
}

// ---- The body -----------------------------------------------------------------------

namespace {

bool IsRelation(TToken kind) {
  return kind == TToken::Less || kind == TToken::LessEqual || kind == TToken::Greater ||
         kind == TToken::GreaterEqual || kind == TToken::Equal || kind == TToken::NotEqual;
}

// The node's kind alone tells conditions from values. That works through brackets as well, because
// they add no node of their own.
bool IsCondition(TSyntax kind) {
  return kind == TSyntax::Compare || kind == TSyntax::And || kind == TSyntax::Or ||
         kind == TSyntax::Not;
}

// Splits a word into known words and single letters, fewest parts first:
// "sinx" into "sin x", "pix" into "pi x". Empty when it cannot be split.
std::vector<std::string> SplitWord(const std::string& word,
                                   const std::function<TNameUse(const std::string&)>& names) {
  // Works from left to right over the prefixes of the word: parts holds the fewest pieces for each
  // prefix length, from the start of the last piece in that split.
  const std::size_t n = word.size();
  // The large value means "not reached yet" and leaves room for adding 1 without overflow.
  std::vector<int> parts(n + 1, 1 << 20);
  std::vector<std::size_t> from(n + 1, 0);
  parts[0] = 0;
  for (std::size_t end = 1; end <= n; ++end) {
    for (std::size_t start = 0; start < end; ++start) {
      const std::string piece = word.substr(start, end - start);
      // A single letter always counts as known, so each prefix has a split and a word of at least
      // one letter never comes back empty.
      const bool known =
          piece.size() == 1 || IsReservedWord(piece) || names(piece) != TNameUse::None;
      // For pix: "pi" makes parts[2] = 1, then "x" makes parts[3] = 2 with from[3] = 2. As the
      // comparison is strict, a tie keeps the earlier start, that is the longer last piece.
      if (known && parts[start] + 1 < parts[end]) {
        parts[end] = parts[start] + 1;
        from[end] = start;
      }
    }
  }
  std::vector<std::string> pieces;
  // Follows from back to the start; the pieces turn up last to first and are therefore inserted at
  // the front.
  for (std::size_t end = n; end > 0; end = from[end]) {
    pieces.insert(pieces.begin(), word.substr(from[end], end - from[end]));
  }
  return pieces;
}

// Reads one body and is used up by it. The levels call each other from loose to tight: Condition,
// Conjunct, Negation, Comparison, Sum, Term, Signed, Power, Postfix, Primary, and Primary returns
// to Condition inside brackets. Each returns the index of its node in nodes_. Since a level may
// hand through a value or a condition unchecked, the caller states what it needs with RequireValue
// or RequireCondition.
class TReader {
 public:
  TReader(const TSource& source, const std::vector<TLexeme>& tokens, std::size_t from,
          const std::function<TNameUse(const std::string&)>& names)
      : source_(source), tokens_(tokens), at_(from), names_(names) {}

  // Callable once, since the nodes are moved into the result. The whole body must be a value, and
  // everything up to End must have been used.
  TSyntaxTree Read() {
    const TLexeme& first = Peek();
    if (first.Kind == TToken::End) Refuse(text::kEmpty, {}, 0, 0);
    const int root = Condition();
    RequireValue(root);
    // Catches what no level could take, for instance the bracket in "x + 1)".
    if (Peek().Kind != TToken::End) Unexpected(Peek());
    TSyntaxTree tree;
    tree.Nodes = std::move(nodes_);
    tree.Root = root;
    return tree;
  }

 private:
  const TSource& source_;
  const std::vector<TLexeme>& tokens_;
  std::size_t at_;
  // Held by reference like the source and the tokens, so all three must outlive the reader.
  const std::function<TNameUse(const std::string&)>& names_;
  // Children are added before their parent and named by index. A reference to a node does not
  // survive the next Add, as the vector may move its elements.
  std::vector<TSyntaxNode> nodes_;
  int bars_ = 0;                      // how many |...| are open around the current point
  // The addresses stay good because the token list is not changed while reading.
  std::vector<const TLexeme*> open_;  // the brackets, braces and bars open here, innermost last
  int depth_ = 0;                     // of the reader's own recursion

  // Bounds the recursion (brackets, signs and powers nest it), so that no
  // text can exhaust the stack.
  class TNesting {
   public:
    explicit TNesting(TReader& reader) : reader_(reader) {
      // When this throws, the destructor does not run and depth_ stays raised; the refusal ends
      // the whole reading, so no later count depends on it.
      if (++reader_.depth_ > kMaxDepth) {
        const TLexeme& token = reader_.Peek();
        Refuse(text::kTooDeep, {Columns(token.First, token.Last)}, token.First, token.Last);
      }
    }
    ~TNesting() { --reader_.depth_; }
    TNesting(const TNesting&) = delete;
    TNesting& operator=(const TNesting&) = delete;

   private:
    // A pair of brackets costs two levels, one in Condition and one in Signed. Plain x uses 2, so
    // 99 pairs around it reach 200 and the hundredth is refused.
    static constexpr int kMaxDepth = 200;
    TReader& reader_;
  };

  const TLexeme& Peek(std::size_t ahead = 0) const {
    // Looking past the end gives End again, so Peek(1) needs no check by the caller.
    return tokens_[std::min(at_ + ahead, tokens_.size() - 1)];
  }
  const TLexeme& Take() {
    const TLexeme& token = tokens_[at_];
    // Stays on End instead of leaving the list, and the reference returned remains valid after the
    // step.
    if (at_ + 1 < tokens_.size()) ++at_;
    return token;
  }

  // Returns the index of the new node. Kind-specific fields such as Value, Word or Relations are
  // set by the caller afterwards.
  int Add(TSyntax kind, int first, int last, std::vector<int> children = {}) {
    TSyntaxNode node;
    node.Kind = kind;
    node.First = first;
    node.Last = last;
    node.Children = std::move(children);
    nodes_.push_back(std::move(node));
    return static_cast<int>(nodes_.size()) - 1;
  }
  int Binary(TSyntax kind, int a, int b) {
    return Add(kind, nodes_[static_cast<std::size_t>(a)].First,
               nodes_[static_cast<std::size_t>(b)].Last, {a, b});
  }
  const TSyntaxNode& Node(int index) const { return nodes_[static_cast<std::size_t>(index)]; }
  // Quotes the source as written, with capitals and, for a bracketed part, its brackets.
  std::string Text(int index) const { return source_.Part(Node(index).First, Node(index).Last); }

  [[noreturn]] void Unexpected(const TLexeme& token) {
    // Checked first, because a text that stops inside brackets is better explained by the opening
    // one: "2(x + 1" is reported at column 2, not at the end.
    if (token.Kind == TToken::End && !open_.empty()) {
      // The text ends inside brackets: the innermost one is not closed.
      const TLexeme& opening = *open_.back();
      const std::string columns = Columns(opening.First, opening.Last);
      if (opening.Kind == TToken::Bar)
        Refuse(text::kMissingBar, {columns}, opening.First, opening.Last);
      Refuse(text::kMissingClose,
             {opening.Kind == TToken::OpenBrace ? "}"
              : opening.Text == "["             ? "]"
                                                : ")",
              opening.Text, columns},
             opening.First, opening.Last);
    }
    if (token.Kind == TToken::End) Refuse(text::kMissingAtEnd, {}, token.First, token.First);
    if (token.Kind == TToken::Close) {
      Refuse(text::kUnopened, {token.Text, Columns(token.First, token.Last), "("}, token.First,
             token.Last);
    }
    if (token.Kind == TToken::CloseBrace) {
      Refuse(text::kUnopened, {token.Text, Columns(token.First, token.Last), "{"}, token.First,
             token.Last);
    }
    if (token.Kind == TToken::Comma) {
      // A decimal comma between digits.
      const TLexeme& before = tokens_[at_ > 0 ? at_ - 1 : 0];
      const TLexeme& after = Peek(1);
      // Both numbers must touch the comma: in "1,5" the columns 1, 2 and 3 follow each other and
      // the hint is 1.5, while "1, 5" gets the general message. The address comparison covers a
      // comma that is the very first token.
      if (&before != &token && before.Kind == TToken::Number && after.Kind == TToken::Number &&
          before.Last + 1 == token.First && token.Last + 1 == after.First) {
        Refuse(text::kDecimalComma,
               {Columns(token.First, token.Last), before.Text + "." + after.Text}, token.First,
               token.Last);
      }
    }
    Refuse(text::kUnexpected, {token.Text, Columns(token.First, token.Last)}, token.First,
           token.Last);
  }

  // What must follow an operator: its operand, or a message about it.
  void RequireOperand(const TLexeme& sign) {
    // Lists what can only mean a gap. Another misplaced sign, like the star in "2 + * 3", goes on
    // to Primary and is reported there as unexpected. The blame falls on the sign before the gap.
    const TToken next = Peek().Kind;
    if (next == TToken::End || next == TToken::Close || next == TToken::CloseBrace ||
        next == TToken::Comma || next == TToken::Colon) {
      Refuse(text::kMissingOperand, {sign.Text, Columns(sign.First, sign.Last)}, sign.First,
             sign.Last);
    }
  }

  void RequireValue(int index) {
    if (IsCondition(Node(index).Kind)) {
      Refuse(text::kConditionAsValue, {Text(index)}, Node(index).First, Node(index).Last);
    }
  }
  void RequireCondition(int index) {
    if (!IsCondition(Node(index).Kind)) {
      Refuse(text::kValueAsCondition, {Text(index)}, Node(index).First, Node(index).Last);
    }
  }

  bool IsWord(const TLexeme& token, std::string_view word) const {
    return token.Kind == TToken::Word && token.Text == word;
  }

  // ---- conditions
  int Condition() {
    // Counted here because the content of brackets, braces, bars and argument lists comes back to
    // this function.
    const TNesting nesting(*this);
    int left = Conjunct();
    while (IsWord(Peek(), "or")) {
      const TLexeme& sign = Take();
      // The left side is checked only once an "or" has turned up. Without one the node passes
      // through as it is, so the result can be a plain value.
      RequireCondition(left);
      RequireOperand(sign);
      const int right = Conjunct();
      RequireCondition(right);
      // Chains lean to the left: a or b or c becomes Or(Or(a, b), c).
      left = Binary(TSyntax::Or, left, right);
    }
    return left;
  }
  int Conjunct() {
    // Calling Negation for each operand while Condition calls this function makes "and" bind
    // tighter than "or".
    int left = Negation();
    while (IsWord(Peek(), "and")) {
      const TLexeme& sign = Take();
      RequireCondition(left);
      RequireOperand(sign);
      const int right = Negation();
      RequireCondition(right);
      left = Binary(TSyntax::And, left, right);
    }
    return left;
  }
  int Negation() {
    if (IsWord(Peek(), "not")) {
      const TLexeme& sign = Take();
      RequireOperand(sign);
      // Calls itself, so "not not" can be written, and otherwise takes a full comparison: not x <
      // 1 negates x < 1, not x.
      const int operand = Negation();
      RequireCondition(operand);
      return Add(TSyntax::Not, sign.First, Node(operand).Last, {operand});
    }
    return Comparison();
  }
  int Comparison() {
    const int first = Sum();
    if (!IsRelation(Peek().Kind)) return first;
    RequireValue(first);
    std::vector<int> operands = {first};
    std::vector<TToken> relations;
    // A chain stays one node: 0 < x < 1 has three operands and two relations, with relation i
    // standing between operands i and i + 1.
    while (IsRelation(Peek().Kind)) {
      const TLexeme& sign = Take();
      RequireOperand(sign);
      relations.push_back(sign.Kind);
      const int operand = Sum();
      RequireValue(operand);
      operands.push_back(operand);
    }
    // Read before the operands are moved into the node on the next line; afterwards the vector can
    // no longer be asked.
    const int last = Node(operands.back()).Last;
    const int node = Add(TSyntax::Compare, Node(first).First, last, std::move(operands));
    nodes_[static_cast<std::size_t>(node)].Relations = std::move(relations);
    return node;
  }

  // ---- values
  int Sum() {
    int left = Term();
    while (Peek().Kind == TToken::Plus || Peek().Kind == TToken::Minus) {
      const TLexeme& sign = Take();
      RequireValue(left);
      RequireOperand(sign);
      const int right = Term();
      RequireValue(right);
      // The loop makes differences lean to the left: 5 - 2 - 1 is (5 - 2) - 1 = 2.
      left = Binary(sign.Kind == TToken::Plus ? TSyntax::Add : TSyntax::Subtract, left, right);
    }
    return left;
  }

  // Whether the next token begins a factor of an implicit product.
  bool StartsFactor() const {
    const TLexeme& next = Peek();
    switch (next.Kind) {
      case TToken::Number:
      case TToken::Open:
      case TToken::OpenBrace:
        return true;
      case TToken::Bar:
        return bars_ == 0;  // inside bars, a bar here closes them
      case TToken::Word:
        // These words end a product. Otherwise the "and" in "0 < x and x < 1" would be taken as a
        // factor after x.
        return next.Text != "and" && next.Text != "or" && next.Text != "not";
      default:
        return false;
    }
  }

  // A number cannot be a later factor of an implicit product: 2 3, x2 and
  // (x+1)2 are refused, with a hint.
  void RefuseNumberAfter(int previous) {
    const TLexeme& number = Peek();
    const TSyntaxNode& before = Node(previous);
    // Two plain numbers can be joined to a concrete hint, 2*3 for "2 3". Anything else in front,
    // as in x2, gets the message that quotes the factor.
    if (before.Kind == TSyntax::Number) {
      Refuse(text::kTwoNumbers,
             {Columns(before.First, number.Last), Text(previous) + "*" + number.Text}, before.First,
             number.Last);
    }
    Refuse(text::kNumberAfter, {Text(previous), Columns(number.First, number.Last)}, number.First,
           number.Last);
  }

  int Term() {
    // Written and implicit products share one level and run left to right: 1/2x is (1/2)*x, which
    // for x = 4 gives 2 and not 1/8.
    int left = Signed();
    for (;;) {
      if (Peek().Kind == TToken::Times || Peek().Kind == TToken::Divide) {
        const TLexeme& sign = Take();
        RequireValue(left);
        RequireOperand(sign);
        // Signed and not Power, so that a sign may follow the operator, as in 2*-3.
        const int right = Signed();
        RequireValue(right);
        left =
            Binary(sign.Kind == TToken::Times ? TSyntax::Multiply : TSyntax::Divide, left, right);
      } else if (StartsFactor()) {
        RequireValue(left);
        if (Peek().Kind == TToken::Number) RefuseNumberAfter(LastFactor(left));
        // Power is enough, since a sign here would not have passed StartsFactor: in "2x -3" the
        // minus belongs to Sum.
        const int right = Power();
        RequireValue(right);
        left = Binary(TSyntax::Multiply, left, right);
      } else {
        return left;
      }
    }
  }

  // The factor of a product that a following token stands next to.
  int LastFactor(int node) const {
    while (Node(node).Kind == TSyntax::Multiply) node = Node(node).Children[1];
    // Products lean to the left, so the neighbour is the right child: for "2x 3" the tree is 2*x
    // and the message quotes x rather than 2x.
    return node;
  }

  int Signed() {
    // Needed besides the count in Condition, because rows of signs and chains of powers nest
    // through this function without any bracket.
    const TNesting nesting(*this);
    if (Peek().Kind == TToken::Minus || Peek().Kind == TToken::Plus) {
      const TLexeme& sign = Take();
      RequireOperand(sign);
      const int operand = Signed();
      RequireValue(operand);
      // A plus leaves no trace in the tree. A minus encloses the whole power that follows, so -x^2
      // is -(x^2).
      if (sign.Kind == TToken::Plus) return operand;
      return Add(TSyntax::Negate, sign.First, Node(operand).Last, {operand});
    }
    return Power();
  }

  int Power() {
    const int base = Postfix();
    if (Peek().Kind != TToken::Caret) return base;
    const TLexeme& sign = Take();
    RequireValue(base);
    RequireOperand(sign);
    // Going through Signed allows 2^-1, and as that leads back to Power, chains lean to the right:
    // 2^3^2 is 2^9 = 512.
    const int exponent = Signed();
    RequireValue(exponent);
    return Binary(TSyntax::Power, base, exponent);
  }

  int Postfix() {
    // Suffixes are applied in the order written and bind tighter than ^, so 2^3! is 2^(3!) = 64.
    int node = Primary();
    for (;;) {
      const TLexeme& next = Peek();
      if (next.Kind == TToken::Bang) {
        Take();
        RequireValue(node);
        node = Add(TSyntax::Factorial, Node(node).First, next.Last, {node});
      } else if (next.Kind == TToken::Degree) {
        Take();
        RequireValue(node);
        node = Add(TSyntax::Degrees, Node(node).First, next.Last, {node});
      } else if (next.Kind == TToken::Square) {
        Take();
        RequireValue(node);
        // Makes x² the same tree as x^2: a number node for the exponent, located at the raised
        // character, under a Power node.
        const int exponent = Add(TSyntax::Number, next.First, next.Last);
        nodes_[static_cast<std::size_t>(exponent)].Value = next.Value;
        node = Add(TSyntax::Power, Node(node).First, next.Last, {node, exponent});
      } else {
        return node;
      }
    }
  }

  // Brackets, and the message when their closing one is missing.
  void Open(const TLexeme& opening) { open_.push_back(&opening); }
  void Close(const TLexeme& opening, TToken closing) {
    if (Peek().Kind != closing) Unexpected(Peek());
    Take();
    // Expects the brackets to close in reverse order; the entry goes only if it is the innermost,
    // after the right token was taken.
    if (!open_.empty() && open_.back() == &opening) open_.pop_back();
  }

  int Primary() {
    const TLexeme& token = Peek();
    switch (token.Kind) {
      case TToken::Number: {
        Take();
        const int node = Add(TSyntax::Number, token.First, token.Last);
        nodes_[static_cast<std::size_t>(node)].Value = token.Value;
        return node;
      }
      case TToken::Open: {
        Take();
        Open(token);
        if (Peek().Kind == TToken::Close) {
          Refuse(text::kEmptyBrackets, {Columns(token.First, Peek().Last)}, token.First,
                 Peek().Last);
        }
        // Bars are counted per bracket level. In |(2|x|)| the second bar opens a factor after the
        // 2; with the outer count kept, StartsFactor would take it for a closing one.
        const int saved = bars_;
        bars_ = 0;
        // A condition is allowed inside, as in (x < 0 or x > 1) and x < 5. No node is made for the
        // brackets, so the content keeps its kind.
        const int inside = Condition();
        bars_ = saved;
        Close(token, TToken::Close);
        // The node keeps its brackets in its columns, so that a message
        // quotes them.
        nodes_[static_cast<std::size_t>(inside)].First = token.First;
        // The token just before at_ is the closing bracket that Close has taken.
        nodes_[static_cast<std::size_t>(inside)].Last = tokens_[at_ - 1].Last;
        return inside;
      }
      case TToken::Bar: {
        Take();
        Open(token);
        RequireOperand(token);
        // From here on a bar after a complete factor closes. After an operator it still opens,
        // because Primary is asked directly: |x + |y|| reads as intended.
        ++bars_;
        const int inside = Condition();
        RequireValue(inside);
        // Lowered before the closing bar is taken, so in |x||y| the next bar begins a new factor
        // again.
        --bars_;
        if (Peek().Kind != TToken::Bar) Unexpected(Peek());
        const TLexeme& closing = Take();
        open_.pop_back();
        return Add(TSyntax::Absolute, token.First, closing.Last, {inside});
      }
      case TToken::OpenBrace:
        return Piecewise();
      case TToken::Word:
        return WordPrimary();
      default:
        // Reached where an operand should start, for instance at a closing bracket or an operator.
        Unexpected(token);
    }
  }

  int Piecewise() {
    const TLexeme& opening = Take();
    Open(opening);
    if (Peek().Kind == TToken::CloseBrace) {
      Refuse(text::kEmptyPiecewise, {Columns(opening.First, Peek().Last)}, opening.First,
             Peek().Last);
    }
    const int saved = bars_;
    bars_ = 0;
    // Laid out flat: condition, value, condition, value and, at the end, perhaps a value alone. {x
    // < 0: -x, x^2} gives three children with Otherwise set.
    std::vector<int> children;
    bool otherwise = false;
    for (;;) {
      // What comes first may be either a condition or a bare value; only the colon after it
      // decides, so the check has to wait.
      const int first = Condition();
      if (Peek().Kind == TToken::Colon) {
        const TLexeme& colon = Take();
        RequireCondition(first);
        RequireOperand(colon);
        // Read as a condition though a value is wanted, so that a comparison here gets the message
        // about conditions and not one about an unexpected sign.
        const int value = Condition();
        RequireValue(value);
        children.push_back(first);
        children.push_back(value);
      } else {
        RequireValue(first);
        children.push_back(first);
        otherwise = true;
      }
      if (Peek().Kind == TToken::Comma) {
        const TLexeme& comma = Take();
        // A comma after the piece without a condition means another piece would follow it, which
        // could never be reached in order.
        if (otherwise) {
          Refuse(text::kMissingColon, {Columns(opening.First, comma.Last)}, opening.First,
                 comma.Last);
        }
        // Refuses a trailing comma, as in "{x < 0: 1,}".
        RequireOperand(comma);
        continue;
      }
      break;
    }
    bars_ = saved;
    Close(opening, TToken::CloseBrace);
    const int node =
        Add(TSyntax::Piecewise, opening.First, tokens_[at_ - 1].Last, std::move(children));
    nodes_[static_cast<std::size_t>(node)].Otherwise = otherwise;
    return node;
  }

  int WordPrimary() {
    const TLexeme& token = Take();
    const std::string& word = token.Text;
    // Constants and function words are tried before names_, so a definition cannot replace them.
    if (word == "pi" || word == "e") {
      const int node = Add(TSyntax::Constant, token.First, token.Last);
      nodes_[static_cast<std::size_t>(node)].Word = word;
      return node;
    }
    if (const TFunctionWord* function = FindFunction(word)) return Call(token, *function);
    const TNameUse use = names_(word);
    if (use == TNameUse::Function) return UserCall(token);
    // Only a defined function has primes, and it has left above. A prime after the variable is let
    // through and ends up as an unexpected sign.
    if (Peek().Kind == TToken::Prime && use != TNameUse::Variable) {
      Refuse(use == TNameUse::Constant ? text::kDerivativeOfConstant : text::kUndefinedFunction,
             {word, Columns(token.First, token.Last)}, token.First, Peek().Last);
    }
    // A single letter is accepted even when names_ does not know it; a longer word must be a known
    // constant or variable.
    if (word.size() == 1 || use == TNameUse::Constant || use == TNameUse::Variable) {
      const int node =
          Add(word.size() == 1 ? TSyntax::Letter : TSyntax::Name, token.First, token.Last);
      nodes_[static_cast<std::size_t>(node)].Word = word;
      return node;
    }
    const std::string columns = Columns(token.First, token.Last);
    // Has to come before the split, which would break "if" into the useless hint "i f".
    if (std::find(kPiecewiseWords.begin(), kPiecewiseWords.end(), word) != kPiecewiseWords.end()) {
      Refuse(text::kPiecewiseHint, {token.Text, columns}, token.First, token.Last);
    }
    const std::vector<std::string> pieces = SplitWord(word, names_);
    std::string hint;
    for (const std::string& piece : pieces) hint += (hint.empty() ? "" : " ") + piece;
    // sinx: sin x, or sin(x) as well.
    const TFunctionWord* leading = FindFunction(pieces.front());
    // Both spellings are offered only for a function word with exactly one part behind it; sinxy
    // splits into three and gets "sin x y" alone.
    if (pieces.size() == 2 && leading != nullptr && leading->MinArguments == 1) {
      Refuse(
          text::kUnknownWordHints,
          {source_.Part(token.First, token.Last), columns, hint, pieces[0] + "(" + pieces[1] + ")"},
          token.First, token.Last);
    }
    Refuse(text::kUnknownWordHint, {source_.Part(token.First, token.Last), columns, hint},
           token.First, token.Last);
  }

  // name(argument), name'(argument), name''(argument).
  int UserCall(const TLexeme& name) {
    int primes = 0;
    int last = name.Last;
    while (Peek().Kind == TToken::Prime) {
      // Adds up the strokes, so f'″ counts as 3, the highest derivative accepted.
      primes += static_cast<int>(Peek().Value);
      last = Take().Last;
    }
    if (primes > 3) {
      Refuse(text::kTooManyPrimes, {name.Text, Columns(name.First, last)}, name.First, last);
    }
    // Unlike sin x, a defined function needs its brackets: f x is refused.
    if (Peek().Kind != TToken::Open) {
      Refuse(text::kFunctionWithoutArgument, {name.Text, Columns(name.First, last)}, name.First,
             last);
    }
    const TLexeme& opening = Take();
    Open(opening);
    if (Peek().Kind == TToken::Close) {
      Refuse(text::kEmptyBrackets, {Columns(opening.First, Peek().Last)}, opening.First,
             Peek().Last);
    }
    const int saved = bars_;
    bars_ = 0;
    const int argument = Condition();
    RequireValue(argument);
    int count = 1;
    // Further arguments are read only to be counted; one argument is the rule, and the message can
    // then say how many there were.
    while (Peek().Kind == TToken::Comma) {
      Take();
      Condition();
      ++count;
    }
    bars_ = saved;
    if (count != 1) {
      // Marks up to the closing bracket if it is there, else up to the last token read.
      const int end = Peek().Kind == TToken::Close ? Peek().Last : tokens_[at_ - 1].Last;
      Refuse(text::kOneArgument, {name.Text, Columns(name.First, name.Last), std::to_string(count)},
             name.First, end);
    }
    Close(opening, TToken::Close);
    const int node = Add(TSyntax::UserCall, name.First, tokens_[at_ - 1].Last, {argument});
    nodes_[static_cast<std::size_t>(node)].Word = name.Text;
    nodes_[static_cast<std::size_t>(node)].Primes = primes;
    return node;
  }

  // A function word: with its arguments in brackets, or one bare argument.
  int Call(const TLexeme& name, const TFunctionWord& function) {
    const std::string columns = Columns(name.First, name.Last);
    // The prime belongs to defined functions; the message shows the way round, which is to define
    // f(x) = sin(x) first.
    if (Peek().Kind == TToken::Prime) {
      Refuse(text::kDerivativeOfWord, {name.Text}, name.First, Peek().Last);
    }
    // sin^2 x and sin² x: the power of the function's value.
    double power = 0;
    if (Peek().Kind == TToken::Square) {
      power = Take().Value;
    } else if (Peek().Kind == TToken::Caret) {
      const TLexeme& caret = Take();
      // The caret is already taken, so the minus is the current token and the 1 the next. Only
      // exactly -1 gets this hint; sin^-2 x and sin^n x are refused below.
      if (Peek().Kind == TToken::Minus && Peek(1).Kind == TToken::Number && Peek(1).Value == 1) {
        Refuse(text::kInverseByPower, {name.Text, Columns(name.First, Peek(1).Last)}, name.First,
               Peek(1).Last);
      }
      if (Peek().Kind != TToken::Number) {
        Refuse(text::kPowerOfFunction, {name.Text, Columns(name.First, caret.Last)}, name.First,
               caret.Last);
      }
      power = Take().Value;
    }
    std::vector<int> arguments;
    int last = 0;
    // Brackets right after the word hold the entire argument list: sin(x)y is sin(x) times y, and
    // sin(x)^2 squares the result in Power.
    if (Peek().Kind == TToken::Open) {
      const TLexeme& opening = Take();
      Open(opening);
      if (Peek().Kind == TToken::Close) {
        Refuse(text::kFunctionNeedsArgument, {name.Text, columns}, name.First, Peek().Last);
      }
      const int saved = bars_;
      bars_ = 0;
      for (;;) {
        const int argument = Condition();
        RequireValue(argument);
        arguments.push_back(argument);
        if (Peek().Kind != TToken::Comma) break;
        const TLexeme& comma = Take();
        // Reports a gap such as log(2,) at the comma.
        RequireOperand(comma);
      }
      bars_ = saved;
      Close(opening, TToken::Close);
      last = tokens_[at_ - 1].Last;
    } else {
      // A maximum of 0 means no upper limit, as for min and max. These and the words with two
      // required arguments cannot go without brackets; log can, as one argument is enough for it.
      if (function.MinArguments > 1 || function.MaxArguments == 0) {
        const std::string_view shape = function.MaxArguments == 0 ? "a, b, …"
                                       : function.Word == "root"  ? "n, x"
                                       : function.Word == "atan2" ? "y, x"
                                                                  : "a, b";
        Refuse(text::kNeedsBrackets, {name.Text, columns, std::string(shape)}, name.First,
               name.Last);
      }
      // sin -x reads as sin(-x); sin + 1 has no argument.
      if (!StartsFactor() && Peek().Kind != TToken::Minus) {
        Refuse(text::kFunctionNeedsArgument, {name.Text, columns}, name.First, name.Last);
      }
      const int argument = BareArgument();
      arguments.push_back(argument);
      last = Node(argument).Last;
    }
    const int count = static_cast<int>(arguments.size());
    // sin(1,5): a decimal comma, most likely.
    if (function.MaxArguments == 1 && count == 2 && Node(arguments[0]).Kind == TSyntax::Number &&
        Node(arguments[1]).Kind == TSyntax::Number &&
        Node(arguments[0]).Last + 2 == Node(arguments[1]).First) {
      // In sin(1,5) the 1 stands at column 5 and the second number at 7. One column between them
      // leaves room for the comma alone, which is therefore at 6.
      const int comma = Node(arguments[0]).Last + 1;
      Refuse(text::kDecimalComma,
             {Columns(comma, comma), Text(arguments[0]) + "." + Text(arguments[1])}, comma, comma);
    }
    // The upper bound is skipped when it is 0, so max(1, 2, 3) passes with any further arguments.
    if (count < function.MinArguments ||
        (function.MaxArguments != 0 && count > function.MaxArguments)) {
      if (function.MaxArguments == 1) {
        Refuse(text::kOneArgument, {name.Text, columns, std::to_string(count)}, name.First, last);
      }
      // Equal bounds give one number and different ones a range: log(1, 2, 3) is told 1–2, not 3.
      Refuse(text::kArgumentCount,
             {name.Text, columns,
              function.MinArguments == function.MaxArguments
                  ? std::to_string(function.MinArguments)
                  : std::to_string(function.MinArguments) + "–" +
                        std::to_string(function.MaxArguments),
              std::to_string(count)},
             name.First, last);
    }
    const int node = Add(TSyntax::Call, name.First, last, std::move(arguments));
    nodes_[static_cast<std::size_t>(node)].Word = name.Text;
    // The power sits on the call and not in a Power node: sin^2 x is a sin call with Power 2 and
    // the argument x.
    nodes_[static_cast<std::size_t>(node)].Power = power;
    return node;
  }

  // The argument of a function word without brackets: an optional sign and
  // the implicit product that follows, up to an operator, a function word
  // or a defined function.
  int BareArgument() {
    // Decides how far an argument without brackets reaches: sin 2x + 1 is sin(2x) + 1 and sin x/2
    // is sin(x)/2, as neither operator starts a factor.
    const TLexeme& sign = Peek();
    const bool negative = sign.Kind == TToken::Minus;
    if (negative) {
      Take();
      RequireOperand(sign);
    }
    // Takes powers along, so sin x^2 is sin(x^2). The first factor may itself be a function word,
    // as in sin cos x.
    int product = Power();
    RequireValue(product);
    while (StartsFactor()) {
      const TLexeme& next = Peek();
      // Leaves the function to Term, which multiplies: sin 2x cos x is sin(2x) times cos(x), not
      // the sine of the whole.
      if (next.Kind == TToken::Word &&
          (FindFunction(next.Text) != nullptr || names_(next.Text) == TNameUse::Function)) {
        break;
      }
      if (next.Kind == TToken::Number) RefuseNumberAfter(LastFactor(product));
      const int factor = Power();
      RequireValue(factor);
      product = Binary(TSyntax::Multiply, product, factor);
    }
    // Applied after the loop, so the sign covers the full product: sin -2x is sin(-(2x)).
    if (negative) product = Add(TSyntax::Negate, sign.First, Node(product).Last, {product});
    return product;
  }
};

}  // namespace

// Joins the steps: from is the Body index ReadLeftSide found, and names tells what a word means at
// the moment of reading. The reader is a temporary that only borrows its inputs; the tree returned
// owns its nodes.
TSyntaxTree ReadBody(const TSource& source, const std::vector<TLexeme>& tokens, std::size_t from,
                     const std::function<TNameUse(const std::string&)>& names) {
  return TReader(source, tokens, from, names).Read();
}

}  // namespace standard
