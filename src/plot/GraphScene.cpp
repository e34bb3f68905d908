/*
 * Chooses a palette colour by counting its uses among the given colours.
 */
#include "GraphScene.h"

#include <algorithm>

TColor NextRowColor(const std::vector<TColor>& used) {
  TColor best = kRowPalette.front();
  auto fewest = used.size() + 1;
  for (const TColor color : kRowPalette) {
    const auto uses = static_cast<std::size_t>(std::count(used.begin(), used.end(), color));
    // Strictly fewer, so ties keep the earlier colour.
    if (uses < fewest) {
      fewest = uses;
      best = color;
    }
  }
  return best;
}
