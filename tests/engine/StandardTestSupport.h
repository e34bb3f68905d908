#pragma once
// Compiling and evaluating texts of the standard notation in one call, for
// its tests.

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "Expression.h"
#include "Standard.h"

namespace standardtest {

/// What one evaluation of a compiled row gave, with the message about it.
struct Evaluation {
  double value = 0;
  std::string error;  ///< the evaluator's own message
  TRefusalSite site;
  std::string message;  ///< DescribeRefusal's, in English
  TStandardMessage described;
};

/// Evaluates a compiled row at x, the row's variable (X unless the program
/// reads T). Faults pass through.
inline Evaluation Evaluate(const TStandardProgram& compiled, double x) {
  enginetest::Variables vars;
  vars.X = x;
  vars.T = x;
  Evaluation out;
  out.value = EvaluatePostfix(compiled.Program, out.error, vars.Pointers(), out.site);
  out.described = DescribeRefusal(compiled, out.error, out.site, x);
  out.message = EnglishText(out.described);
  return out;
}

/// The parameters of the tests: every letter 1, as a workspace starts them,
/// except b = 0.5 and k = 3.
inline TStandardOptions Options(bool degrees = false) {
  TStandardOptions options;
  options.Parameters.fill(1.0);
  options.Parameters['b' - 'a'] = 0.5;
  options.Parameters['k' - 'a'] = 3;
  options.Degrees = degrees;
  return options;
}

/// Definitions that the tables' texts may use.
inline const std::vector<std::string>& Definitions() {
  static const std::vector<std::string> definitions = {
      "f(x) = x^2 - 1",          "g(x) = f(x - 2) + a", "a = 2",  "h(t) = t sin t",
      "p(x) = {x < 0: -x, x^2}", "sq(u) = sqrt(u)",     "y = 3x",  // a row that defines nothing
  };
  return definitions;
}

}  // namespace standardtest
