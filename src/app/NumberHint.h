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

/// What Draw will do with the five boxes' values together, where that is
/// not a curve over a plane with x growing to the right and y upwards:
/// bounds that are equal (a division by zero) or reversed (a mirrored
/// plane), no segments (a division by zero) and a step that the point table
/// cannot follow to x to (Draw stops after 801 samples). Each member is an
/// English sentence or two for that box's tooltip, empty when the box has
/// nothing to say. Nothing is said when a text gives no value Draw can use:
/// NumberHint tells the fault Draw stops with first.
struct TDrawHints {
  std::string XFrom, XTo, YFrom, YTo, Segments;
};
TDrawHints DrawHints(std::string_view xFrom, std::string_view xTo, std::string_view yFrom,
                     std::string_view yTo, std::string_view segments);
