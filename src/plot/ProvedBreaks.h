#pragma once
// The open and closed dots of a proved picture of y = f(x): where the
// complete analysis (CompleteAnalysis.h) proves that the curve breaks with
// values on either side that settle (a removable hole, a jump), a dot marks
// each side's limit, open where f does not take that value there and closed
// where it does. They are painted into the plane with the proof's pixels,
// so that saved and copied pictures hold them; a sampled Draw has none.

#include <string>
#include <vector>

#include "Color.h"
#include "Parameters.h"
#include "PlotRecord.h"
#include "Sampler.h"

/// A dot at a world point: open (a ring) or closed (a disc).
struct TBreakDot {
  double X = 0, Y = 0;
  bool Open = true;
  friend bool operator==(const TBreakDot&, const TBreakDot&) = default;
};

/// The radius of a dot, in pixels of the screen's layout (plane pixels
/// times the plane's pixel ratio), and the radius of an open dot's white
/// inside.
inline constexpr double kDotRadius = 3.5;
inline constexpr double kDotHole = 2.0;

/// The dots of the holes and jumps that the complete analysis of
/// expression (the control panel's language) proves over the record's x
/// range, at the record's plane width in columns and with the parameters:
/// a hole is one open dot at its limit; a jump a dot at each side's limit,
/// closed where the engine's value of f at the break (the middle of the
/// interval that holds it) is that limit, open otherwise. Only breaks whose
/// dots lie on the plane are given. The watch is the analysis's (it may
/// throw DrawInterrupted through its Poll: the analysis then stops,
/// `stopped` says so and no dot is given, since the breaks not yet found
/// would be missing).
std::vector<TBreakDot> BreakDots(const TPlotRecord& plot, const std::string& expression,
                                 const TParameterTexts& parameters, TSamplingWatch& watch,
                                 bool& stopped);

/// Paints the dots onto the plane in the colour, through the record's
/// mapping: every pixel whose middle lies within kDotRadius (scaled by the
/// plane's pixel ratio) of the dot's point, and of an open dot those within
/// kDotHole of it white. The pixels
/// painted are noted on the bitmap and told to the plane's recorder as runs
/// of their colours; the plane is not shown again.
void PaintDots(TPlotPlane& plane, const TPlotRecord& plot, const std::vector<TBreakDot>& dots,
               TColor color);
