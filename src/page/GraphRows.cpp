/*
 * Works out what each row of a graph's list means from its text, and builds the scene that is
 * painted. ReadGraph makes one TReader, which first collects the rows that define a function or a
 * constant. Read then sorts each row by the signs standing outside its brackets and hands it to
 * Function, Constant, Curve, PointsRow or RelationRow, which compile it with the other rows'
 * definitions. The view, the areas and the tangents follow, because they may use those definitions
 * and rows. AreaValue, AreaLabel, CurveValue and SliderText work later, on the results.
 */
#include "GraphRows.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <variant>

#include "CompleteAnalysis.h"
#include "Fault.h"
#include "GraphAxes.h"
#include "NumberText.h"
#include "Relation.h"
#include "Standard.h"
#include "StandardText.h"

namespace {

// ---- texts

std::string Tr(const char* text) {
  return QCoreApplication::translate("TGraphRows", text).toStdString();
}

// The argument goes in after the translation, so the text is looked up with its %1 still in place.
std::string Tr(const char* text, const std::string& argument) {
  return QCoreApplication::translate("TGraphRows", text)
      .arg(QString::fromStdString(argument))
      .toStdString();
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The byte range of the text without the blanks around it.
std::pair<std::size_t, std::size_t> Trimmed(std::string_view text, std::size_t from = 0,
                                            std::size_t to = std::string_view::npos) {
  // Clamping lets a caller leave out the end. A text of nothing but blanks gives from == to, which
  // Read takes for an empty row. The offsets count from the start of text, not from `from`, so
  // they can be used on the whole row.
  to = std::min(to, text.size());
  while (from < to && Blank(text[from])) ++from;
  while (to > from && Blank(text[to - 1])) --to;
  return {from, to};
}

std::string_view Part(std::string_view text, std::pair<std::size_t, std::size_t> range) {
  return text.substr(range.first, range.second - range.first);
}

// How many characters of UTF-8 the first `bytes` bytes of text hold.
int Characters(std::string_view text, std::size_t bytes) {
  // Bytes of the form 10xxxxxx continue a character and are not counted, so the two bytes of θ
  // give 1. Text is cut by bytes here, while the places of messages count characters; this
  // converts the one to the other.
  int count = 0;
  for (std::size_t i = 0; i < bytes && i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++count;
  }
  return count;
}

// ---- the form of a text

// A sign that stands outside brackets: where, and what.
struct TSign {
  std::size_t At = 0;
  std::size_t Length = 1;
  bool Equals = false;  // "=", otherwise <, <=, >, >= (or ≤ ≥ ⩽ ⩾)
};

// Walks the bytes with a bracket depth and records signs at depth 0 only, so the > of a condition
// such as {x > 0} does not turn a curve into an inequality. For "y <= 2" the result is one sign at
// byte 2 with length 2. An unmatched closing bracket makes the depth negative, and signs are
// passed over until it is back at 0.
std::vector<TSign> TopLevelSigns(std::string_view text) {
  std::vector<TSign> signs;
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') --depth;
    if (depth != 0) continue;
    const std::string_view rest = text.substr(i);
    if (c == '!' && rest.size() > 1 && rest[1] == '=') {
      ++i;  // "!=" compares within a condition
      continue;
    }
    if (c == '<' || c == '>') {
      const bool withEquals = rest.size() > 1 && rest[1] == '=';
      signs.push_back({i, withEquals ? 2u : 1u, false});
      // The = belongs to this sign; left to the next turn it would be recorded as a second one.
      if (withEquals) ++i;
      continue;
    }
    if (c == '=') {
      signs.push_back({i, 1, true});
      continue;
    }
    for (const char* other : {"\u2264", "\u2265", "\u2A7D", "\u2A7E"}) {
      if (rest.substr(0, std::strlen(other)) == other) {
        signs.push_back({i, std::strlen(other), false});
        // Stops on the last byte of the sign, as the loop's own ++i takes the final step.
        i += std::strlen(other) - 1;
        break;
      }
    }
  }
  return signs;
}

bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// name, name(letter), or name'(letter): what may stand left of the = of a
// definition. Returns 1 for a name alone, 2 for a function's left side, 0
// for neither.
int LeftSideKind(std::string_view side) {
  // "a" gives 1, "f(x)" and "f'(x)" give 2, "f(2)" and "2a" give 0, and so does "f'" with nothing
  // after the mark. The side has to arrive trimmed: a blank after a bare name would make it 0
  // instead of 1.
  std::size_t i = 0;
  while (i < side.size() && Letter(side[i])) ++i;
  if (i == 0) return 0;
  if (i == side.size()) return 1;
  while (i < side.size() && side[i] == '\'') ++i;
  const auto [from, to] = Trimmed(side, i);
  const std::string_view rest = side.substr(from, to - from);
  if (rest.size() >= 3 && rest.front() == '(' && rest.back() == ')') {
    const auto inner = Trimmed(rest, 1, rest.size() - 1);
    if (inner.second - inner.first == 1 && Letter(rest[inner.first])) return 2;
  }
  return 0;
}

// The word has to be in lower case already. Only A to Z of the text are folded, so Y = … is read
// like y = ….
bool Lowered(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c =
        (text[i] >= 'A' && text[i] <= 'Z') ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != word[i]) return false;
  }
  return true;
}

// The groups "( a , b )" of a list of points or of a parametric pair: the
// byte ranges of each group's two parts. nullopt when the text is not such
// a list.
using TPair = std::pair<std::pair<std::size_t, std::size_t>, std::pair<std::size_t, std::size_t>>;
std::optional<std::vector<TPair>> Pairs(std::string_view text, std::size_t from) {
  // A group needs exactly one comma at depth 1. (max(1, 2), 3) passes, since the comma within max
  // lies at depth 2; (1 + 2) fails and so remains an expression. A comma after the last group
  // fails too, because another bracket must follow it. A list that is returned holds at least one
  // pair, which Curve relies on when it takes the front.
  std::vector<TPair> pairs;
  std::size_t i = from;
  for (;;) {
    while (i < text.size() && Blank(text[i])) ++i;
    if (i >= text.size() || text[i] != '(') return std::nullopt;
    const std::size_t open = i;
    int depth = 0;
    std::vector<std::size_t> commas;
    std::size_t close = std::string_view::npos;
    for (std::size_t k = open; k < text.size(); ++k) {
      const char c = text[k];
      if (c == '(' || c == '[' || c == '{') ++depth;
      if (c == ')' || c == ']' || c == '}') {
        if (--depth == 0) {
          close = k;
          break;
        }
      }
      if (c == ',' && depth == 1) commas.push_back(k);
    }
    if (close == std::string_view::npos || commas.size() != 1) return std::nullopt;
    pairs.push_back({Trimmed(text, open + 1, commas[0]), Trimmed(text, commas[0] + 1, close)});
    i = close + 1;
    while (i < text.size() && Blank(text[i])) ++i;
    if (i == text.size()) return pairs;
    if (text[i] != ',') return std::nullopt;
    ++i;
  }
}

// ---- compiling

// Whether a program reads x (an item of the variable X).
bool ReadsX(const TPostfixProgram& program) {
  for (const TPostfixItem& item : program) {
    if (item.Kind == kindEnd) break;
    if (item.Kind == 'X') return true;
  }
  return false;
}

// The program's value at x (and t); nullopt with why in message, described
// by the compiled row when it is given.
std::optional<double> ValueAt(const TPostfixProgram& program, double x, std::string* message,
                              const TStandardProgram* compiled = nullptr) {
  // x and t hold the same number, so a program compiled for either variable can be run here; the
  // other letters are 0. TVariables takes their addresses, so they must stay alive through the
  // evaluation.
  double k = 0, n = 0, r = 0, s = 0, t = x, y = 0, z = 0;
  const TVariables variables{&k, &n, &r, &s, &t, &x, &y, &z};
  std::string error;
  TRefusalSite site;
  try {
    const double value = EvaluatePostfix(program, error, variables, site);
    // Infinity and NaN count as refusals even when no error was reported, so callers get a finite
    // number or nothing.
    if (error.empty() && std::isfinite(value)) return value;
  } catch (const FloatingPointFault& fault) {
    if (message != nullptr) *message = std::string(fault.what()) + ".";
    return std::nullopt;
  }
  if (message != nullptr) {
    TStandardProgram described;
    // Without a compiled row the bare program is wrapped in an otherwise default one, because
    // DescribeRefusal takes a TStandardProgram.
    if (compiled == nullptr) described.Program = program;
    const TStandardMessage refusal =
        DescribeRefusal(compiled != nullptr ? *compiled : described, error, site, x);
    *message = refusal ? StandardMessageText(refusal).toStdString() : error;
  }
  return std::nullopt;
}

// The reader of one document: the definitions the rows share and the
// options every row is compiled with.
class TReader {
 public:
  // Only a reference to the state is kept, so the state must outlive the reader. The definitions
  // are gathered here, before the first Read, which lets a row use a definition that stands
  // further down the list.
  TReader(const TGraphState& state) : state_(state) {
    options_.Degrees = state.Settings.Degrees;
    // A letter no row defines is 1, so that a row that uses it draws at
    // once; the window offers it a constant row.
    options_.Parameters.fill(1.0);
    for (std::size_t i = 0; i < state.Rows.size(); ++i) {
      if (IsDefinition(state.Rows[i].Text)) definitions_.push_back({i, state.Rows[i].Text});
    }
  }

  // Whether a text defines a function or a constant that other rows use.
  static bool IsDefinition(std::string_view text) {
    // a = 2 and f(x) = x^2 count, and so does a = (1 + 2), because Pairs finds no comma in it.
    // Read draws the same lines when it sorts the rows. Change both together, or a row could be
    // drawn as one thing and offered to the other rows as another.
    const std::vector<TSign> signs = TopLevelSigns(text);
    if (signs.size() != 1 || !signs[0].Equals) return false;
    const std::string_view left = Part(text, Trimmed(text, 0, signs[0].At));
    const int kind = LeftSideKind(left);
    if (kind == 2) return true;
    // y = … is a curve, r = … a polar curve, x = … a relation, and A =
    // (1, 2) a point.
    if (kind != 1 || Lowered(left, "y") || Lowered(left, "r") || Lowered(left, "x")) return false;
    return !Pairs(text, signs[0].At + 1).has_value();
  }

  // The definitions for row `row`: every other row's.
  std::vector<std::string> DefinitionsFor(std::size_t row) const {
    // A row's own definition is left out because its text is given to the compiler separately, as
    // the thing to compile.
    std::vector<std::string> texts;
    for (const auto& [index, text] : definitions_) {
      if (index != row) texts.push_back(text);
    }
    return texts;
  }
  // No row has the index Rows.size(), so nothing is left out.
  std::vector<std::string> AllDefinitions() const { return DefinitionsFor(state_.Rows.size()); }

  TGraphRowMeaning Read(std::size_t index);

  const TStandardOptions& Options() const { return options_; }

 private:
  // Compiles a part of the row's text that begins `offset` bytes in;
  // a message moves its characters by as many as lie before the part.
  TStandardProgram Compile(std::string_view text, std::size_t offset, std::size_t row,
                           TStandardOptions options, TGraphRowMeaning& meaning) {
    // The letters read as parameters are gathered into Undefined before the error is looked at,
    // each letter once; index 0 stands for a. MissingConstants later collects them over all the
    // rows.
    TStandardProgram program = CompileStandard(text, DefinitionsFor(row), options);
    for (std::size_t k = 0; k < program.ParametersRead.size(); ++k) {
      if (!program.ParametersRead[k]) continue;
      const char letter = static_cast<char>('a' + k);
      if (std::find(meaning.Undefined.begin(), meaning.Undefined.end(), letter) ==
          meaning.Undefined.end()) {
        meaning.Undefined.push_back(letter);
      }
    }
    // The first message stays, so when both parts of a pair fail, the left one is reported.
    if (program.Error && meaning.Message.empty()) {
      meaning.Message = StandardMessageText(program.Error).toStdString();
      // Only an error in the row's own text has a place that can be marked there. In "(1, 2+)" the
      // second part starts at byte 4, so an error at its character 2 moves to character 6 of the
      // row, the plus.
      if (program.Error.Definition < 0 && program.Error.First > 0) {
        const int moved = Characters(state_.Rows[row].Text, offset);
        meaning.First = program.Error.First + moved;
        meaning.Last = program.Error.Last + moved;
      }
    }
    return program;
  }

  void Function(std::size_t index, TGraphRowMeaning& meaning);
  void Constant(std::size_t index, std::size_t equals, TGraphRowMeaning& meaning);
  void Curve(std::size_t index, TCurveKind kind, const std::vector<TPair>& pair,
             std::size_t rightFrom, TGraphRowMeaning& meaning);
  void PointsRow(std::size_t index, const std::vector<TPair>& pairs, std::string name,
                 TGraphRowMeaning& meaning);
  void RelationRow(std::size_t index, TGraphRowMeaning& meaning);
  std::optional<double> Setting(const std::string& text, TGraphRowMeaning& meaning,
                                const char* what);

  const TGraphState& state_;
  TStandardOptions options_;
  std::vector<std::pair<std::size_t, std::string>> definitions_;
};

std::optional<double> TReader::Setting(const std::string& text, TGraphRowMeaning& meaning,
                                       const char* what) {
  // A setting that cannot be read goes to SettingsMessage and not to Message, so the row itself
  // still draws. Only the first failure is kept. The text in `what` needs a %1, where the reason
  // goes.
  std::string message;
  const auto value = ConstantValue(text, AllDefinitions(), options_.Degrees, message);
  if (!value && meaning.SettingsMessage.empty()) {
    meaning.SettingsMessage = Tr(what, message);
  }
  return value;
}

void TReader::Function(std::size_t index, TGraphRowMeaning& meaning) {
  const std::string& text = state_.Rows[index].Text;
  TStandardProgram program = Compile(text, 0, index, options_, meaning);
  // Leaving here keeps Program unset, and by that curveRow in ReadGraph knows that no area or
  // tangent can use the row.
  if (program.Error) return;
  meaning.Form = program.Form == TStandardForm::FunctionDefinition ? TGraphRowForm::Definition
                                                                   : TGraphRowForm::Function;
  meaning.Name = program.Name;
  meaning.Program = program.Program;
  // AreaValue writes this text into a difference. A definition is called by its name, as f(x),
  // while y = x + 1 becomes (x + 1); without the brackets, subtracting it would reach only its
  // first term.
  if (meaning.Form == TGraphRowForm::Definition) {
    meaning.AsExpression = program.Name + "(x)";
  } else {
    const std::vector<TSign> signs = TopLevelSigns(text);
    const std::size_t from = signs.empty() ? 0 : signs[0].At + 1;
    meaning.AsExpression = "(" + std::string(Part(text, Trimmed(text, from))) + ")";
  }
  // The derivatives for tangents and extrema, where they can be formed.
  for (int order = 1; order <= 2; ++order) {
    TStandardOptions derived = options_;
    derived.Derivative = order;
    TStandardProgram d = CompileStandard(text, DefinitionsFor(index), derived);
    // A first derivative that cannot be formed ends the loop, so a second one does not stand
    // without it. Nothing is reported: the curve still draws, only without its tangents.
    if (d.Error) break;
    (order == 1 ? meaning.Derivative : meaning.SecondDerivative) = d.Program;
  }
  TGraphRow& row = meaning.Scene;
  row.Kind = TGraphRow::TKind::Curve;
  row.Curve = DefinedCurve(TCurveKind::Function);
  row.Programs = std::make_shared<TRowPrograms>(TRowPrograms{program.Program, {}});
  const TGraphRowEntry& entry = state_.Rows[index];
  // An empty box means no limit on that side. A box that cannot be read leaves no limit either,
  // but gives its reason in SettingsMessage.
  if (!entry.DomainFrom.empty()) {
    row.DomainFrom = Setting(entry.DomainFrom, meaning,
                             QT_TRANSLATE_NOOP("TGraphRows", "The domain's start: %1"));
  }
  if (!entry.DomainTo.empty()) {
    row.DomainTo =
        Setting(entry.DomainTo, meaning, QT_TRANSLATE_NOOP("TGraphRows", "The domain's end: %1"));
  }
}

void TReader::Constant(std::size_t index, std::size_t equals, TGraphRowMeaning& meaning) {
  const std::string& text = state_.Rows[index].Text;
  TStandardProgram program = Compile(text, 0, index, options_, meaning);
  if (program.Error) return;
  meaning.Form = TGraphRowForm::Constant;
  meaning.Name = program.Name;
  std::string message;
  meaning.Value = ValueAt(program.Program, 0, &message, &program);
  // A constant without a finite value, as in a = 1/0, ends with a message and gets no slider.
  if (!meaning.Value) {
    meaning.Message = message;
    return;
  }
  // A plain number gets a slider: digits with a point and a sign at most.
  const std::string_view right = Part(text, Trimmed(text, equals + 1));
  // Skips one leading sign. Then -2.5 and .5 pass, 2pi and 1e3 stop at their letter, and a lone -
  // or . fails for want of a digit.
  std::size_t i = right.empty() || (right[0] != '-' && right[0] != '+') ? 0 : 1;
  bool digits = false;
  bool point = false;
  for (; i < right.size(); ++i) {
    if (right[i] >= '0' && right[i] <= '9') {
      digits = true;
    } else if (right[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // The whole right side has to be a plain number, because SliderText writes the slider's value
  // over all of it and would wipe out a formula such as 2pi.
  meaning.Slider = digits && i == right.size();
  if (!meaning.Slider) return;
  const TGraphRowEntry& entry = state_.Rows[index];
  meaning.SliderFrom =
      Setting(entry.SliderFrom, meaning, QT_TRANSLATE_NOOP("TGraphRows", "The slider's start: %1"));
  meaning.SliderTo =
      Setting(entry.SliderTo, meaning, QT_TRANSLATE_NOOP("TGraphRows", "The slider's end: %1"));
  meaning.SliderStep =
      Setting(entry.SliderStep, meaning, QT_TRANSLATE_NOOP("TGraphRows", "The slider's step: %1"));
  // A step of 0 or less is dropped, so a reader of SliderStep finds a positive number or none. An
  // earlier settings message is kept in preference to this one.
  if (meaning.SliderStep && !(*meaning.SliderStep > 0)) {
    meaning.SliderStep.reset();
    if (meaning.SettingsMessage.empty()) {
      meaning.SettingsMessage =
          Tr(QT_TRANSLATE_NOOP("TGraphRows", "The slider's step must be larger than 0"));
    }
  }
  meaning.SliderMessage = meaning.SettingsMessage;
}

void TReader::Curve(std::size_t index, TCurveKind kind, const std::vector<TPair>& pair,
                    std::size_t rightFrom, TGraphRowMeaning& meaning) {
  const std::string& text = state_.Rows[index].Text;
  TStandardOptions options = options_;
  // Both kinds of curve are compiled with t as their variable. An x in the text is caught
  // afterwards by ReadsX, once the programs exist.
  options.Variable = 't';
  TRowPrograms programs;
  meaning.Form = kind == TCurveKind::Polar ? TGraphRowForm::Polar : TGraphRowForm::Parametric;
  if (kind == TCurveKind::Parametric) {
    const auto& [first, second] = pair.front();
    const TStandardProgram x = Compile(Part(text, first), first.first, index, options, meaning);
    const TStandardProgram y = Compile(Part(text, second), second.first, index, options, meaning);
    // Both parts are compiled before an error in either ends the row, so undefined letters of the
    // second part are collected even when the first one fails.
    if (x.Error || y.Error) return;
    programs = {x.Program, y.Program};
  } else {
    // θ is t: one character for one, so the places of a message stay.
    std::string right(Part(text, Trimmed(text, rightFrom)));
    for (std::size_t at = right.find("\u03B8"); at != std::string::npos;
         at = right.find("\u03B8")) {
      right.replace(at, 2, "t");
    }
    const std::size_t offset = Trimmed(text, rightFrom).first;
    // The right side is compiled by itself first, so that a message points into the row's own
    // text. In the composed texts below every place is shifted by the added bracket.
    const TStandardProgram r = Compile(right, offset, index, options, meaning);
    if (r.Error) return;
    // As the sampler draws a polar curve: x = r cos t, y = r sin t.
    const std::vector<std::string> definitions = DefinitionsFor(index);
    // The brackets make r = 1 + t into (1 + t) cos(t); without them only the t would be
    // multiplied.
    const TStandardProgram x = CompileStandard("(" + right + ") cos(t)", definitions, options);
    const TStandardProgram y = CompileStandard("(" + right + ") sin(t)", definitions, options);
    if (x.Error || y.Error) {
      meaning.Message = StandardMessageText(x.Error ? x.Error : y.Error).toStdString();
      return;
    }
    programs = {x.Program, y.Program};
  }
  if (ReadsX(programs.X) || ReadsX(programs.Y)) {
    meaning.Message = QCoreApplication::translate("TSampler", kMsgCurveReadsX).toStdString();
    return;
  }
  const TGraphRowEntry& entry = state_.Rows[index];
  std::string message;
  const auto from = ConstantValue(entry.TFrom, AllDefinitions(), options_.Degrees, message);
  // The end is read only after the start has succeeded. ConstantValue clears the message when it
  // begins, so reading both would wipe the reason why the start failed.
  const auto to =
      from ? ConstantValue(entry.TTo, AllDefinitions(), options_.Degrees, message) : std::nullopt;
  if (!from || !to) {
    meaning.Message = Tr(from ? QT_TRANSLATE_NOOP("TGraphRows", "The end of t: %1")
                              : QT_TRANSLATE_NOOP("TGraphRows", "The start of t: %1"),
                         message);
    return;
  }
  TGraphRow& row = meaning.Scene;
  row.Kind = TGraphRow::TKind::Curve;
  row.Curve = DefinedCurve(kind);
  // The curve takes its limits as text. Writing out the computed numbers means that 2pi, or a
  // constant's letter, in a box arrives there as a plain number.
  row.Curve.TFrom = ShortestText(*from);
  row.Curve.TTo = ShortestText(*to);
  row.Programs = std::make_shared<TRowPrograms>(std::move(programs));
}

void TReader::PointsRow(std::size_t index, const std::vector<TPair>& pairs, std::string name,
                        TGraphRowMeaning& meaning) {
  const std::string& text = state_.Rows[index].Text;
  meaning.Form = TGraphRowForm::Points;
  meaning.Name = name;
  TGraphRow& row = meaning.Scene;
  row.Kind = TGraphRow::TKind::Points;
  const bool labels = state_.Rows[index].Labels;
  // One bad coordinate ends the whole row. Points pushed before it are still in the row at that
  // moment; Read clears them because a message is set.
  for (const auto& [first, second] : pairs) {
    double coordinates[2] = {0, 0};
    int k = 0;
    for (const auto& range : {first, second}) {
      const TStandardProgram part =
          Compile(Part(text, range), range.first, index, options_, meaning);
      if (part.Error) return;
      if (part.ReadsVariable) {
        meaning.Message =
            Tr(QT_TRANSLATE_NOOP("TGraphRows", "A point's coordinates are numbers: %1 reads x"),
               std::string(Part(text, range)));
        // First counts from 1 and Last is included. In "(1, x + 2)" the second part runs from byte
        // 4 up to, but not including, byte 9, so characters 5 to 9 are marked.
        meaning.First = Characters(text, range.first) + 1;
        meaning.Last = Characters(text, range.second);
        return;
      }
      std::string message;
      const auto value = ValueAt(part.Program, 0, &message, &part);
      if (!value) {
        meaning.Message = message;
        return;
      }
      coordinates[k++] = *value;
    }
    TGraphPoint point{coordinates[0], coordinates[1], {}};
    if (labels) {
      // The name goes to each point of the row, so A = (1, 2), (3, 4) shows A twice. Without a
      // name the computed numbers are the label: (1, 1 + 1) reads (1, 2).
      point.Label = !name.empty() ? name
                                  : "(" + ShortestText(coordinates[0]) + ", " +
                                        ShortestText(coordinates[1]) + ")";
    }
    row.Points.push_back(std::move(point));
  }
}

void TReader::RelationRow(std::size_t index, TGraphRowMeaning& meaning) {
  const std::string& text = state_.Rows[index].Text;
  meaning.Form = TGraphRowForm::Relation;
  TStandardOptions options = options_;
  // Here y is a variable beside x and not a letter that some row has to define.
  options.SecondVariable = 'y';
  const std::vector<std::string> definitions = DefinitionsFor(index);
  std::vector<char>& undefined = meaning.Undefined;
  // The compiler handed to ReadRelation. It gathers undefined letters as Compile does, but passes
  // on only the text of an error, so a relation's message sets no First and Last.
  const auto compile = [&](std::string side, std::string& errorText, TPostfixProgram& program) {
    const TStandardProgram compiled = CompileStandard(side, definitions, options);
    for (std::size_t k = 0; k < compiled.ParametersRead.size(); ++k) {
      const char letter = static_cast<char>('a' + k);
      if (compiled.ParametersRead[k] &&
          std::find(undefined.begin(), undefined.end(), letter) == undefined.end()) {
        undefined.push_back(letter);
      }
    }
    if (compiled.Error) {
      errorText = StandardMessageText(compiled.Error).toStdString();
      return;
    }
    errorText.clear();
    program = compiled.Program;
  };
  auto read = ReadRelation(text, compile);
  // The result holds either a message or a relation. The std::get below would throw on a message,
  // so this case has to return first.
  if (auto* message = std::get_if<TRelationMessage>(&read)) {
    meaning.Message = message->Translated().toStdString();
    return;
  }
  TGraphRow& row = meaning.Scene;
  row.Kind = TGraphRow::TKind::Relation;
  row.Relation = std::make_shared<TRelation>(std::move(std::get<TRelation>(read)));
}

TGraphRowMeaning TReader::Read(std::size_t index) {
  const TGraphRowEntry& entry = state_.Rows[index];
  const std::string& text = entry.Text;
  TGraphRowMeaning meaning;
  // A points row without points draws nothing. It is the starting state for an empty row, for a
  // constant, and for a row that fails before its kind is set.
  meaning.Scene.Kind = TGraphRow::TKind::Points;
  const auto [from, to] = Trimmed(text);
  if (from == to) {
    meaning.Scene.Visible = false;
    return meaning;
  }
  const std::vector<TSign> signs = TopLevelSigns(text);
  const bool inequality =
      std::any_of(signs.begin(), signs.end(), [](const TSign& sign) { return !sign.Equals; });
  // Asked before the left side is looked at, so y < x^2 and 0 < x < 1 are both relations, however
  // many signs they have.
  if (inequality) {
    RelationRow(index, meaning);
  } else if (signs.size() == 1) {
    const std::string_view left = Part(text, Trimmed(text, 0, signs[0].At));
    const int kind = LeftSideKind(left);
    const std::size_t right = signs[0].At + signs[0].Length;
    // r and y have to be tested before the branch for other names, or r = 2 would be taken for a
    // constant instead of a circle.
    if (kind == 1 && Lowered(left, "r")) {
      Curve(index, TCurveKind::Polar, {}, right, meaning);
    } else if (kind == 1 && Lowered(left, "y")) {
      Function(index, meaning);
    } else if (kind == 2) {
      Function(index, meaning);
    } else if (kind == 1 && !Lowered(left, "x")) {
      if (const auto pairs = Pairs(text, right)) {
        PointsRow(index, *pairs, std::string(left), meaning);
      } else {
        Constant(index, signs[0].At, meaning);
      }
    } else {
      // What is left is x = … and left sides that are neither a name nor a function's, such as x^2
      // + y^2 = 1.
      RelationRow(index, meaning);
    }
  } else if (signs.empty()) {
    if (const auto pairs = Pairs(text, 0)) {
      // One pair that reads t is a parametric curve; anything else points.
      bool readsT = false;
      if (pairs->size() == 1) {
        // This trial compile only asks whether t is read, so its errors go unreported. One part is
        // enough: (cos(t), 2) is a curve. A part that fails counts as not reading t, and if
        // neither part reads it, PointsRow compiles both again and gives the message.
        TStandardOptions options = options_;
        options.Variable = 't';
        for (const auto& range : {pairs->front().first, pairs->front().second}) {
          const TStandardProgram part =
              CompileStandard(Part(text, range), DefinitionsFor(index), options);
          readsT = readsT || (!part.Error && part.ReadsVariable);
        }
      }
      if (readsT) {
        Curve(index, TCurveKind::Parametric, *pairs, 0, meaning);
      } else {
        PointsRow(index, *pairs, {}, meaning);
      }
    } else {
      Function(index, meaning);
    }
  } else {
    // Two signs =: the notation's own message says what is wrong.
    Function(index, meaning);
  }

  TGraphRow& row = meaning.Scene;
  row.Name = std::string(Part(text, {from, to}));
  // Has to come after the branches above, since Function and Curve assign row.Curve as a whole and
  // would lose the expression.
  row.Curve.Expression = row.Name;
  row.Color = entry.Color;
  row.Width = std::clamp<double>(entry.Width, kMinRowWidth, kMaxRowWidth);
  row.Style = entry.Style;
  row.Message = meaning.Message;
  const bool draws =
      meaning.Form != TGraphRowForm::Constant && meaning.Form != TGraphRowForm::Empty;
  // A constant has no picture and stays out of sight, unless it has a message to show. A row
  // switched off stays hidden even then.
  row.Visible = entry.Visible && (draws || !meaning.Message.empty());
  if (!meaning.Message.empty()) {
    // It draws nothing: nothing of it is left to be drawn.
    row.Programs.reset();
    row.Relation.reset();
    row.Points.clear();
  }
  return meaning;
}

}  // namespace

std::optional<double> ConstantValue(std::string_view text,
                                    const std::vector<std::string>& definitions, bool degrees,
                                    std::string& message) {
  // Cleared at the start, so after a success the message is empty whatever the caller passed in.
  message.clear();
  TStandardOptions options;
  options.Degrees = degrees;
  const TStandardProgram program = CompileStandard(text, definitions, options);
  if (program.Error) {
    message = StandardMessageText(program.Error).toStdString();
    return std::nullopt;
  }
  // In a row an undefined letter counts as 1, but a box has to give a definite number. 2k with no
  // row for k is therefore refused as "k is not defined" and does not pass for 2.
  for (std::size_t k = 0; k < program.ParametersRead.size(); ++k) {
    if (program.ParametersRead[k]) {
      message = Tr(QT_TRANSLATE_NOOP("TGraphRows", "%1 is not defined"),
                   std::string(1, static_cast<char>('a' + k)));
      return std::nullopt;
    }
  }
  // Besides a text that reads x, this turns away anything that is not a bare expression, such as a
  // definition typed into the box.
  if (program.ReadsVariable || program.Form != TStandardForm::Expression) {
    message =
        Tr(QT_TRANSLATE_NOOP("TGraphRows", "a number is wanted here, not %1"), std::string(text));
    return std::nullopt;
  }
  return ValueAt(program.Program, 0, &message, &program);
}

TGraphMeaning ReadGraph(const TGraphState& state, const TGraphView& lastView) {
  TGraphMeaning meaning;
  TReader reader(state);
  meaning.Rows.reserve(state.Rows.size());
  // Empty and failed rows are pushed as well, so an index means the same row in state.Rows,
  // meaning.Rows and scene.Rows. The areas and tangents below rest on this.
  for (std::size_t i = 0; i < state.Rows.size(); ++i) meaning.Rows.push_back(reader.Read(i));

  TGraphScene& scene = meaning.Scene;
  for (const TGraphRowMeaning& row : meaning.Rows) scene.Rows.push_back(row.Scene);
  const std::vector<std::string> definitions = reader.AllDefinitions();
  const bool degrees = state.Settings.Degrees;

  // The view: each box read, and its ranges running upwards.
  struct TBox {
    const std::string* Text;
    const char* Name;
  };
  const TBox boxes[] = {{&state.View.XFrom, QT_TRANSLATE_NOOP("TGraphRows", "x from")},
                        {&state.View.XTo, QT_TRANSLATE_NOOP("TGraphRows", "x to")},
                        {&state.View.YFrom, QT_TRANSLATE_NOOP("TGraphRows", "y from")},
                        {&state.View.YTo, QT_TRANSLATE_NOOP("TGraphRows", "y to")}};
  double values[4] = {0, 0, 0, 0};
  // Stops after the first box that cannot be read, so the message names that one.
  for (int k = 0; k < 4 && meaning.ViewMessage.empty(); ++k) {
    std::string message;
    const auto value = ConstantValue(*boxes[k].Text, definitions, degrees, message);
    if (!value) {
      // Both arguments go in with a single arg call, so a %1 that happens to be in the message is
      // not replaced in its turn.
      meaning.ViewMessage = QCoreApplication::translate("TGraphRows", "%1: %2")
                                .arg(QCoreApplication::translate("TGraphRows", boxes[k].Name),
                                     QString::fromStdString(message))
                                .toStdString();
    }
    values[k] = value.value_or(0);
  }
  // A box that failed, and those after it, stand as 0 here. Each test below first asks for an
  // empty ViewMessage, so these zeros are not judged as a range.
  const TGraphView view{values[0], values[1], values[2], values[3]};
  // Equal ends are refused too: from 5 to 5 is no range. The tests that follow can count on ranges
  // that run upwards.
  if (meaning.ViewMessage.empty() && !(view.XMin < view.XMax && view.YMin < view.YMax)) {
    meaning.ViewMessage = Tr(
        QT_TRANSLATE_NOOP("TGraphRows", "Each range must run from a smaller number to a larger"));
  } else if (meaning.ViewMessage.empty() &&
             ((state.Settings.XScale == TAxisScale::Logarithmic && view.XMin <= 0) ||
              (state.Settings.YScale == TAxisScale::Logarithmic && view.YMin <= 0))) {
    // A logarithmic axis names itself in the picture's own words.
    meaning.ViewMessage = AxesRefusal(view, state.Settings.XScale, state.Settings.YScale);
  } else if (meaning.ViewMessage.empty() &&
             !ViewDrawable(view, state.Settings.XScale, state.Settings.YScale)) {
    meaning.ViewMessage =
        Tr(QT_TRANSLATE_NOOP("TGraphRows", "The view is too narrow or too wide to be drawn"));
  }
  // With any view message the picture keeps the view the caller passed in, so a half-typed box
  // does not blank it.
  scene.View = meaning.ViewMessage.empty() ? view : lastView;

  const TGraphSettings& settings = state.Settings;
  TGraphOptions& options = scene.Options;
  options.Grid = settings.Grid;
  options.MinorGrid = settings.MinorGrid;
  options.Axes = settings.Axes;
  options.EqualScale = settings.EqualScale;
  options.XScale = settings.XScale;
  options.YScale = settings.YScale;
  options.PiTicksX = settings.PiTicksX;
  options.PiTicksY = settings.PiTicksY;
  options.XName = settings.XName;
  options.YName = settings.YName;
  options.Legend = settings.Legend;
  options.Antialiasing = settings.Smooth;

  // The rows by id, and whether one is a curve y = f(x) that draws.
  const auto curveRow = [&](std::uint32_t id) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < state.Rows.size(); ++i) {
      if (state.Rows[i].Id != id) continue;
      const TGraphRowMeaning& row = meaning.Rows[i];
      if (row.Program && row.Message.empty()) return i;
      return std::nullopt;
    }
    return std::nullopt;
  };
  for (std::size_t k = 0; k < state.Areas.size(); ++k) {
    const TGraphAreaEntry& entry = state.Areas[k];
    const auto row = curveRow(entry.Row);
    const auto other = entry.Other ? curveRow(*entry.Other) : std::nullopt;
    // An area that names a second curve is dropped when that curve is not usable; without this
    // test it would turn into the area of the first curve alone.
    if (!row || (entry.Other && !other)) continue;
    std::string message;
    const auto from = ConstantValue(entry.From, definitions, degrees, message);
    const auto to = ConstantValue(entry.To, definitions, degrees, message);
    if (!from || !to) continue;
    scene.Areas.push_back({*row, other, *from, *to, {}});
    // Dropped entries make the two numberings differ. If entry 0 is dropped and entry 1 kept,
    // Scene.Areas[0] belongs to state.Areas[1], and AreaEntries[0] is 1.
    meaning.AreaEntries.push_back(k);
  }
  // Holds the whole width of the view, 20 for a view from -10 to 10. The floor keeps it above 0.
  const double halfWidth = std::max(scene.View.XMax - scene.View.XMin, 1e-300);
  for (const TGraphTangentEntry& entry : state.Tangents) {
    const auto row = curveRow(entry.Row);
    if (!row || !meaning.Rows[*row].Derivative) continue;
    std::string message;
    const auto x = ConstantValue(entry.At, definitions, degrees, message);
    if (!x) continue;
    // No message is asked for: where the curve or its slope has no finite value, the tangent is
    // just left out.
    const auto y = ValueAt(*meaning.Rows[*row].Program, *x, nullptr);
    const auto slope = ValueAt(*meaning.Rows[*row].Derivative, *x, nullptr);
    if (!y || !slope) continue;
    scene.Tangents.push_back({*row, *x, *y, *slope, halfWidth});
  }
  return meaning;
}

std::vector<char> MissingConstants(const TGraphMeaning& meaning) {
  // The letters come in the order in which the rows first read them, each once, however many rows
  // share it.
  std::vector<char> missing;
  for (const TGraphRowMeaning& row : meaning.Rows) {
    for (const char letter : row.Undefined) {
      if (std::find(missing.begin(), missing.end(), letter) == missing.end()) {
        missing.push_back(letter);
      }
    }
  }
  return missing;
}

TArea AreaValue(const TGraphMeaning& meaning, const TGraphState& state, std::size_t area,
                TSamplingWatch& watch) {
  TArea result;
  if (area >= meaning.Scene.Areas.size()) return result;
  const TGraphArea& shaded = meaning.Scene.Areas[area];
  result.From = shaded.From;
  result.To = shaded.To;
  const TGraphRowMeaning& row = meaning.Rows[shaded.Row];
  // Program is used without a test because ReadGraph lets only rows that have one into
  // Scene.Areas. A meaning put together in another way would have to keep to that.
  if (!shaded.Other) return IntegrateProgramCompletely(*row.Program, shaded.From, shaded.To, watch);
  // Between two curves: the integral of their difference, written in the
  // notation so that it is compiled, and proved, as one program.
  TReader reader(state);
  // The definitions come from the state while the expressions come from the meaning, so the state
  // has to be the one this meaning was read from. For f(x) and y = x + 1 the compiled text is f(x)
  // - (x + 1).
  const TGraphRowMeaning& other = meaning.Rows[*shaded.Other];
  TStandardOptions options = reader.Options();
  const TStandardProgram difference = CompileStandard(row.AsExpression + " - " + other.AsExpression,
                                                      reader.AllDefinitions(), options);
  if (difference.Error) {
    result.Refusal = StandardMessageText(difference.Error).toStdString();
    return result;
  }
  return IntegrateProgramCompletely(difference.Program, shaded.From, shaded.To, watch);
}

std::string AreaLabel(const TArea& area) {
  if (!area.Refusal.empty()) {
    return QCoreApplication::translate("TGraphRows", "no area: %1")
        .arg(QCoreApplication::translate("TAnalysis", area.Refusal.c_str()))
        .toStdString();
  }
  // Twice the error estimate, with a floor for the rounding of doubles: a value of 2 with an
  // estimate of 0 gives 2 * 1e-15 * 2 = 4e-15.
  const double tolerance = std::max(area.ErrorEstimate, std::fabs(area.Value) * 1e-15) * 2;
  std::string value = ShortText(area.Value, tolerance);
  // Only a leading hyphen becomes a minus sign; one within an exponent stays as it is.
  if (!value.empty() && value[0] == '-') value.replace(0, 1, "\u2212");
  return "\u222B = " + value;
}

std::optional<double> CurveValue(const TGraphRow& row, double x) {
  // The compiled program travels in the scene's row, so no state or definitions are needed here.
  // Any other kind of row, and a row with a message, has no value.
  if (row.Kind != TGraphRow::TKind::Curve || row.Curve.Kind != TCurveKind::Function ||
      !row.Programs || !row.Message.empty()) {
    return std::nullopt;
  }
  // Both ends belong to the domain: with a start of 0, x = 0 has a value and x = -0.1 has none.
  if ((row.DomainFrom && x < *row.DomainFrom) || (row.DomainTo && x > *row.DomainTo)) {
    return std::nullopt;
  }
  return ValueAt(row.Programs->X, x, nullptr);
}

std::string SliderText(const std::string& text, double value, std::optional<double> step) {
  // Keeps the text up to the number, blanks included, and puts the new value in place of all that
  // follows, so "a = 2" keeps its "a = ". A text without a sign is replaced as a whole.
  const std::vector<TSign> signs = TopLevelSigns(text);
  std::size_t prefix = 0;
  if (!signs.empty()) {
    prefix = signs[0].At + signs[0].Length;
    while (prefix < text.size() && Blank(text[prefix])) ++prefix;
  }
  std::string number;
  // A tiny step can make the quotient overflow to infinity; the value is then written without
  // rounding.
  if (step && *step > 0 && std::isfinite(value / *step)) {
    // Rounds to multiples of the step counted from 0, not from the slider's start. A value of 2.34
    // with a step of 0.1 is 23.4 steps, rounded to 23, which gives 2.3. The tolerance, 1e-7 here,
    // is there to keep the binary remainder of 23 * 0.1 out of the text.
    const double rounded = std::nearbyint(value / *step) * *step;
    number = ShortText(rounded, *step * 1e-6);
  } else {
    number = ShortestText(value);
  }
  return text.substr(0, prefix) + number;
}
