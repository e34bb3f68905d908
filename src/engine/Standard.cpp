// Compiling a row of the standard notation: its definitions found, the text
// read (StandardSyntax), lowered into the graph with every definition's
// body substituted and every derivative formed (StandardGraph), and
// written as a program (StandardEmit); and the messages about it.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

#include "EvaluationConstants.h"
#include "NumberText.h"
#include "Numeric.h"
#include "Standard.h"
#include "StandardEmit.h"
#include "StandardGraph.h"
#include "StandardMessages.h"
#include "StandardSyntax.h"

namespace standard {
namespace {

namespace text = standardtext;

// The double nearest pi/180 and 180/pi: the factors of degrees.
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;

// e as the engine's exp(1) stores it.
double EulerNumber() { return StoreReal(ExpReal(1.0L)); }

// The item kind of a variable letter, in either case: t gives 'T'. A letter that is not one of the
// eight the evaluation can read gives 'X', so a row in u reads its variable from X.
std::uint8_t VariableKind(char letter) {
  const char upper = UpperChar(letter);
  return std::string_view("KNRSTXYZ").find(upper) != std::string_view::npos
             ? static_cast<std::uint8_t>(upper)
             : static_cast<std::uint8_t>('X');
}

// Expects one of the six relation tokens: whatever is not named here comes out as "not equal".
std::uint8_t RelationKind(TToken relation) {
  switch (relation) {
    case TToken::Less:
      return opLess;
    case TToken::LessEqual:
      return opLessEqual;
    case TToken::Greater:
      return opGreater;
    case TToken::GreaterEqual:
      return opGreaterEqual;
    case TToken::Equal:
      return opEqual;
    default:
      return opNotEqual;
  }
}

// The word of an item kind, for the messages about a program read back.
std::string ItemWord(std::uint8_t kind) {
  // A kind that is not listed, such as fnSin, has the empty word, and ProgramOrigin stores it like
  // that.
  switch (kind) {
    case '/':
      return "/";
    case '^':
      return "^";
    case fnLn:
      return "ln";
    case fnSqrt:
      return "sqrt";
    case fnTan:
      return "tan";
    case fnArcSin:
      return "arcsin";
    case fnArcCos:
      return "arccos";
    case fnFact:
      return "fa";
    case fnAbs:
      return "abs";
    case fnLog10:
      return "log10";
    case fnLog2:
      return "log2";
    case fnArCosh:
      return "acosh";
    case fnArTanh:
      return "atanh";
    case fnGamma:
      return "gamma";
    case fnCbrt:
      return "cbrt";
    case fnFloor:
      return "floor";
    case fnCeil:
      return "ceil";
    case fnRound:
      return "round";
    case fnFrac:
      return "frac";
    case fnSign:
      return "sign";
    case opAtan2:
      return "atan2";
    case opRoot:
      return "root";
    case opMod:
      return "mod";
    case opMin:
      return "min";
    case opMax:
      return "max";
    default:
      return {};
  }
}

// A part of a text without the one pair of brackets around all of it, for
// quoting it in a message: (x - 1) as x - 1, but (x)(y) as it is.
std::string WithoutBrackets(std::string part) {
  if (part.size() < 2 || (part.front() != '(' && part.front() != '[')) return part;
  int depth = 0;
  for (std::size_t i = 0; i < part.size(); ++i) {
    if (part[i] == '(' || part[i] == '[') ++depth;
    if (part[i] == ')' || part[i] == ']') --depth;
    // Depth zero before the last character means that the first bracket does not enclose the
    // whole: in (x)(y) this happens at index 2 of 6 characters. Round and square brackets are
    // counted alike.
    if (depth == 0 && i + 1 < part.size()) return part;
  }
  return part.substr(1, part.size() - 2);
}

// A text the compiler reads: the row, or one of the definitions.
struct TText {
  std::string Raw;
  TSource Source{""};
  std::vector<TLexeme> Tokens;
  TLeftSide Side;
  std::optional<TStandardMessage> Error;  // why it does not read
  std::optional<TSyntaxTree> Tree;        // read when first used
};

// Where the names in a text stand: which text, its letter and what the
// letter is, whose definition it is.
struct TScope {
  int Text = -1;  // -1 the row, else the definition's index
  std::string Owner;
  char Letter = 0;      // the variable letter of the text; 0 for a constant
  // For the row this is the variable's own node, or an argument node while a derivative is wanted;
  // for a function it is the Param node with the definition's index. It stays -1 in a constant,
  // where Letter is 0.
  int LetterNode = -1;  // what it stands for
};

// The name of a definition written name(x) = ... or name = ..., read from
// the raw text, for a definition whose tokens do not read: it is still
// known by its name, and a row that uses it gets its message.
std::optional<std::string> NameOf(std::string_view raw) {
  std::size_t i = 0;
  auto spaces = [&] {
    while (i < raw.size() && raw[i] == ' ') ++i;
  };
  spaces();
  std::string name;
  while (i < raw.size() && std::isalpha(static_cast<unsigned char>(raw[i]))) {
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(raw[i++])));
  }
  if (name.empty()) return std::nullopt;
  spaces();
  if (i < raw.size() && raw[i] == '(') {
    ++i;
    spaces();
    // The letter may be missing, so "f() = 1" still gives f, while "f(xy) = 1" gives no name
    // because the ")" does not follow the first letter.
    if (i < raw.size() && std::isalpha(static_cast<unsigned char>(raw[i]))) ++i;
    spaces();
    if (i >= raw.size() || raw[i] != ')') return std::nullopt;
    ++i;
    spaces();
  }
  // Without a "=" here there is no definition to name, and y or a reserved word on the left does
  // not count as a name of its own.
  if (i >= raw.size() || raw[i] != '=' || name == "y" || IsReservedWord(name)) return std::nullopt;
  return name;
}

// Turns one row, or one finished program, into a new program by way of an expression graph. The
// constructor reads just the left sides of the definitions; their bodies are lowered at their
// first use and kept in values_, so a definition used twice is lowered once. Refusals travel as
// TRefusal exceptions up to Compile or Derive, which turn them into the result's Error. Graph,
// origins and states belong to a single run: the functions at the end make a new object for each
// call.
class TCompiler {
 public:
  TCompiler(const std::vector<std::string>& definitions, const TStandardOptions& options)
      : options_(options), derivation_(graph_, origins_) {
    variableNode_ = graph_.Variable(VariableKind(options.Variable));
    // texts_ and values_ get their full size here and are not resized later. DefinitionValue holds
    // references into them while lowering recurses into other definitions, and a resize would
    // leave those dangling.
    texts_.resize(definitions.size());
    state_.assign(definitions.size(), TState::Waiting);
    values_.resize(definitions.size());
    for (std::size_t d = 0; d < definitions.size(); ++d) {
      TText& text = texts_[d];
      text.Raw = definitions[d];
      text.Source = TSource(text.Raw);
      // A definition that does not read must not spoil a row that has no use for it. Its message
      // is kept in Error and thrown by DefinitionValue when the row gets to it.
      try {
        text.Tokens = Tokens(text.Source);
        text.Side = ReadLeftSide(text.Tokens, options.Variable);
        // A text without a left side that names something cannot be referred to, so it gets no
        // entry in byName_.
        if (text.Side.Form == TStandardForm::Expression) continue;
        byName_[text.Side.Name].push_back(static_cast<int>(d));
      } catch (const TRefusal& refusal) {
        if (const std::optional<std::string> name = NameOf(text.Raw)) {
          text.Error = refusal.Message();
          // Without tokens the form is told by which character comes first: in "f(x) = (" the
          // bracket is at 1 and the "=" at 5, so it is a function; in "a = (2" they are at 4 and
          // 2, so it is a constant. A text without any bracket gives npos, the largest value, and
          // is a constant too.
          text.Side.Form = text.Raw.find('(') < text.Raw.find('=')
                               ? TStandardForm::FunctionDefinition
                               : TStandardForm::ConstantDefinition;
          text.Side.Name = *name;
          byName_[*name].push_back(static_cast<int>(d));
        }
      }
    }
  }

  // Reads the row, lowers it, derives it if asked and writes the program. After a refusal the
  // result holds the message, a program of end markers and no origins; Form, Name and Letter stay
  // filled in if the left side could still be read.
  TStandardProgram Compile(std::string_view rowText) {
    TStandardProgram result;
    result.Variable = options_.Variable;
    TText row;
    row.Raw = std::string(rowText);
    row.Source = TSource(row.Raw);
    try {
      row.Tokens = Tokens(row.Source);
      row.Side = ReadLeftSide(row.Tokens, options_.Variable);
      result.Form = row.Side.Form;
      result.Name = row.Side.Name;
      result.Letter = row.Side.Letter;
      // Names and Definition compare words with these two, so they have to be set before the body
      // is read and lowered.
      selfName_ = row.Side.Name;
      selfForm_ = row.Side.Form;
      TScope scope;
      scope.Text = -1;
      scope.Letter =
          row.Side.Form == TStandardForm::FunctionDefinition ? row.Side.Letter : options_.Variable;
      row.Tree = ReadBody(row.Source, row.Tokens, row.Side.Body, Names(true, scope.Letter));
      // The row's own derivative is taken with respect to an argument of
      // its own, an id that no definition has, then put back.
      const int argument = static_cast<int>(texts_.size());
      // Orders outside 0 to 3 are brought to the nearer end, so -1 gives the function itself and 5
      // the third derivative.
      const int order = std::clamp(options_.Derivative, 0, 3);
      scope.LetterNode = order > 0 ? graph_.Param(argument) : variableNode_;
      int root = Lower(row, row.Tree->Root, scope);
      if (order > 0) {
        std::vector<int> values = {root};
        // values[k] is the k-th derivative. For order 2 the loop starts with one value, adds two
        // and stops at size 3.
        while (static_cast<int>(values.size()) <= order) {
          values.push_back(derivation_.Derive(values.back(), argument));
        }
        std::unordered_map<int, int> memo;
        // The guards go in before the substitution, so that they too get the real variable in
        // place of the argument.
        root = Substitute(graph_, Guarded(values, order), argument, variableNode_, memo);
      }
      Write(root, result);
      // Lowering fills parametersRead_ and used_, so they can be copied only after it.
      result.ParametersRead = parametersRead_;
      result.DefinitionsUsed.assign(used_.begin(), used_.end());
      // used_ is in order of first use; the result lists the definitions by index.
      std::sort(result.DefinitionsUsed.begin(), result.DefinitionsUsed.end());
    } catch (const TRefusal& refusal) {
      result.Error = refusal.Message();
      result.Program.fill({kindEnd, 0.0});
      result.Origins.clear();
    }
    return result;
  }

 private:
  // Waiting until the first use, Lowering while the body is being worked on, Done once its value
  // is in values_. Meeting a definition that is still Lowering means that it depends on itself.
  enum class TState : std::uint8_t { Waiting, Lowering, Done };

 public:
  // The derivative of that order among values (a function, then its
  // derivatives), with every lower one that may refuse evaluated before it
  // (opThen), so that it is refused wherever they are.
  int Guarded(const std::vector<int>& values, int order) {
    // Built from the inside out. For order 2 with nothing total the result is then(f, then(f',
    // f'')), so f is evaluated first. This matters for ln x: its derivative 1/x has a value at x =
    // -1, but the guard makes the row refuse there as ln x does.
    int guarded = values[static_cast<std::size_t>(order)];
    for (int lower = order - 1; lower >= 0; --lower) {
      const int value = values[static_cast<std::size_t>(lower)];
      if (!graph_.Total(value)) guarded = graph_.Binary(opThen, value, guarded);
    }
    return guarded;
  }

  // Writes the node as the result's program, with its items' origins and
  // whether it reads the variable.
  void Write(int root, TStandardProgram& result) {
    std::vector<int> itemOrigins;
    EmitProgram(graph_, root, result.Program, itemOrigins);
    for (int origin : itemOrigins) {
      // An item without an origin gets an empty one instead of being left out. Origins and program
      // items have to keep the same index, because DescribeRefusal looks up both with site.Item.
      result.Origins.push_back(origin >= 0 ? origins_[static_cast<std::size_t>(origin)]
                                           : TStandardOrigin{});
    }
    const std::uint8_t variable = VariableKind(options_.Variable);
    for (std::size_t i = 0; i < result.Origins.size(); ++i) {
      if (result.Program[i].Kind == variable) result.ReadsVariable = true;
    }
  }

  // The derivative of any program without control items with respect to
  // X: its items read back into the graph (X as an argument of its own, the
  // other letters as constants), derived, guarded and written again.
  TStandardProgram Derive(const TPostfixProgram& program, int order) {
    // Runs through the program as an evaluation would, with graph nodes on the stack instead of
    // numbers: for X 2 ^ it pushes the argument, pushes the number 2 and replaces both by one
    // power node. Unlike Compile it raises an order below 1 to 1, so it does not hand back the
    // function itself.
    TStandardProgram result;
    try {
      // Id 0 is free for the argument because DeriveProgram passes no definitions, whose indices
      // would otherwise use the same ids.
      constexpr int kArgument = 0;
      std::vector<int> stack;
      // It throws and so does not come back. The stack accesses after the checks below rely on
      // that.
      auto refuse = [] {
        TStandardMessage message;
        message.Text = text::kNotDerivable;
        throw TRefusal(std::move(message));
      };
      for (const TPostfixItem& item : program) {
        const std::uint8_t kind = item.Kind;
        if (kind == kindEnd) break;
        if (kind == kindNumber) {
          stack.push_back(graph_.Number(item.Value));
        } else if (kind == 'X') {
          stack.push_back(graph_.Param(kArgument));
        } else if (std::string_view("KNRSTYZ").find(static_cast<char>(kind)) !=
                   std::string_view::npos) {
          stack.push_back(graph_.Variable(kind));
        } else if (kind == opNeg || (kind >= fnSin && kind <= fnFact) ||
                   (kind >= fnLog10 && kind <= fnSign)) {
          if (stack.empty()) refuse();
          stack.back() = graph_.Unary(kind, stack.back(), ProgramOrigin(kind));
        } else if (kind == '+' || kind == '-' || kind == '*' || kind == '/' || kind == '^' ||
                   (kind >= opAtan2 && kind <= opMax) || kind == opThen) {
          if (stack.size() < 2) refuse();
          // The right operand was pushed last and is on top: for X 2 - the top is 2 and the X
          // under it is the left operand.
          const int b = stack.back();
          stack.pop_back();
          stack.back() = graph_.Binary(kind, stack.back(), b, ProgramOrigin(kind));
        } else {
          refuse();  // a comparison, a jump or a slot: no expression to read back
        }
      }
      // One complete expression leaves exactly one value. An empty program leaves none and the
      // program of "2X" leaves two; both are refused.
      if (stack.size() != 1) refuse();
      std::vector<int> values = {stack.back()};
      const int clamped = std::clamp(order, 1, 3);
      while (static_cast<int>(values.size()) <= clamped) {
        values.push_back(derivation_.Derive(values.back(), kArgument));
      }
      std::unordered_map<int, int> memo;
      Write(Substitute(graph_, Guarded(values, clamped), kArgument, graph_.Variable('X'), memo),
            result);
    } catch (const TRefusal& refusal) {
      result.Error = refusal.Message();
      result.Program.fill({kindEnd, 0.0});
      result.Origins.clear();
    }
    return result;
  }

 private:
  // The origin of an item read back from a program: its function's word,
  // no text to point at, and u for its argument.
  int ProgramOrigin(std::uint8_t kind) {
    TStandardOrigin origin;
    origin.Word = ItemWord(kind);
    origin.Text = origin.Word;
    origin.Argument = "u";
    origins_.push_back(std::move(origin));
    return static_cast<int>(origins_.size()) - 1;
  }

  // A reference, not a copy: the caller's options have to live as long as the compiler. Both
  // functions at the end keep theirs until the call returns.
  const TStandardOptions& options_;
  TGraph graph_;
  // Graph nodes refer to an origin by its index here. This class only appends, so an index once
  // handed out keeps its meaning until Write turns it back into an origin.
  std::vector<TStandardOrigin> origins_;
  // Made from graph_ and origins_ and therefore declared after them: members are constructed in
  // the order of their declaration.
  TDerivation derivation_;
  int variableNode_ = -1;
  std::vector<TText> texts_;
  // The indices of the definitions with a given name. An entry comes into being together with its
  // first index, so front() has something to return; a second index marks a name defined twice.
  std::unordered_map<std::string, std::vector<int>> byName_;
  std::vector<TState> state_;
  std::vector<std::vector<int>> values_;  // per definition: its value, then its derivatives
  std::vector<int> lowering_;             // the definitions being lowered, outermost first
  std::vector<int> used_;
  // One flag for each letter, a at 0 and z at 25.
  std::array<bool, 26> parametersRead_{};
  std::string selfName_;
  TStandardForm selfForm_ = TStandardForm::Expression;
  int lowerDepth_ = 0;
  // The limit on nested calls of Lower, counted across all the texts being lowered and not for
  // each text alone.
  static constexpr int kMaxLowerDepth = 1000;

  // Counts a level of recursion while it lasts.
  class TDepth {
   public:
    explicit TDepth(int& depth) : depth_(depth) { ++depth_; }
    // Runs on a thrown refusal as well, so the count goes down again however Lower is left.
    ~TDepth() { --depth_; }
    // A copy would count down a second time for one count up.
    TDepth(const TDepth&) = delete;
    TDepth& operator=(const TDepth&) = delete;

   private:
    int& depth_;
  };

  // What the words of a text stand for: the row's own name is the row
  // itself, in the row; letter is the text's variable.
  std::function<TNameUse(const std::string&)> Names(bool row, char letter) {
    // The function returned reads selfName_ and byName_ when it is called, so it must not outlive
    // the compiler. The order of the tests decides between equal names: the text's own letter
    // hides a definition of the same name.
    return [this, row, letter](const std::string& word) {
      if (word.size() == 1 && word[0] == letter) return TNameUse::Variable;
      // The row's own name counts as known although it cannot be used. For f(x) = f(x) + 1 this
      // lets the body be read, and Definition can then answer with the cycle f → f.
      if (row && !selfName_.empty() && word == selfName_) {
        return selfForm_ == TStandardForm::FunctionDefinition ? TNameUse::Function
                                                              : TNameUse::Constant;
      }
      if (const auto found = byName_.find(word); found != byName_.end()) {
        // Of a name defined twice the first form counts here; Definition refuses the name
        // afterwards.
        return texts_[static_cast<std::size_t>(found->second.front())].Side.Form ==
                       TStandardForm::FunctionDefinition
                   ? TNameUse::Function
                   : TNameUse::Constant;
      }
      return TNameUse::None;
    };
  }

  [[noreturn]] void Refuse(const TScope& scope, const char* message,
                           std::vector<std::string> arguments, int first, int last) {
    TStandardMessage refusal;
    refusal.Text = message;
    refusal.Arguments = std::move(arguments);
    // First and Last are positions in one particular text, and this index says in which: -1 for
    // the row, otherwise the definition.
    refusal.Definition = scope.Text;
    refusal.DefinitionName = scope.Owner;
    refusal.First = first;
    refusal.Last = last;
    throw TRefusal(std::move(refusal));
  }

  int Origin(const TText& text, const TScope& scope, const TSyntaxNode& node, std::string word,
             const TSyntaxNode* argument) {
    TStandardOrigin origin;
    origin.Word = std::move(word);
    origin.Definition = scope.Text;
    origin.DefinitionName = scope.Owner;
    origin.First = node.First;
    origin.Last = node.Last;
    origin.Text = text.Source.Part(node.First, node.Last);
    if (argument != nullptr) {
      // The brackets are dropped for quoting: for 1/(x - 1) the argument is x - 1, while Text
      // keeps the whole quotient as written.
      origin.Argument = WithoutBrackets(text.Source.Part(argument->First, argument->Last));
    }
    origins_.push_back(std::move(origin));
    return static_cast<int>(origins_.size()) - 1;
  }

  // The definition a name stands for, or a refusal that says why none does.
  int Definition(const TScope& scope, const std::string& name, const TSyntaxNode& at) {
    if (scope.Text < 0 && name == selfName_) {
      // The row's own name: it would be defined through itself.
      Refuse(scope, text::kCycle, {name, name + " \u2192 " + name}, at.First, at.Last);
    }
    // The name has to be in byName_ at this point. LowerName looks it up before calling, and the
    // reader makes a call only of a name that Names reported as a function.
    const auto found = byName_.find(name);
    if (found->second.size() > 1) {
      Refuse(scope, text::kDefinedTwice, {name, Columns(at.First, at.Last)}, at.First, at.Last);
    }
    return found->second.front();
  }

  // The value of definition d (of its argument, Param d, for a function),
  // or its derivative of that order with the guards before it: a
  // derivative is refused wherever the lower ones are.
  int DefinitionValue(const TScope& scope, int d, int order, const TSyntaxNode& at) {
    const auto index = static_cast<std::size_t>(d);
    TText& text = texts_[index];
    // The path starts at the first place of d in lowering_, so definitions that merely lead into
    // the cycle stay out. If h uses f, f uses g and g uses f, the message shows f → g → f without
    // h.
    if (state_[index] == TState::Lowering) {
      std::string path;
      const auto start = std::find(lowering_.begin(), lowering_.end(), d);
      for (auto it = start; it != lowering_.end(); ++it) {
        path += texts_[static_cast<std::size_t>(*it)].Side.Name + " \u2192 ";
      }
      path += text.Side.Name;
      Refuse(scope, text::kCycle, {text.Side.Name, path}, at.First, at.Last);
    }
    if (state_[index] == TState::Waiting) {
      if (std::find(used_.begin(), used_.end(), d) == used_.end()) used_.push_back(d);
      state_[index] = TState::Lowering;
      lowering_.push_back(d);
      TScope inner;
      inner.Text = d;
      inner.Owner = text.Side.Name;
      // A constant skips this and keeps Letter 0, by which LowerName knows that there is no
      // variable to read.
      if (text.Side.Form == TStandardForm::FunctionDefinition) {
        inner.Letter = text.Side.Letter;
        inner.LetterNode = graph_.Param(d);
      }
      try {
        // Thrown inside the try so that the handler below adds this definition's index and name to
        // it.
        if (text.Error) throw TRefusal(*text.Error);
        if (!text.Tree) {
          text.Tree =
              ReadBody(text.Source, text.Tokens, text.Side.Body, Names(false, inner.Letter));
        }
        values_[index].push_back(Lower(text, text.Tree->Root, inner));
      } catch (const TRefusal& refusal) {
        // A message that names no place (too long) is about the row as a
        // whole; one from a deeper definition already names its own.
        if (refusal.Message().Definition >= 0 || refusal.Message().First == 0) throw;
        // Messages from reading a body have positions but do not say in which text. The definition
        // is added here, where it is known.
        TStandardMessage message = refusal.Message();
        message.Definition = d;
        message.DefinitionName = text.Side.Name;
        throw TRefusal(std::move(message));
      }
      // Not reached after a refusal. That is no loss, as the refusal ends the whole compilation
      // and the states are not looked at again.
      lowering_.pop_back();
      state_[index] = TState::Done;
    }
    std::vector<int>& values = values_[index];
    // Derivatives are formed on demand and kept: a row that used f' and now needs f'' adds just
    // one. They are taken with respect to Param d, so they serve every call, whatever its
    // argument.
    while (static_cast<int>(values.size()) <= order) {
      values.push_back(derivation_.Derive(values.back(), d));
    }
    return Guarded(values, order);
  }

  // Lowers one syntax node and what is below it, and returns the index of the graph node with its
  // value. The scope has to be that of the text the node belongs to, because it decides what
  // letters mean and where messages point.
  int Lower(TText& text, int index, const TScope& scope) {
    const TSyntaxNode& node = text.Tree->Nodes[static_cast<std::size_t>(index)];
    // Each text's own nesting is bounded where it is read, but definitions
    // that use each other nest the lowering of one inside another's.
    const TDepth depth(lowerDepth_);
    if (lowerDepth_ > kMaxLowerDepth) {
      Refuse(scope, text::kTooDeep, {Columns(node.First, node.Last)}, node.First, node.Last);
    }
    auto child = [&](std::size_t k) { return Lower(text, node.Children[k], scope); };
    auto childNode = [&](std::size_t k) -> const TSyntaxNode& {
      return text.Tree->Nodes[static_cast<std::size_t>(node.Children[k])];
    };
    switch (node.Kind) {
      case TSyntax::Number:
        return graph_.Number(node.Value);
      case TSyntax::Constant:
        return graph_.Number(node.Word == "pi" ? kPi : EulerNumber());
      case TSyntax::Letter:
      case TSyntax::Name:
        return LowerName(text, node, scope);
      case TSyntax::Call:
        return LowerCall(text, index, scope);
      case TSyntax::UserCall: {
        // The reader makes a call only of a function's name.
        const int d = Definition(scope, node.Word, node);
        // The primes are applied before the argument goes in, so they mean the derivative by the
        // function's own argument: with f(x) = x^2, f'(3x) is 2p at p = 3x, that is 6x, without a
        // factor for the inner function.
        const int value = DefinitionValue(scope, d, node.Primes, node);
        const int argument = child(0);
        std::unordered_map<int, int> memo;
        // The argument cannot contain Param d itself: that node stands for the letter within d's
        // own body, and a call of d from there has already been refused as a cycle.
        return Substitute(graph_, value, d, argument, memo);
      }
      case TSyntax::Negate:
        return graph_.Unary(opNeg, child(0));
      case TSyntax::Add:
        return graph_.Binary('+', child(0), child(1));
      case TSyntax::Subtract:
        return graph_.Binary('-', child(0), child(1));
      case TSyntax::Multiply:
        return graph_.Binary('*', child(0), child(1));
      case TSyntax::Divide:
        // The divisor is given as the argument, since it is what a message about a division by
        // zero has to quote.
        return graph_.Binary('/', child(0), child(1),
                             Origin(text, scope, node, "/", &childNode(1)));
      case TSyntax::Power: {
        const TSyntaxNode& base = childNode(0);
        if (base.Kind == TSyntax::Constant && base.Word == "e") {
          return graph_.Unary(fnExp, child(1));  // e^u is exp(u), not a real power of 2.718...
        }
        return graph_.Binary('^', child(0), child(1), Origin(text, scope, node, "^", &base));
      }
      case TSyntax::Factorial:
        // x! is gamma(x + 1), so 3! is gamma(4) = 6. The word "!" tells DescribeRefusal to take
        // the added 1 off again before it shows the value.
        return graph_.Unary(fnGamma, graph_.Binary('+', child(0), graph_.Number(1)),
                            Origin(text, scope, node, "!", &childNode(0)));
      case TSyntax::Degrees:
        // With the degrees option the angle functions convert their argument themselves, so 30°
        // stays 30 and is converted once. Without it 30° becomes 30 · pi/180, about 0.5236.
        return options_.Degrees ? child(0)
                                : graph_.Binary('*', child(0), graph_.Number(kRadiansPerDegree));
      case TSyntax::Absolute:
        return graph_.Unary(fnAbs, child(0), Origin(text, scope, node, "abs", &childNode(0)));
      case TSyntax::Piecewise: {
        std::vector<int> pieces;
        // Children are condition and value in turn, then perhaps the value for "otherwise". Five
        // children make two pairs, and the integer division leaves the last one over.
        const std::size_t pairs = node.Children.size() / 2;
        for (std::size_t k = 0; k < pairs; ++k) {
          pieces.push_back(LowerCondition(text, node.Children[2 * k], scope));
          pieces.push_back(child(2 * k + 1));
        }
        // The list ends with a plain value in either case, so it has an odd length. Without an
        // "otherwise" that value is one that refuses, with an origin for the message that no piece
        // applies.
        pieces.push_back(node.Otherwise ? child(node.Children.size() - 1)
                                        : graph_.NoValue(Origin(text, scope, node, "{", nullptr)));
        return graph_.Piecewise(std::move(pieces));
      }
      default:  // a condition where a value belongs; the reader refuses those
        Refuse(scope, text::kConditionAsValue, {text.Source.Part(node.First, node.Last)},
               node.First, node.Last);
    }
  }

  int LowerCondition(TText& text, int index, const TScope& scope) {
    const TSyntaxNode& node = text.Tree->Nodes[static_cast<std::size_t>(index)];
    switch (node.Kind) {
      case TSyntax::Compare: {
        std::vector<int> operands;
        // Each operand is lowered once, also when it stands between two relations. 0 < x < 1 has
        // three operands and two relations and becomes (0 < x) and (x < 1).
        for (int operand : node.Children) operands.push_back(Lower(text, operand, scope));
        int condition = -1;
        for (std::size_t k = 0; k < node.Relations.size(); ++k) {
          const int comparison =
              graph_.Compare(RelationKind(node.Relations[k]), operands[k], operands[k + 1]);
          condition = condition < 0 ? comparison : graph_.Logic(TOp::And, condition, comparison);
        }
        return condition;
      }
      case TSyntax::And:
      case TSyntax::Or:
        return graph_.Logic(node.Kind == TSyntax::And ? TOp::And : TOp::Or,
                            LowerCondition(text, node.Children[0], scope),
                            LowerCondition(text, node.Children[1], scope));
      case TSyntax::Not:
        return graph_.Logic(TOp::Not, LowerCondition(text, node.Children[0], scope));
      default:
        Refuse(scope, text::kValueAsCondition, {text.Source.Part(node.First, node.Last)},
               node.First, node.Last);
    }
  }

  int LowerName(TText& text, const TSyntaxNode& node, const TScope& scope) {
    const std::string& word = node.Word;
    // Tested first, so the text's letter wins over a definition or a parameter of the same name.
    if (word.size() == 1 && word[0] == scope.Letter) return scope.LetterNode;
    // Only the row can read the second variable; in a definition the same letter goes on to the
    // tests below.
    if (word.size() == 1 && scope.Text < 0 && options_.SecondVariable != 0 &&
        word[0] == options_.SecondVariable) {
      return graph_.Variable(VariableKind(word[0]));
    }
    if (byName_.count(word) != 0 || (scope.Text < 0 && word == selfName_)) {
      const int d = Definition(scope, word, node);
      if (texts_[static_cast<std::size_t>(d)].Side.Form == TStandardForm::FunctionDefinition) {
        Refuse(scope, text::kFunctionWithoutArgument, {word, Columns(node.First, node.Last)},
               node.First, node.Last);
      }
      // A constant has no argument, so its value goes in as it is, without a substitution.
      return DefinitionValue(scope, d, 0, node);
    }
    // What is left is taken as one small letter, a to z; the indices letter - 'a' below depend on
    // it.
    const char letter = word[0];
    // x, and the row's variable, are never parameters: a text that cannot
    // read them uses them by mistake.
    if (letter == 'x' || letter == options_.Variable) {
      // In a = x + 1 there is no letter at all, so the message is about a constant that reads a
      // variable. In f(t) = x + t there is one, and the message names t as the letter to use.
      if (scope.Letter == 0) {
        Refuse(scope, text::kConstantReadsVariable, {scope.Owner, word}, node.First, node.Last);
      }
      Refuse(scope, text::kNotAVariable,
             {word, Columns(node.First, node.Last), std::string(1, scope.Letter)}, node.First,
             node.Last);
    }
    (void)text;
    parametersRead_[static_cast<std::size_t>(letter - 'a')] = true;
    // The parameter's present value goes into the graph as a plain number. A program therefore
    // does not follow later changes of a parameter; ParametersRead tells for which letters it has
    // to be compiled again.
    return graph_.Number(options_.Parameters[static_cast<std::size_t>(letter - 'a')]);
  }

  // Lowers the arguments first, then picks the operation by the word. The final else takes every
  // word not tested before it as the factorial, so a new function word needs a branch of its own
  // above it.
  int LowerCall(TText& text, int index, const TScope& scope) {
    const TSyntaxNode& node = text.Tree->Nodes[static_cast<std::size_t>(index)];
    const std::string& word = node.Word;
    std::vector<int> arguments;
    for (int argument : node.Children) arguments.push_back(Lower(text, argument, scope));
    auto argumentNode = [&](std::size_t k) -> const TSyntaxNode* {
      return &text.Tree->Nodes[static_cast<std::size_t>(node.Children[k])];
    };
    // The origin of the function, about its argument k.
    auto origin = [&](std::size_t k) { return Origin(text, scope, node, word, argumentNode(k)); };
    const int u = arguments[0];
    // In degrees an angle is multiplied before the function and an inverse function's result after
    // it: sin(90) takes the sine of about 1.5708, and asin(1) gives 90. As the factor is part of
    // the graph, a derivative includes it as well.
    auto angle = [&](int a) {
      return options_.Degrees ? graph_.Binary('*', a, graph_.Number(kRadiansPerDegree)) : a;
    };
    auto inverseAngle = [&](int a) {
      return options_.Degrees ? graph_.Binary('*', a, graph_.Number(kDegreesPerRadian)) : a;
    };
    auto unary = [&](std::uint8_t kind) { return graph_.Unary(kind, u, origin(0)); };
    int value = -1;
    if (word == "sin" || word == "cos" || word == "tan") {
      const std::uint8_t kind = word == "sin" ? fnSin : word == "cos" ? fnCos : fnTan;
      value = graph_.Unary(kind, angle(u), origin(0));
    } else if (word == "cot" || word == "cotan") {
      // The converted angle is made once and used by both cosine and sine. The origin belongs to
      // the division, which is what fails where the sine is zero.
      const int a = angle(u);
      value = graph_.Binary('/', graph_.Unary(fnCos, a), graph_.Unary(fnSin, a), origin(0));
    } else if (word == "sec") {
      value = graph_.Binary('/', graph_.Number(1), graph_.Unary(fnCos, angle(u)), origin(0));
    } else if (word == "csc" || word == "cosec") {
      value = graph_.Binary('/', graph_.Number(1), graph_.Unary(fnSin, angle(u)), origin(0));
    } else if (word == "asin" || word == "arcsin") {
      value = inverseAngle(unary(fnArcSin));
    } else if (word == "acos" || word == "arccos") {
      value = inverseAngle(unary(fnArcCos));
    } else if (word == "atan" || word == "arctan") {
      value = inverseAngle(unary(fnArcTan));
    } else if (word == "atan2") {
      value = inverseAngle(graph_.Binary(opAtan2, u, arguments[1], origin(0)));
    } else if (word == "sinh") {
      value = unary(fnSinh);
    } else if (word == "cosh") {
      value = unary(fnCosh);
    } else if (word == "tanh") {
      value = unary(fnTanh);
    } else if (word == "asinh" || word == "arsinh" || word == "arcsinh") {
      value = unary(fnArSinh);
    } else if (word == "acosh" || word == "arcosh" || word == "arccosh") {
      value = unary(fnArCosh);
    } else if (word == "atanh" || word == "artanh" || word == "arctanh") {
      value = unary(fnArTanh);
    } else if (word == "exp") {
      value = unary(fnExp);
    } else if (word == "ln") {
      value = unary(fnLn);
    } else if (word == "log" && arguments.size() == 2) {
      // log(b, x) = log10 x / log10 b, exact where x is a power of b far
      // more often than through ln.
      value = graph_.Binary('/', graph_.Unary(fnLog10, arguments[1], origin(1)),
                            graph_.Unary(fnLog10, u, origin(0)), origin(0));
    } else if (word == "log" || word == "lg" || word == "log10") {
      // log with one argument is the decimal logarithm. The branch for two arguments has to stay
      // above this one, or log(2, 8) would lose its second argument and become log10 2.
      value = unary(fnLog10);
    } else if (word == "log2") {
      value = unary(fnLog2);
    } else if (word == "sqrt") {
      value = unary(fnSqrt);
    } else if (word == "sqr") {
      value = unary(fnSqr);
    } else if (word == "cbrt") {
      value = unary(fnCbrt);
    } else if (word == "root") {
      // The degree comes first, so root(3, 8) is 2. The origin is about the second argument, which
      // DescribeRefusal quotes for an even root of a negative number.
      value = graph_.Binary(opRoot, u, arguments[1], origin(1));
    } else if (word == "abs") {
      value = unary(fnAbs);
    } else if (word == "sign" || word == "sgn") {
      value = unary(fnSign);
    } else if (word == "floor") {
      value = unary(fnFloor);
    } else if (word == "ceil") {
      value = unary(fnCeil);
    } else if (word == "round") {
      value = unary(fnRound);
    } else if (word == "frac") {
      value = unary(fnFrac);
    } else if (word == "mod") {
      // The origin is about the divisor, the operand quoted when it is zero.
      value = graph_.Binary(opMod, u, arguments[1], origin(1));
    } else if (word == "min" || word == "max") {
      // Folded from the left: min(a, b, c) becomes min(min(a, b), c), each step with the origin of
      // the argument it adds. A single argument is returned unchanged.
      value = u;
      for (std::size_t k = 1; k < arguments.size(); ++k) {
        value = graph_.Binary(word == "min" ? opMin : opMax, value, arguments[k], origin(k));
      }
    } else if (word == "gamma") {
      value = unary(fnGamma);
    } else {  // fa: the factorial, as x!
      value = graph_.Unary(fnGamma, graph_.Binary('+', u, graph_.Number(1)),
                           Origin(text, scope, node, "!", argumentNode(0)));
    }
    // The power applies to the finished value of the function: with Power 2 a sine becomes (sin
    // u)^2, not sin(u^2). Zero means that there is none.
    if (node.Power != 0) {
      value = graph_.Binary('^', value, graph_.Number(node.Power), origin(0));
    }
    return value;
  }
};

// Fills %1, %2, ... in one pass, so that an argument holding "%2" stays.
std::string Fill(std::string_view pattern, const std::vector<std::string>& arguments) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
        pattern[i + 1] <= '9') {
      // A placeholder has one digit, 1 to 9, so "%12" is the first argument followed by a 2. One
      // without a matching argument is dropped from the text.
      const auto k = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (k < arguments.size()) out += arguments[k];
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

// The functions whose value jumps. DescribeRefusal uses this to say that a derivative is missing
// because of a jump and not just that it is missing.
bool IsJumpWord(std::string_view word) {
  return word == "floor" || word == "ceil" || word == "round" || word == "frac" || word == "sign" ||
         word == "sgn" || word == "mod";
}

}  // namespace
}  // namespace standard

std::string EnglishText(const TStandardMessage& message) {
  if (!message) return {};
  // The message is filled in first and then set as the second argument into the sentence that
  // names the definition. Fill does not read its arguments again, so a percent sign in the message
  // survives this second pass.
  const std::string own = standard::Fill(message.Text, message.Arguments);
  if (message.DefinitionName.empty()) return own;
  return standard::Fill(standardtext::kInDefinition, {message.DefinitionName, own});
}

TStandardProgram DeriveProgram(const TPostfixProgram& program, int order) {
  // Kept in a variable because the compiler holds a reference to it until Derive has returned.
  const TStandardOptions options;
  return standard::TCompiler({}, options).Derive(program, order);
}

TStandardProgram CompileStandard(std::string_view text, const std::vector<std::string>& definitions,
                                 const TStandardOptions& options) {
  return standard::TCompiler(definitions, options).Compile(text);
}

// Explains why an evaluation at x failed. It starts with the general message "not defined at x"
// and replaces it by a closer one when the failing item, its origin and its operands A and B allow
// it. An empty errorText means that nothing failed and gives an empty message.
TStandardMessage DescribeRefusal(const TStandardProgram& program, const std::string& errorText,
                                 const TRefusalSite& site, double x) {
  namespace text = standardtext;
  TStandardMessage message;
  if (errorText.empty()) return message;
  const std::string variable(1, program.Variable);
  const std::string at = ShortestText(x);
  message.Text = text::kNotDefinedAt;
  message.Arguments = {variable, at};
  // Without a known item there is nothing to point at, and the general message stands.
  if (site.Item < 0 || static_cast<std::size_t>(site.Item) >= program.Origins.size()) {
    return message;
  }
  const TStandardOrigin& origin = program.Origins[static_cast<std::size_t>(site.Item)];
  const std::uint8_t kind = program.Program[static_cast<std::size_t>(site.Item)].Kind;
  // The place is set before the closer text is looked for, so the general message also points at
  // the failing part if the switch below has nothing for its kind.
  message.Definition = origin.Definition;
  message.DefinitionName = origin.DefinitionName;
  message.First = origin.First;
  message.Last = origin.Last;
  auto set = [&](const char* pattern, std::vector<std::string> arguments) {
    message.Text = pattern;
    message.Arguments = std::move(arguments);
  };
  const std::string& word = origin.Word;
  const std::string& argument = origin.Argument;
  const std::string a = ShortestText(site.A);
  const std::string b = ShortestText(site.B);
  // Items marked as part of a derivative are explained as a missing derivative whatever their
  // operation is. The switch below therefore deals with the others, whose words and arguments are
  // those of the expression itself.
  if (origin.Derivative) {
    if (kind == kindNoValue && standard::IsJumpWord(word)) {
      set(text::kNoDerivativeAtJump, {origin.Text, variable, at});
    } else if (kind == kindNoValue && (word == "min" || word == "max")) {
      set(text::kNoDerivativeAtTie, {origin.Text, variable + " = " + at});
    } else {
      set(text::kNoDerivative, {origin.Text, variable, at});
    }
    return message;
  }
  switch (kind) {
    // A logarithm can also refuse an operand above zero; that one is reported as too close to
    // zero, the others as not positive.
    case fnLn:
    case fnLog10:
    case fnLog2:
      set(site.A > 0 ? text::kTooCloseToZero : text::kPositiveOnly, {word, argument, a});
      break;
    case fnSqrt:
      set(text::kNonNegativeOnly, {word, argument, a});
      break;
    case fnArcSin:
    case fnArcCos:
      set(text::kUnitRangeOnly, {word, argument, a});
      break;
    case fnArCosh:
      set(text::kAtLeastOneOnly, {word, argument, a});
      break;
    case fnArTanh:
      set(text::kOpenUnitRangeOnly, {word, argument, a});
      break;
    case fnGamma:
      // For a factorial A is the operand of gamma, one more than what was written: (-1)! fails
      // with A = 0 and is reported with -1.
      if (word == "!") {
        set(text::kFactorialPole, {argument, ShortestText(site.A - 1)});
      } else {
        set(text::kPole, {word, argument, a});
      }
      break;
    case fnTan:
      set(text::kTangentPole, {word, argument, a});
      break;
    case '/':
      // Several notations are lowered to a division. A written "/" quotes its divisor and tells
      // zero from nearly zero. A log with a base fails here when log10 of the base is zero, so the
      // base is 1. The rest, such as cot and sec, get the general wording with their own text.
      if (word == "/") {
        set(site.B != 0 ? text::kDivisionByNearZero : text::kDivisionByZero, {argument, b});
      } else if (word == "log") {
        set(text::kLogBaseOne, {argument, "1"});
      } else {
        set(text::kUndefinedAt, {origin.Text, variable, at});
      }
      break;
    case '^':
      // A base within the zero threshold and a negative exponent, as in 0^(-1), is a division by
      // zero in effect. What remains is reported as a negative base, as in (-2)^0.5.
      if (std::fabs(site.A) < kZeroThresholdDouble && site.B < 0) {
        set(text::kZeroNegativePower, {argument, a, b});
      } else {
        set(text::kNegativeBase, {b, argument, a});
      }
      break;
    case opRoot:
      // Written with "not" so that a degree that is not a number is caught here too. A degree of
      // 2.5 or 0 is wrong in itself; with a proper one, as in root(2, -4), the fault lies with the
      // operand B.
      if (!(site.A >= 1) || std::trunc(site.A) != site.A) {
        set(text::kRootDegree, {a});
      } else {
        set(text::kEvenRoot, {argument, b});
      }
      break;
    case opAtan2:
      set(text::kAngleOfOrigin, {});
      break;
    case opMod:
      set(text::kModuloZero, {argument, b});
      break;
    // Outside a derivative this item is the missing "otherwise" of a piecewise value: no condition
    // held at x.
    case kindNoValue:
      set(text::kNoPiece, {standard::Columns(origin.First, origin.Last), variable, at});
      break;
    default:
      break;
  }
  return message;
}
