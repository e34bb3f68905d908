/*
 * Turns parameter texts into the plot's variables and finds which parameters a Draw's expressions
 * read. Slots in the texts, the variables and the usage flags share one index, the letter's
 * position in kParameterLetters.
 */
#include "Parameters.h"

#include <cctype>

#include "Expression.h"
#include "Fault.h"
#include "Numeric.h"
#include "PlotRecord.h"

std::optional<std::size_t> ParameterIndex(char letter) {
  const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  const std::size_t at = kParameterLetters.find(lower);
  if (at == std::string_view::npos || letter == '\0') return std::nullopt;
  return at;
}

// Empty text counts as 0, while text that does not parse gives nullopt, so a caller can tell the
// two apart.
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
  // Must follow the letter order of kParameterLetters; the assertion below compares only the
  // counts, so a swapped pair would still compile.
  double* const variables[] = {&plot.VarK, &plot.VarN, &plot.VarR, &plot.VarS,
                               &plot.VarT, &plot.VarY, &plot.VarZ};
  static_assert(std::size(variables) == kParameterLetters.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    *variables[i] = ParameterValue(texts[i]).value_or(0.0);
  }
}

std::array<bool, kParameterLetters.size()> ParametersUsed(const TDrawSettings& settings) {
  std::array<bool, kParameterLetters.size()> used{};
  const bool curve = settings.Kind != TCurveKind::Function;
  for (const std::string* text : {&settings.Expression, &settings.YOfT}) {
    // Compares addresses, not contents: YOfT counts only for a parametric curve, even if text
    // remains in it.
    if (text == &settings.YOfT && settings.Kind != TCurveKind::Parametric) continue;
    // The code form has the variables as upper-case letters and every
    // function word as a code of its own, so a letter there is a variable.
    const std::string code = NormalizeExpression(*text);
    if (code == msgBadExpression) continue;
    for (const char c : code) {
      // Here T is the curve's running variable: "k*t" marks k alone for a polar curve, but k and t
      // for y = f(x).
      if (c == 'T' && curve) continue;
      if (c >= 'A' && c <= 'Z') {
        if (const auto at = ParameterIndex(c)) used[*at] = true;
      }
    }
  }
  return used;
}
