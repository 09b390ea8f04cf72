#pragma once
// Broken pictures made from small good ones: cut short, bytes changed, headers that lie about
// sizes and counts. The same files on every run and machine.
#include "support/PictureFiles.h"

#include <QList>
#include <QPair>
#include <QRandomGenerator>

namespace BrokenPictures {
inline QByteArray setLE16(QByteArray bytes, int at, quint16 value)
{
    bytes[at] = char(value & 0xff);
    bytes[at + 1] = char(value >> 8);
    return bytes;
}

inline QByteArray setLE32(QByteArray bytes, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
    return bytes;
}

// The frame header's height and width of a JPEG (big-endian, after the precision byte).
inline QByteArray setJpegSize(QByteArray bytes, quint16 width, quint16 height)
{
    const int sof = int(bytes.indexOf(QByteArray("\xff\xc0", 2)));
    if (sof < 0)
        return bytes;
    bytes[sof + 5] = char(height >> 8);
    bytes[sof + 6] = char(height & 0xff);
    bytes[sof + 7] = char(width >> 8);
    bytes[sof + 8] = char(width & 0xff);
    return bytes;
}

inline QList<QByteArray> seeds()
{
    const QImage image = PictureFiles::redBlue(24, 16);
    QImage indexed = image.convertToFormat(QImage::Format_Indexed8);
    QImage mono = image.convertToFormat(QImage::Format_Mono);
    return {PictureFiles::encoded(image, "JPG"),
            PictureFiles::exifJpeg(image, 6),
            PictureFiles::encoded(image.convertToFormat(QImage::Format_Grayscale8), "JPG"),
            PictureFiles::gif(),
            PictureFiles::encoded(image, "BMP"),
            PictureFiles::encoded(indexed, "BMP"),
            PictureFiles::encoded(mono, "BMP")};
}

inline QByteArray withBytesChanged(QByteArray bytes, QRandomGenerator &random)
{
    const int changes = 1 + int(random.bounded(4));
    for (int c = 0; c < changes; ++c)
        bytes[int(random.bounded(quint32(bytes.size())))] = char(random.bounded(256));
    return bytes;
}

// About a hundred named broken files of every kind, for paths too slow for the whole corpus.
inline QList<QPair<QString, QByteArray>> sample()
{
    const QList<QByteArray> all = seeds();
    QList<QPair<QString, QByteArray>> files;
    QRandomGenerator random(4242);
    for (int s = 0; s < all.size(); ++s) {
        const QByteArray &seed = all.at(s);
        for (int part = 0; part < 6; ++part) {
            const int length = int(seed.size() * part / 6);
            files.append(
                {QStringLiteral("seed %1 cut at %2").arg(s).arg(length), seed.left(length)});
        }
        for (int i = 0; i < 8; ++i)
            files.append({QStringLiteral("seed %1 changed %2").arg(s).arg(i),
                          withBytesChanged(seed, random)});
    }
    const QByteArray bmp = all.at(4);
    files.append({QStringLiteral("BMP of 2^31 pixels a side"),
                  setLE32(setLE32(bmp, 18, 0x7fffffff), 22, 0x7fffffff)});
    files.append(
        {QStringLiteral("BMP claiming 25 megapixels"), setLE32(setLE32(bmp, 18, 5000), 22, 5000)});
    files.append(
        {QStringLiteral("JPEG claiming 65535 a side"), setJpegSize(all.at(0), 0xffff, 0xffff)});
    files.append({QStringLiteral("GIF screen of 65535 a side"),
                  setLE16(setLE16(all.at(3), 6, 0xffff), 8, 0xffff)});
    return files;
}
} // namespace BrokenPictures
