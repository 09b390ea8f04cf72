#pragma once
// Broken pictures made from small good ones: cut short, bytes changed, headers that lie about
// sizes and counts. The same files on every run and machine.
#include "support/PictureFiles.h"

#include <QList>
#include <QRandomGenerator>
#include <QtEndian>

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

// What the program must do with a broken file: show it, or refuse it with a message.
enum class Outcome { Loads, Refused };

struct BrokenFile
{
    QString name;
    QByteArray good; // the file it was broken from
    QByteArray bytes;
    Outcome outcome;
};

// Broken files of every kind whose outcome follows from what was broken: a file cut short, a
// spoiled signature or a header that lies about the size is refused; a byte changed where any
// value is valid (a pixel, a palette colour, the JFIF density) still loads. For paths too slow for
// the whole corpus.
inline QList<BrokenFile> sample()
{
    const QList<QByteArray> all = seeds();
    const QStringList kinds{QStringLiteral("JPEG"),       QStringLiteral("JPEG with Exif"),
                            QStringLiteral("grey JPEG"),  QStringLiteral("GIF"),
                            QStringLiteral("24-bit BMP"), QStringLiteral("8-bit BMP"),
                            QStringLiteral("1-bit BMP")};
    QList<BrokenFile> files;
    for (qsizetype s = 0; s < all.size(); ++s) {
        const QByteArray &seed = all.at(s);
        const QString &kind = kinds.at(s);
        files.append({kind + QStringLiteral(", empty"), seed, QByteArray(), Outcome::Refused});
        for (int part = 1; part < 6; ++part)
            files.append({kind + QStringLiteral(", cut at %1/6").arg(part), seed,
                          seed.left(seed.size() * part / 6), Outcome::Refused});
        QByteArray signature = seed;
        signature[0] = 'X';
        files.append(
            {kind + QStringLiteral(", signature spoiled"), seed, signature, Outcome::Refused});

        QByteArray harmless = seed;
        qsizetype at = 0;
        if (kind.contains(QLatin1String("JPEG")))
            at = seed.indexOf(QByteArray("JFIF\0", 5)) + 9; // the horizontal density's low byte
        else if (kind == QLatin1String("GIF"))
            at = 14; // the first colour's green
        else
            at = qFromLittleEndian<quint32>(seed.constData() + 10); // the first pixel's byte
        harmless[at] = char(harmless.at(at) == 0 ? 1 : 0);
        files.append({kind + QStringLiteral(", a byte changed where any value is valid"), seed,
                      harmless, Outcome::Loads});
    }
    const QByteArray bmp = all.at(4);
    files.append({QStringLiteral("BMP of 2^31 pixels a side"), bmp,
                  setLE32(setLE32(bmp, 18, 0x7fffffff), 22, 0x7fffffff), Outcome::Refused});
    files.append({QStringLiteral("BMP claiming 25 megapixels"), bmp,
                  setLE32(setLE32(bmp, 18, 5000), 22, 5000), Outcome::Refused});
    files.append({QStringLiteral("JPEG claiming 65535 a side"), all.at(0),
                  setJpegSize(all.at(0), 0xffff, 0xffff), Outcome::Refused});
    files.append({QStringLiteral("GIF screen of 65535 a side"), all.at(3),
                  setLE16(setLE16(all.at(3), 6, 0xffff), 8, 0xffff), Outcome::Refused});
    return files;
}
} // namespace BrokenPictures
