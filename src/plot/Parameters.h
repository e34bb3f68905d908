#pragma once
// Parameters: the letters of the expression language that stay 0 unless the
// user gives them a value. Their values are the page's, not a Draw's: every
// Draw and every replay reads them, so the page follows a change of them.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "DrawData.h"

class TPlotRecord;

/// The parameter letters, lower case, in the order of TParameterTexts.
inline constexpr std::string_view kParameterLetters = "knrstyz";

/// The parameters' values as typed (UTF-8), in the order of
/// kParameterLetters; an empty text is a parameter left at 0.
using TParameterTexts = std::array<std::string, kParameterLetters.size()>;

/// The index of a parameter letter (either case) in kParameterLetters, or
/// nullopt for any other character.
std::optional<std::size_t> ParameterIndex(char letter);

/// The value of a parameter's text, read as a range box is read ("." as the
/// decimal point whatever the locale, an exponent allowed), but only when the
/// whole text is that number within the double range; an empty text is 0.
/// nullopt for anything else.
std::optional<double> ParameterValue(std::string_view text);

/// Puts the values into the record's variables K N R S T Y Z (a text that is
/// no value counts as 0). A Draw reads them from there; the sampler keeps a
/// parametric or polar Draw's t apart and gives T back afterwards.
void SetParameters(TPlotRecord& plot, const TParameterTexts& texts);

/// The parameter letters that a Draw's expressions use (t not counted in a
/// parametric or polar Draw, where it is the curve's own variable), as a
/// mask over kParameterLetters; a text that does not compile uses none.
std::array<bool, kParameterLetters.size()> ParametersUsed(const TDrawSettings& settings);
