#pragma once
// The graph workspace's picture as a file: a PNG of the picture as the
// window paints it (the same pixels at the same size), an SVG or PDF of the
// same picture painted by Qt's painter, its curves, grid, axes, legend and
// labels as vectors and text, or a LaTeX file of a pgfplots picture of what
// it drew (GraphPgfplots.h). The window's Save Image, Copy Image and Print
// and graph2d-render --graph make theirs here.

#include <QByteArray>
#include <QImage>

#include <string>

#include "GraphPicture.h"
#include "GraphRows.h"
#include "ImageFiles.h"
#include "Sampler.h"

/// The scene's picture in an image of width x height device pixels at the
/// ratio (32-bit RGB), and what it drew.
QImage GraphImage(const TGraphScene& scene, const TGraphFrame& frame, TSamplingWatch& watch,
                  TGraphDrawn* drawn = nullptr, TGraphCache* cache = nullptr);

/// The scene's picture in the format: a PNG of GraphImage, an SVG or a PDF
/// (96 pixels to the inch, one page of the picture's size) painted by Qt's
/// painter, or the .tex text of GraphPgfPicture of what GraphImage drew
/// (12 cm wide). An empty array, with the reason, when the watch stopped
/// it, the view could not be drawn or it could not be encoded.
QByteArray GraphImageBytes(const TGraphScene& scene, const TGraphFrame& frame, TImageFormat format,
                           TSamplingWatch& watch, std::string& reason);

/// Gives the scene's areas their labels (AreaLabel of AreaValue), each
/// computed with the watch.
void LabelAreas(TGraphMeaning& meaning, const TGraphState& state, TSamplingWatch& watch);
