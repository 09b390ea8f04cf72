#pragma once
#include "services/PictureLoader.h"

#include <QByteArray>
#include <QStringList>

// HEIC/HEIF and AVIF pictures through libheif: the primary image, turned and mirrored as the file
// says, its colours brought to sRGB.
namespace HeifPicture {

// Loads libheif and has it register its codecs, so that decoding loads nothing more from disk.
// Without libheif, decode() says how to get it.
void prepare();
// What prepare() set up, released as libheif asks: after it, nothing more is decoded.
void release();

// Pictures of more than maxPixels are refused before they are decoded.
LoadedPicture decode(const QByteArray &file, qint64 maxPixels);

// File name endings, upper case, without the dot.
QStringList suffixes();

} // namespace HeifPicture
