#pragma once
// Save Image, Print and Copy Image: hand the plot window's page to other
// programs, from the window's context menu or its shortcuts. A PNG and the
// clipboard get the plane exactly as it is, at its size (500 x 500 pixels as
// the program starts, one pixel per device pixel on a high-density screen)
// and in 24-bit colour, never scaled or re-rendered, so a saved picture
// matches what the window shows pixel for pixel. An SVG, a PDF and a print
// get the page as a vector picture (VectorPicture.h) made by drawing the
// page again where nothing is shown: the same curves, axes and colours, at
// any size.

#include <QByteArray>
#include <QImage>
#include <QtGlobal>

#include <optional>
#include <string>

#include "Dialogs.h"
#include "VectorPicture.h"

class TDraw2D;

/// The formats an image is saved in.
enum class TImageFormat { Png, Svg, Pdf };

/// The format a file name's extension names (.png, .svg, .pdf, in any
/// case), or nullopt for any other name.
std::optional<TImageFormat> ImageFormatOfName(const std::string& fileName);

/// The page as a vector picture: the window's RecordPage, or a white
/// picture of the plane's size when it has none; nullopt when the recording
/// was stopped.
std::optional<TVectorPicture> PagePicture(TDraw2D& plot);

/// The reason ImageBytes gives when the page's recording or painting was
/// stopped.
inline constexpr const char* kPictureStopped =
    QT_TRANSLATE_NOOP("PlaneExport", "drawing the page was cancelled, so nothing was written");

/// The page in the format: the plane's PNG, or the page's SVG or PDF; an
/// empty array when it could not be encoded or its recording or painting
/// was stopped (reason says why). The painting of an SVG or PDF is watched
/// as a Draw is (ProgressWatch.h).
QByteArray ImageBytes(TDraw2D& plot, TImageFormat format, std::string& reason);

/// The plane of the plot window as an RGB image of 8 bits a channel.
QImage PlaneImage(TDraw2D& plot);

/// The image as the bytes of a PNG file, or an empty array when it could
/// not be encoded (reason says why).
QByteArray PngBytes(const QImage& image, std::string& reason);

/// Writes the page to the file (its name's bytes) in the format its
/// extension names (a PNG for any other name), through the file layer's one
/// writer (Files.h): an existing file is replaced only once the new one is
/// complete, a device is written directly, anything else is refused.
/// Returns an empty string on success, otherwise "Cannot save the image to
/// <path>: <reason>".
std::string SavePlane(TDraw2D& plot, const std::string& fileName);

/// Save Image: asks for a file name through the dialog service, proposing
/// the last name chosen in this window ("graph2d.png" at first), and writes
/// the plane there; a failure is shown in the error message box. Cancel does
/// nothing.
void SavePlaneImage(TDraw2D& plot, std::string& lastFileName);

/// Print: the page, recorded once, is handed to the print dialog service
/// with the scale last chosen in this window, which it keeps.
void PrintPage(TDraw2D& plot, TPrintScale& lastScale);

/// Copy Image: puts the plane on the clipboard.
void CopyPlaneImage(TDraw2D& plot);

/// Gives the plot window the actions "Save Image…" (Ctrl+S), "Print…"
/// (Ctrl+P) and "Copy Image" (Ctrl+C), in its context menu and in the menu
/// bar's File and Edit menus, and shares them (see ShareAction) so that
/// their shortcuts also work from the control panel. Their handlers run
/// through the fault guard.
void AddPlaneExport(TDraw2D& plot);
