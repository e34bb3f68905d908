#pragma once
// Proved pictures of relations (Relation.h): each pixel of an equation's
// curve proved on, off or left unknown, and each pixel of an inequality's
// region proved inside, partly inside, outside or left unknown, by the
// interval evaluation of the sides' compiled programs over boxes of the
// plane (Tupper's subdivision).
//
// A pixel is the closed world rectangle that the mapping sends to it, as in
// the proved curves (PixelBands.h). For the sides F and G around a sign:
// - the curve F = G is off in a pixel where no value of F meets a value of
//   G over it, and on where F - G is proved to vanish in it: at a point
//   where both sides are the same number, or between two points of the
//   pixel where F - G has opposite signs, within a box on which both sides
//   are continuous (the intermediate value theorem);
// - the region where the relation holds is inside a pixel where every point
//   of it is proved to satisfy every link of the chain (each side defined
//   and the comparison true), off where none can, and on where a point of
//   the pixel is proved to satisfy it without the whole pixel being proved
//   to.
// A point where a side is not defined lies in no curve and in no region.
//
// The plane is proved in tiles of blocks of pixels: a block that the
// evaluation over it does not decide is split in four, down to single
// pixels, and a pixel that its box and a few of its points do not decide is
// split in four, again and again, up to kPixelSubdivisions times. Every
// split counts against the budget; where it is spent, or the watch stops
// the proof, what is not proved is unknown.

#include <cstdint>
#include <vector>

#include "Color.h"
#include "PlotRecord.h"
#include "ProvedCurve.h"
#include "Relation.h"
#include "Sampler.h"

/// The most splits of one pixel's boxes: enough to decide a pixel whose
/// box alone is too coarse (a curve that enters and leaves it by one edge,
/// a region's edge just beside it), few enough that a pixel that cannot be
/// decided (a tangent at a point that is no double, a line through pixels'
/// corners) costs some 0.04 ms: abs(x)+abs(y)=1 with x and y from -2 to 2
/// on 500 x 500 pixels, whose sides pass through 988 pixels' corners, takes
/// 36 ms.
inline constexpr int kPixelSubdivisions = 64;

/// The proved picture of a relation.
struct TRelationStates {
  /// An inequality: the region, Inside, On (some point of the pixel lies in
  /// it, not proved every point), Off or Unknown. An equation: 0 x 0.
  TPixelStates Region;
  /// An equation: its curve. An inequality: for each sign, the curve F = G
  /// of the sides around it (the region's boundary), except in pixels where
  /// another link of the chain is proved false throughout. On, Off or
  /// Unknown.
  std::vector<TPixelStates> Curves;
  /// For each curve, whether it is the boundary of a strict sign (< or >),
  /// which is no part of the region and is drawn dashed.
  std::vector<bool> Dashed;
  TProofStatistics Statistics;

  /// Pixels that are unknown in the region or in some curve.
  std::int64_t UnknownCount() const;
};

/// Proves a relation on a plane of mapping.Width x mapping.Height: x and y
/// take the pixels' intervals, every other letter its value from
/// parameters. The watch is told Begin with the tiles done out of those
/// expected, Poll often (it may throw DrawInterrupted: the proof then stops,
/// keeps what it proved, leaves every other pixel unknown and says Stopped),
/// and End. A relation whose sides do not fit its signs, or whose programs
/// CheckIntervalProgram does not find Ready, proves nothing: every pixel is
/// unknown; so is every pixel of a mapping too fine for doubles to tell its
/// pixels apart.
TRelationStates ProveRelation(const TRelation& relation, const TPlaneMapping& mapping,
                              const TIntervalVariables& parameters, const TProofBudget& budget,
                              TSamplingWatch& watch);

/// ProveRelation on the record's plane, with its mapping and its parameters.
TRelationStates ProveRelation(const TPlotRecord& plot, const TRelation& relation,
                              const TProofBudget& budget, TSamplingWatch& watch);

/// The dash of a dashed curve, in steps from pixel to neighbouring pixel
/// along it, and the dash and the gap after it together.
inline constexpr int kDashLength = 6;
inline constexpr int kDashPeriod = 10;

/// The curve as drawn dashed: its on pixels in the gaps between dashes
/// turned off. Each piece of the curve (its on pixels joined through their
/// eight neighbours) is walked breadth first from its first pixel in
/// reading order (top row first, left to right); a pixel that lies k steps
/// from there stays on when k mod kDashPeriod < kDashLength. The pattern is
/// fixed in pixels: the same states give the same dashes on every machine.
TPixelStates DashedCurve(const TPixelStates& curve);

/// Paints a relation's picture onto the plane in a colour: the region's
/// inside pixels three eighths of the way from what the plane holds to the
/// colour, its on and unknown ones three sixteenths, its off ones
/// untouched; then each curve over it as PaintStates paints it, dashed
/// (DashedCurve) where it bounds a strict sign. The pixels painted are noted
/// on the bitmap as changed; the plane is not shown again.
void PaintRelation(TPlotPlane& plane, const TRelationStates& states, TColor color);
