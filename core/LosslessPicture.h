#pragma once
// A picture read from a file kept without loss (PNG, TIFF, BMP, GIF, lossless WebP, ...) carries
// this mark, so that the page renderer puts it into a PDF without lossy re-compression. Pictures
// from JPEG and other lossy files stay unmarked and may be compressed as JPEG on the page.
#include <QImage>
#include <QString>

namespace LosslessPicture {

inline QString key()
{
    return QStringLiteral("Sleevit lossless source");
}

inline void mark(QImage &picture)
{
    picture.setText(key(), QStringLiteral("yes"));
}

inline bool isMarked(const QImage &picture)
{
    return !picture.text(key()).isEmpty();
}

} // namespace LosslessPicture
