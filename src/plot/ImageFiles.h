#pragma once
// The page as an image file, without a window: a PNG of the plane exactly
// as it is, at its size and in 24-bit colour, never scaled or re-rendered,
// so a saved picture matches the plane pixel for pixel; an SVG or a PDF of
// the page as a vector picture (VectorPicture.h), made by drawing the page
// again where nothing is shown: the same curves, axes and colours, at any
// size; a LaTeX file of the page as a pgfplots picture (PgfplotsPage.h),
// made the same way, whose coordinates are the Draws' own samples.

#include <QByteArray>
#include <QImage>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <string>

#include "PgfplotsText.h"
#include "VectorPicture.h"

class TBitmap;

/// The formats an image is saved in.
enum class TImageFormat { Png, Svg, Pdf, Tex };

/// The format a file name's extension names (.png, .svg, .pdf, .tex, in any
/// case), or nullopt for any other name.
std::optional<TImageFormat> ImageFormatOfName(const std::string& fileName);

/// The reason ImageBytes gives when the page's recording or painting was
/// stopped.
inline constexpr const char* kPictureStopped =
    QT_TRANSLATE_NOOP("PlaneExport", "drawing the page was cancelled, so nothing was written");

/// Draws the page again on a recording plane: its vector picture, or
/// nullopt when the recording was stopped.
using TPageRecording = std::function<std::optional<TVectorPicture>()>;

/// Draws the page again on a pgfplots recording plane: its picture, or
/// nullopt when the recording was stopped.
using TPgfRecording = std::function<std::optional<TPgfPicture>()>;

/// The page in the format: the plane's PNG, the SVG or PDF of the picture
/// that record gives, or the pgfplots text of the one pgfplots gives; an
/// empty array when it could not be encoded, its recording or painting was
/// stopped, or the picture is refused (reason says why, translated). The
/// painting of an SVG or PDF is watched as a Draw is (ProgressWatch.h).
QByteArray ImageBytes(const TBitmap& plane, const TPageRecording& record, TImageFormat format,
                      std::string& reason, const TPgfRecording& pgfplots = {});

/// A plane's bitmap as an RGB image of 8 bits a channel.
QImage PlaneImage(const TBitmap& plane);

/// The image as the bytes of a PNG file, or an empty array when it could
/// not be encoded (reason says why). A plane's image is written by Png.h,
/// any other through Qt's writer, which gives the same bytes.
QByteArray PngBytes(const QImage& image, std::string& reason);
