#pragma once
#include <QByteArray>

// What PNG, WebP and TIFF files hold beside the picture that Qt's readers do not give: the
// embedded ICC profile whole (Qt keeps only the profiles it can parse, matrix ones, and drops
// table-based and grey ones), and whether a WebP file is lossless. WebP files are read by
// libwebp, TIFF files by libtiff; PNG's few chunks before the picture data, for which libpng has
// no call without decoding, are walked here.
namespace PictureFileChunks {

// The ICC profile a PNG (iCCP), WebP (ICCP) or TIFF (its first picture's tag 34675) file
// carries; empty for any other file, without a profile, or when the file is damaged there.
QByteArray iccProfile(const QByteArray &file);

// Whether a WebP file holds its picture without loss ("VP8L", not the lossy "VP8 ").
bool isLosslessWebp(const QByteArray &file);

} // namespace PictureFileChunks
