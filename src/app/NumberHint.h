#pragma once
// What a range or segment box will give Draw when its text is not a number
// as Draw reads it. Draw never refuses such a text: it uses whatever the
// conversion delivers, or stops with a fault. The user is told as soon as
// the text is typed, in the box's tooltip.

#include <string>
#include <string_view>

/// Which box the text is in: a range end is stored as a double; the number
/// of segments is then truncated to a 32-bit integer.
enum class TNumberBox { Range, Segments };

/// Empty when Draw reads text as the number it shows (" 800", "-4", "2.5",
/// "1e3"). Otherwise one or two English sentences for the box's tooltip:
/// where the reading stops and which value Draw will use (shortest text
/// that reads back to it), or the fault Draw will stop with (a value beyond
/// the double range; for Segments, one beyond the 32-bit range).
std::string NumberHint(std::string_view text, TNumberBox box);
