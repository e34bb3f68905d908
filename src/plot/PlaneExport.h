#pragma once
// Save Image and Copy Image: hand the plot window's plane to other programs,
// from the window's context menu or its two shortcuts. The plane goes out
// exactly as it is, at its size (500 x 500 pixels as the program starts, one
// pixel per device pixel on a high-density screen) and in 24-bit colour,
// never scaled or re-rendered, so a saved picture matches what the window
// shows pixel for pixel.

#include <QByteArray>
#include <QImage>

#include <string>

class TDraw2D;

/// The plane of the plot window as an RGB image of 8 bits a channel.
QImage PlaneImage(TDraw2D& plot);

/// The image as the bytes of a PNG file, or an empty array when it could
/// not be encoded (reason says why).
QByteArray PngBytes(const QImage& image, std::string& reason);

/// Writes the plane to the file (its name's bytes) as a PNG, through the
/// file layer's one writer (Files.h): an existing file is replaced only once
/// the new one is complete, a device is written directly, anything else is
/// refused. Returns an empty string on success, otherwise "Cannot save the
/// image to <path>: <reason>".
std::string SavePlane(TDraw2D& plot, const std::string& fileName);

/// Save Image: asks for a file name through the dialog service, proposing
/// the last name chosen in this window ("graph2d.png" at first), and writes
/// the plane there; a failure is shown in the error message box. Cancel does
/// nothing.
void SavePlaneImage(TDraw2D& plot, std::string& lastFileName);

/// Copy Image: puts the plane on the clipboard.
void CopyPlaneImage(TDraw2D& plot);

/// Gives the plot window the actions "Save Image…" (Ctrl+S) and
/// "Copy Image" (Ctrl+C), in its context menu and in the menu bar's File and
/// Edit menus, and shares them (see
/// ShareAction) so that their shortcuts also work from the control panel.
/// Their handlers run through the fault guard.
void AddPlaneExport(TDraw2D& plot);
