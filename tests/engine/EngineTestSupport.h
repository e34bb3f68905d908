#pragma once
// Small helpers shared by the engine tests: compiling and evaluating a text
// in one call, and writing a program as text so that a table can state it
// the way a person reads it ("X, $2, ^, 0xC7, %").

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "Expression.h"
#include "Fault.h"

namespace enginetest {

/// The eight variables of one plot; only X is ever set by the tests that
/// evaluate texts, the others stay 0 as they do in the program.
struct Variables {
  double K = 0, N = 0, R = 0, S = 0, T = 0, X = 0, Y = 0, Z = 0;
  TVariables Pointers() const { return {&K, &N, &R, &S, &T, &X, &Y, &Z}; }
};

/// The shortest text that reads back as exactly this double ("-0" for -0),
/// so that comparing texts compares bits.
inline std::string Exact(double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

/// A program up to and including its first end marker: numbers as $value,
/// variables and operators as their character, codes as 0xC7 .. 0xD3.
inline std::string ProgramText(const TPostfixProgram& program) {
  std::string text;
  for (const TPostfixItem& item : program) {
    if (!text.empty()) text += ", ";
    if (item.Kind == kindNumber) {
      // Appended in two steps: GCC 12 at -O3 warns falsely (-Wrestrict) of
      // "literal" + a temporary string.
      text += '$';
      text += Exact(item.Value);
    } else if (item.Kind >= 0x80 || item.Kind < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(item.Kind));
      text += code;
    } else {
      text += static_cast<char>(item.Kind);
    }
    if (item.Kind == kindEnd) break;
  }
  return text;
}

/// Whether every item from index `from` on is the end marker with value +0.
inline bool TailIsEnd(const TPostfixProgram& program, std::size_t from) {
  for (std::size_t i = from; i < program.size(); ++i) {
    if (program[i].Kind != kindEnd || std::bit_cast<std::uint64_t>(program[i].Value) != 0) {
      return false;
    }
  }
  return true;
}

/// A program that no conversion writes: every item kind 0x01, value 7.
inline TPostfixProgram Sentinel() {
  TPostfixProgram program;
  program.fill(TPostfixItem{0x01, 7.0});
  return program;
}

inline bool SameItems(const TPostfixProgram& a, const TPostfixProgram& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].Kind != b[i].Kind ||
        std::bit_cast<std::uint64_t>(a[i].Value) != std::bit_cast<std::uint64_t>(b[i].Value)) {
      return false;
    }
  }
  return true;
}

/// What one evaluation gave, for comparing two evaluators bit for bit: the
/// value's bits and the message, or the kind of the fault that ended it.
struct Captured {
  std::uint64_t bits = 0;
  std::string error;
  int fault = -1;  // the fault's kind, -1 for none

  bool operator==(const Captured&) const = default;
  std::string Text() const {
    if (fault >= 0) return "fault " + std::to_string(fault);
    return Exact(std::bit_cast<double>(bits)) + " «" + error + "»";
  }
  friend void PrintTo(const Captured& captured, std::ostream* os) { *os << captured.Text(); }
};

/// Runs evaluate(errorText), which returns the value, and captures what it
/// gives.
template <typename Evaluate>
Captured Capture(Evaluate&& evaluate) {
  Captured out;
  try {
    out.bits = std::bit_cast<std::uint64_t>(evaluate(out.error));
  } catch (const FloatingPointFault& fault) {
    out.fault = static_cast<int>(fault.Kind());
  }
  return out;
}

/// The outcome of compiling a text and evaluating it once.
struct Outcome {
  double value;
  std::string error;
};

/// Compiles text and evaluates it at x, the way one sample of a Draw does.
/// Faults pass through.
inline Outcome Evaluate(const std::string& text, double x = 0.0) {
  TPostfixProgram program = Sentinel();
  std::string error;
  ToPostfix(text, error, program);
  Variables vars;
  vars.X = x;
  const double value = EvaluatePostfix(program, error, vars.Pointers());
  return {value, error};
}

}  // namespace enginetest
