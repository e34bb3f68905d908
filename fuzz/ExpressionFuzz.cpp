// libFuzzer target for the expression engine: any bytes go through the check,
// the conversion and the evaluation at a handful of x values, and the
// engine's contract is asserted at every stage. A broken contract aborts,
// which libFuzzer records as a crash.
//
// The contract:
// - NormalizeExpression gives "Chybny vyraz" or a well-formed code form;
// - ToPostfix gives an empty error text and a program ending in '%' within
//   256 items, or one of its two messages with the caller's program
//   untouched, or the Overflow fault with nothing changed;
// - EvaluatePostfix passes a conversion message through, or gives an empty
//   error text and a finite value, or one of its messages, or a fault with
//   the error text empty; and the same again when called a second time;
// - both of its arithmetic paths give what the plain reference evaluator
//   (tests/reference) gives, bit for bit: value, message and fault;
// - CompileStandard, with the input's first line as the row and the others
//   as its definitions, never throws and gives a message whose columns lie
//   in the text it names, or a program of known items, jumps and slots in
//   range, that evaluates like the reference evaluator and is never
//   malformed, whose refusals DescribeRefusal names within the texts.
//
// Built with g++ as an ordinary test too, which replays the corpus
// (CorpusReplay.cpp), so that a fixed finding stays fixed without clang.

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "EvaluationPaths.h"
#include "Expression.h"
#include "ReferenceEvaluator.h"
#include "Standard.h"

namespace {

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "engine contract broken: %s\n", what);
    std::abort();
  }
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsFunction(unsigned char c) { return c >= fnSin && c <= fnFact; }
bool IsOneOf(unsigned char c, std::string_view set) {
  return set.find(static_cast<char>(c)) != std::string_view::npos;
}
bool IsVariable(unsigned char c) { return IsOneOf(c, "KNRSTXYZ"); }
bool IsOperator(unsigned char c) { return IsOneOf(c, "+-*/^"); }

void CheckCodeForm(const std::string& code) {
  if (code == msgBadExpression) return;
  long depth = 0;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const auto c = static_cast<unsigned char>(code[i]);
    const bool unaryPlace = i == 0 || code[i - 1] == '(';
    const bool allowed = IsDigit(c) || c == '.' || c == '(' || c == ')' || IsOperator(c) ||
                         IsVariable(c) || c == 'P' || c == opNeg || IsFunction(c);
    Require(allowed, "code form: a byte outside the code form's set");
    if (IsFunction(c)) {
      Require(i + 1 < code.size() && code[i + 1] == '(', "code form: function without (");
    }
    if (c == opNeg) Require(unaryPlace, "code form: unary minus inside a term");
    if (c == '-' || c == '+') Require(!unaryPlace, "code form: sign where a unary one belongs");
    if (c == '.') {
      Require(i > 0 && (IsDigit(static_cast<unsigned char>(code[i - 1])) || code[i - 1] == '.'),
              "code form: a number begins with a point");
      Require(i + 1 < code.size() &&
                  (IsDigit(static_cast<unsigned char>(code[i + 1])) || code[i + 1] == '.'),
              "code form: a number ends with a point");
    }
    depth += c == '(' ? 1 : c == ')' ? -1 : 0;
  }
  Require(depth == 0, "code form: bracket counts differ");
}

bool IsProgramKind(unsigned char kind) {
  return kind == kindNumber || IsVariable(kind) || IsOperator(kind) || kind == opNeg ||
         IsFunction(kind);
}

void CheckProgram(const TPostfixProgram& program) {
  std::size_t end = 0;
  while (end < program.size() && program[end].Kind != kindEnd) {
    const TPostfixItem& item = program[end];
    Require(IsProgramKind(item.Kind), "program: an item of a kind no conversion writes");
    if (item.Kind == kindNumber) {
      Require(std::isfinite(item.Value) && !std::signbit(item.Value), "program: a bad number");
    } else {
      Require(std::bit_cast<std::uint64_t>(item.Value) == 0, "program: a value on a non-number");
    }
    ++end;
  }
  Require(end <= 255, "program: no end marker within 256 items");
  for (std::size_t i = end; i < program.size(); ++i) {
    Require(program[i].Kind == kindEnd && std::bit_cast<std::uint64_t>(program[i].Value) == 0,
            "program: the items behind the end are not all '%' 0");
  }
}

bool SameItems(const TPostfixProgram& a, const TPostfixProgram& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].Kind != b[i].Kind ||
        std::bit_cast<std::uint64_t>(a[i].Value) != std::bit_cast<std::uint64_t>(b[i].Value)) {
      return false;
    }
  }
  return true;
}

bool IsEvaluationMessage(const std::string& text) {
  for (std::string_view m :
       {msgMalformedProgram, msgDivisionByZero, msgBadPowerBase, msgBadLogArgument,
        msgUndefinedTangent, msgNegativeRoot, msgBadArcSin, msgBadArcCos, msgBadFactorial}) {
    if (text == m) return true;
  }
  return false;
}

// The outcome of one evaluation, comparable between two calls.
struct Outcome {
  std::string error;
  std::uint64_t valueBits = 0;
  int fault = -1;  // the fault's kind, -1 for none
};

Outcome EvaluateOnce(const TPostfixProgram& program, const std::string& errorAtEntry,
                     const TVariables& vars) {
  Outcome out;
  out.error = errorAtEntry;
  try {
    const double value = EvaluatePostfix(program, out.error, vars);
    if (out.error.empty()) {
      Require(std::isfinite(value), "evaluation: a non-finite result without a message");
      out.valueBits = std::bit_cast<std::uint64_t>(value);
    } else if (out.error == msgMalformedProgram) {
      out.valueBits = std::bit_cast<std::uint64_t>(value);
    }
  } catch (const FloatingPointFault& fault) {
    Require(out.error.empty(), "evaluation: a fault with a message written");
    out.fault = static_cast<int>(fault.Kind());
  }
  return out;
}

// Every part of an outcome, the value also with a message, for comparing
// with the reference (which returns what the evaluator returns there).
Outcome Full(std::string& error, auto&& evaluate) {
  Outcome out;
  try {
    const double value = evaluate(error);
    out.valueBits = std::bit_cast<std::uint64_t>(value);
  } catch (const FloatingPointFault& fault) {
    out.fault = static_cast<int>(fault.Kind());
  }
  out.error = error;
  return out;
}

void CompareWithReference(const TPostfixProgram& program, const TVariables& vars) {
  std::string error;
  const Outcome expected =
      Full(error, [&](std::string& e) { return reference::EvaluatePostfix(program, e, vars); });
  for (TArithmetic arithmetic : {TArithmetic::FusedMultiplyAdd, TArithmetic::ExtendedOnly}) {
    const Outcome got = Full(
        error, [&](std::string& e) { return EvaluatePostfixWith(arithmetic, program, e, vars); });
    Require(got.error == expected.error && got.valueBits == expected.valueBits &&
                got.fault == expected.fault,
            arithmetic == TArithmetic::ExtendedOnly
                ? "evaluation: the extended path differs from the reference"
                : "evaluation: the fused path differs from the reference");
  }
}

// The multiplications that the powers of a program may cost at these
// variables, found by evaluating each prefix that ends in front of a "^"
// (its top value is the exponent). A power whose base lies near 1 takes
// |n| steps for an exponent n below 2^31: seconds for the largest ones. The
// engine has no limit there by design, so the fuzzer skips those inputs
// instead of reporting them as hangs. Powers are checked in program order;
// an earlier one was within the budget, so the prefix evaluations stay cheap.
constexpr double kPowerBudget = 1 << 16;

bool PowersWithinBudget(const TPostfixProgram& program, const TVariables& vars) {
  double steps = 0;
  for (std::size_t i = 0; i < program.size() && program[i].Kind != kindEnd; ++i) {
    if (program[i].Kind != '^') continue;
    TPostfixProgram prefix = program;
    prefix[i] = {kindEnd, 0.0};
    std::string error;
    double exponent = 0;
    try {
      exponent = EvaluatePostfix(prefix, error, vars);
    } catch (const FloatingPointFault&) {
      return true;  // the full evaluation stops at the same fault, before this power
    }
    if (!error.empty() && error != msgMalformedProgram) return true;  // stops before it
    // -2^31 is a whole 32-bit exponent too, and the costliest of all.
    if (exponent >= -2147483648.0 && exponent < 2147483648.0 &&
        exponent == std::nearbyint(exponent)) {
      steps += std::fabs(exponent);
      if (steps > kPowerBudget) return false;
    }
  }
  return true;
}

constexpr std::array<double, 9> kSamples = {0.0, 1e-300, -1e-300, 1.0,   -1.0,
                                            4.0, -4.0,   1e300,   -1e300};

// ---- The standard notation ------------------------------------------------------

// Whether the columns of a message lie in the text they name (its
// characters, or one past them where the text ends too early).
bool ColumnsFit(const TStandardMessage& message, const std::string& row,
                const std::vector<std::string>& definitions) {
  if (message.Definition < -1 || message.Definition >= static_cast<int>(definitions.size())) {
    return false;
  }
  const std::string& named =
      message.Definition < 0 ? row : definitions[static_cast<std::size_t>(message.Definition)];
  int characters = 0;
  for (char c : named) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  if (message.First == 0) return message.Last == 0;
  return message.First >= 1 && message.First <= message.Last && message.Last <= characters + 1;
}

bool IsStandardKind(unsigned char kind) {
  return IsProgramKind(kind) || (kind >= fnLog10 && kind <= kindNoValue);
}

// A compiled row: known kinds, control items that are whole numbers in
// range, an origin for every item and the end marker behind them.
void CheckStandardProgram(const TStandardProgram& compiled) {
  const TPostfixProgram& program = compiled.Program;
  const std::size_t end = compiled.Origins.size();
  Require(end <= 255 && program[end].Kind == kindEnd, "standard: origins and items differ");
  for (std::size_t i = 0; i < end; ++i) {
    const TPostfixItem& item = program[i];
    Require(IsStandardKind(item.Kind) && item.Kind != kindEnd, "standard: an unknown item");
    Require(std::isfinite(item.Value), "standard: a value that is not finite");
    if (item.Kind == kindJump || item.Kind == kindJumpUnless) {
      Require(item.Value >= 1 && item.Value == std::trunc(item.Value) &&
                  i + static_cast<std::size_t>(item.Value) <= end,
              "standard: a jump out of the program");
    }
    if (item.Kind == kindStore || item.Kind == kindLoad) {
      Require(item.Value >= 0 && item.Value < 64 && item.Value == std::trunc(item.Value),
              "standard: a slot out of range");
    }
  }
}

bool IsStandardMessage(const std::string& text) {
  return text.empty() || IsEvaluationMessage(text) || text == msgOutsideDomain ||
         text == msgNoValue;
}

// The row is the input's first line, the definitions its other lines.
void CheckStandardNotation(const std::string& input) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= input.size(); ++i) {
    if (i == input.size() || input[i] == '\n') {
      lines.push_back(input.substr(start, i - start));
      start = i + 1;
    }
  }
  const std::string row = lines.front();
  const std::vector<std::string> definitions(lines.begin() + 1, lines.end());
  TStandardOptions options;
  options.Parameters.fill(1.0);
  options.Degrees = !input.empty() && input.back() == ' ';
  TStandardProgram compiled;
  try {
    compiled = CompileStandard(row, definitions, options);
  } catch (...) {
    Require(false, "standard: compiling threw");
  }
  if (compiled.Error) {
    Require(!EnglishText(compiled.Error).empty(), "standard: an empty message");
    Require(ColumnsFit(compiled.Error, row, definitions), "standard: a message's columns");
    return;
  }
  CheckStandardProgram(compiled);
  double x = 0;
  const double zero = 0;
  const TVariables vars{&zero, &zero, &zero, &zero, &zero, &x, &zero, &zero};
  for (double sample : kSamples) {
    x = sample;
    if (!PowersWithinBudget(compiled.Program, vars)) continue;
    std::string error;
    TRefusalSite site;
    try {
      EvaluatePostfix(compiled.Program, error, vars, site);
    } catch (const FloatingPointFault&) {
      continue;
    }
    Require(IsStandardMessage(error), "standard: an unknown message");
    Require(error != msgMalformedProgram, "standard: a compiled program is malformed");
    if (!error.empty()) {
      const TStandardMessage message = DescribeRefusal(compiled, error, site, x);
      Require(!EnglishText(message).empty(), "standard: a refusal without a message");
      Require(ColumnsFit(message, row, definitions), "standard: a refusal's columns");
    }
    CompareWithReference(compiled.Program, vars);
  }
}

// ---- The control panel's language --------------------------------------------

void CheckPanelLanguage(const std::string& text) {
  CheckCodeForm(NormalizeExpression(text));

  TPostfixProgram untouched;
  untouched.fill({0x01, 7.0});
  TPostfixProgram program = untouched;
  std::string error = "stale";
  try {
    ToPostfix(text, error, program);
  } catch (const FloatingPointFault& fault) {
    Require(fault.Kind() == TFaultKind::Overflow, "conversion: a fault other than Overflow");
    Require(error == "stale" && SameItems(program, untouched), "conversion: changed on a fault");
    return;
  }
  if (error.empty()) {
    CheckProgram(program);
  } else {
    Require(error == msgBadExpression || error == msgBadNumber, "conversion: an unknown message");
    Require(SameItems(program, untouched), "conversion: program written on a refusal");
  }

  double x = 0;
  const double zero = 0;
  const TVariables vars{&zero, &zero, &zero, &zero, &zero, &x, &zero, &zero};
  for (double sample : kSamples) {
    x = sample;
    if (!error.empty()) {
      const Outcome passed = EvaluateOnce(program, error, vars);
      Require(passed.error == error && passed.fault < 0,
              "evaluation: a conversion message not passed through");
      continue;
    }
    if (!PowersWithinBudget(program, vars)) continue;
    const Outcome first = EvaluateOnce(program, "stale", vars);
    Require(first.error.empty() || IsEvaluationMessage(first.error),
            "evaluation: an unknown message");
    const Outcome second = EvaluateOnce(program, "", vars);
    Require(first.error == second.error && first.valueBits == second.valueBits &&
                first.fault == second.fault,
            "evaluation: two calls disagree");
    CompareWithReference(program, vars);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckPanelLanguage(text);
  CheckStandardNotation(text);
  return 0;
}
