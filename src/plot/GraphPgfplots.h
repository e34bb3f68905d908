#pragma once
// The graph workspace's picture as a pgfplots picture (PgfplotsText.h): what
// a painting of the scene drew, in the window it showed and on its axes'
// scales (a logarithmic axis as pgfplots' mode=log), so that the LaTeX
// picture shows the curves where the picture has them and TeX computes
// nothing. Every coordinate is a sample the painting took (a curve's runs,
// an area's boundaries) or a point of the scene (points, tangents).

#include "GraphPicture.h"
#include "PgfplotsPage.h"
#include "PgfplotsText.h"

/// The scene as painted on the frame (`drawn`, what PaintGraph returned for
/// it) as a pgfplots picture `size` wide, its height in the frame's
/// proportion:
/// - the axes over the picture's window, each linear or logarithmic, named
///   as the scene names them, ticked where the picture's numbered ticks
///   stand; their labels the picture's where they are plain decimals
///   ("−2", "0.01", "12 000" as 12000), pgfplots' own at those ticks
///   otherwise (10^k on a logarithmic axis, its scientific form, decimals
///   for multiples of π);
/// - axis lines through the origin where both axes are linear and it lies
///   in the window, a frame otherwise, none without axes; the grid at the
///   numbered ticks; the legend in its corner with the names of the curves
///   it lists;
/// - each drawn curve's runs as its branches, at its row's colour, width
///   (the picture's device pixels scaled to the size) and style, the
///   samples that follow each other in one device column reduced to the
///   first, the lowest, the highest and the last; the shapes
///   of the areas drawn; the tangents' lines (TangentPoints) with a dot at
///   their points; the points of the rows of points with their labels.
/// What only a window shows over the picture (a trace, the analysis' marks)
/// is not in it; nor are the minor grid and the areas' values. A curve that
/// breaks thousands of times in sight (a wave far out on a logarithmic x
/// axis over a logarithmic y axis, each of its humps a branch) gives more
/// \addplot commands than TeX's memory holds.
TPgfPicture GraphPgfPicture(const TGraphScene& scene, const TGraphDrawn& drawn,
                            const TGraphFrame& frame, const TPgfPageSize& size = {});
