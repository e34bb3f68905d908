#pragma once
// Save Image, Print and Copy Image: hand the plot window's page to other
// programs, from the window's context menu or its shortcuts. A PNG and the
// clipboard get the plane exactly as it is (ImageFiles.h), 500 x 500 pixels
// as the program starts, one pixel per device pixel on a high-density
// screen. An SVG, a PDF and a print get the page as a vector picture
// (VectorPicture.h) made by drawing the page again where nothing is shown,
// a LaTeX file the page as a pgfplots picture made the same way.

#include <QByteArray>
#include <QImage>
#include <QtGlobal>

#include <optional>
#include <string>

#include "Dialogs.h"
#include "ImageFiles.h"
#include "VectorPicture.h"

class QPrinter;
class TDraw2D;

/// The page as a vector picture: the window's RecordPage, or a white
/// picture of the plane's size when it has none; nullopt when the recording
/// was stopped.
std::optional<TVectorPicture> PagePicture(TDraw2D& plot);

/// The page in the format (ImageFiles.h): the plane's PNG, the SVG or PDF
/// of PagePicture, or the pgfplots text of the plot window's
/// RecordPgfplots.
QByteArray ImageBytes(TDraw2D& plot, TImageFormat format, std::string& reason);

/// The plane of the plot window as an RGB image of 8 bits a channel.
QImage PlaneImage(TDraw2D& plot);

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

/// Prints the picture on one page of the printer, centred in its printable
/// area, and returns the rectangle it took, in the printer's device pixels
/// relative to that area. In true scale a picture larger than the area is
/// cut at its edges; a picture with no Draw on it is fitted. The scale's
/// title, when it has one, stands above the picture, and its legend, when
/// asked for, lists the picture's curves below it, each with a line of its
/// colour: the picture is centred in what room they leave (without them,
/// in the whole area). Returns an empty rectangle when the printer could
/// not be begun.
QRectF PrintVectorPicture(QPrinter& printer, const TVectorPicture& picture,
                          const TPrintScale& scale);
