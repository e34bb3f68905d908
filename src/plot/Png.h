#pragma once
// PNG files of 24-bit images, written as Qt's own writer writes them (its
// libpng with the default filters, its zlib with the default level), byte
// for byte, but in a third of the time: the filter of each row is chosen by
// the same rule, over 16 bytes at a time, and the rows go to the same
// deflate stream in the same calls. A short graph2d-render run spends most
// of its time writing its picture otherwise.

#include <QByteArray>
#include <QImage>

/// Whether PngFile writes this image: 8 bits a channel of RGB
/// (QImage::Format_RGB888), no text and no colour space, of at least one
/// pixel.
bool PngFileWrites(const QImage& image);

/// The bytes of the image as a PNG file: the signature, IHDR, pHYs with the
/// image's dots per metre (when it has any), IDAT chunks of 8192 bytes of
/// the zlib stream (the last one shorter) and IEND. Each row is filtered by
/// whichever of the five filters gives the least sum of its bytes' distances
/// from zero (as signed bytes), the first of equal sums; the stream is
/// deflated at the default level with the filtered strategy, in a window as
/// small as the image allows. Only for images PngFileWrites takes.
QByteArray PngFile(const QImage& image);
