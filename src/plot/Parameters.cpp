/*
 * Reads the page's typed parameter texts into a plot record's variables, and reports which of
 * those letters a Draw's expressions read. Position in kParameterLetters ties it together: the
 * texts, the variable table and the mask share that order. ParametersUsed works from the settings'
 * texts, not from the stored values.
 */
#include "Parameters.h"

#include <cctype>
#include <string_view>

#include "Expression.h"
#include "Fault.h"
#include "Numeric.h"
#include "PlotRecord.h"
#include "Standard.h"

std::optional<std::size_t> ParameterIndex(char letter) {
  // tolower is undefined for a negative char, such as a UTF-8 byte where char is signed, hence the
  // unsigned cast.
  const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  const std::size_t at = kParameterLetters.find(lower);
  if (at == std::string_view::npos || letter == '\0') return std::nullopt;
  return at;
}

std::optional<double> ParameterValue(std::string_view text) {
  if (text.empty()) return 0.0;
  try {
    int errorPos = 0;
    const Extended value = ParseReal(text, errorPos);
    if (errorPos != 0) return std::nullopt;
    return StoreReal(value);
  } catch (const FloatingPointFault&) {
    return std::nullopt;  // beyond the double range
  }
}

void SetParameters(TPlotRecord& plot, const TParameterTexts& texts) {
  // Must follow the order of kParameterLetters: the assertion below compares only the counts, so
  // two swapped entries would still compile.
  double* const variables[] = {&plot.VarK, &plot.VarN, &plot.VarR, &plot.VarS,
                               &plot.VarT, &plot.VarY, &plot.VarZ};
  static_assert(std::size(variables) == kParameterLetters.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    *variables[i] = ParameterValue(texts[i]).value_or(0.0);
  }
}

namespace {

// A relation's sides as one expression, (F)-(G)-(H) for F < G < H: the
// letters it reads are those of its sides.
std::string SidesAsOne(const std::string& relation) {
  std::string text = "(";
  for (std::size_t i = 0; i < relation.size(); ++i) {
    const std::string_view rest = std::string_view(relation).substr(i);
    std::size_t sign = 0;
    // The first match wins, so two-character signs precede their prefixes: with "<" first, a<=b
    // would become (a)-()-(b).
    for (const std::string_view word :
         {"<=", ">=", "\u2264", "\u2265", "\u2a7d", "\u2a7e", "<", ">", "="}) {
      if (rest.substr(0, word.size()) == word) {
        sign = word.size();
        break;
      }
    }
    if (sign == 0) {
      text += relation[i];
      continue;
    }
    text += ")-(";
    // The loop's own ++i steps over the sign's last byte.
    i += sign - 1;
  }
  return text + ")";
}

}  // namespace

std::array<bool, kParameterLetters.size()> ParametersUsed(const TDrawSettings& settings) {
  std::array<bool, kParameterLetters.size()> used{};
  const bool curve = settings.Kind == TCurveKind::Parametric || settings.Kind == TCurveKind::Polar;
  const bool relation = settings.Kind == TCurveKind::Implicit;
  for (const std::string* text : {&settings.Expression, &settings.YOfT}) {
    // The second text counts only in a parametric Draw; left over from one, it must not mark
    // letters.
    if (text == &settings.YOfT && settings.Kind != TCurveKind::Parametric) continue;
    const std::string expression = relation ? SidesAsOne(*text) : *text;
    if (settings.Notation == TNotation::Standard) {
      TStandardOptions options;
      options.Variable = curve ? 't' : 'x';
      options.SecondVariable = relation ? 'y' : 0;
      const TStandardProgram compiled = CompileStandard(expression, settings.Definitions, options);
      if (compiled.Error) continue;
      for (std::size_t i = 0; i < kParameterLetters.size(); ++i) {
        // ParametersRead is indexed from 'a', so k is entry 10; the OR keeps what the first text
        // marked.
        used[i] = used[i] ||
                  compiled.ParametersRead[static_cast<std::size_t>(kParameterLetters[i] - 'a')];
      }
      continue;
    }
    // The code form has the variables as upper-case letters and every
    // function word as a code of its own, so a letter there is a variable.
    const std::string code = NormalizeExpression(expression);
    if (code == msgBadExpression) continue;
    for (const char c : code) {
      // Y is skipped only in a relation; elsewhere it is a parameter. X needs no test, as
      // ParameterIndex finds no place for it.
      if ((c == 'T' && curve) || (c == 'Y' && relation)) continue;
      if (c >= 'A' && c <= 'Z') {
        if (const auto at = ParameterIndex(c)) used[*at] = true;
      }
    }
  }
  return used;
}
