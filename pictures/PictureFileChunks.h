#pragma once
#include <QByteArray>

class QIODevice;

// What PNG, WebP and TIFF files hold beside the picture that Qt's readers do not give: the
// embedded ICC profile whole (Qt keeps only the profiles it can parse, matrix ones, and drops
// table-based and grey ones), and whether a WebP file is lossless. Each reads from the start of
// the device and leaves its position anywhere.
namespace PictureFileChunks {

// The ICC profile a PNG (iCCP), WebP (ICCP) or TIFF (its first picture's tag 34675) file
// carries; empty for any other file, without a profile, or when the file is damaged there.
QByteArray iccProfile(QIODevice &file);

// Whether a WebP file holds its picture without loss: its first picture chunk is "VP8L", not the
// lossy "VP8 ".
bool isLosslessWebp(QIODevice &file);

} // namespace PictureFileChunks
