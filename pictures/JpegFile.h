#pragma once
#include "services/PictureLoader.h"

#include <QByteArray>
#include <QImageIOHandler>

// What Qt's JPEG reader does not give: the embedded ICC profile whole, whatever it holds, and
// CMYK pictures decoded with their own colours instead of plainly mixed inks.
namespace JpegFile {

struct Header
{
    int components = 0;    // 1 grey, 3 colour, 4 CMYK; 0 if the file is no JPEG
    QByteArray iccProfile; // empty without one, or with a chunk missing
};

// The header of a JPEG file, read by libjpeg: its colour components and its ICC profile put
// together from its chunks.
Header readHeader(const QByteArray &file);

// Decodes a CMYK JPEG to sRGB through its ICC profile, upright by its Exif orientation. Pictures
// of more than maxPixels are refused before they are decoded.
LoadedPicture decodeCmyk(const QByteArray &file, const QByteArray &iccProfile,
                         QImageIOHandler::Transformations orientation, qint64 maxPixels);

// What the user is told about a picture larger than the decoders take.
QString tooLarge(int width, int height, qint64 maxPixels);

// Turns a picture by a file's stored orientation, in the order Qt's readers apply it.
QImage upright(const QImage &picture, QImageIOHandler::Transformations orientation);

} // namespace JpegFile
