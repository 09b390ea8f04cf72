#pragma once
// Picture files made by the tests themselves: red on the left half, blue on the right.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace PictureFiles {

inline QImage redBlue(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, width / 2, height, Qt::red);
    return image;
}

inline QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

// Qt writes no GIF; this one (12 x 4) was written once by ImageMagick.
inline QByteArray gif()
{
    static const unsigned char bytes[] = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x0c, 0x00, 0x04, 0x00, 0xf0, 0x00, 0x00,
        0xff, 0x00, 0x00, 0x00, 0x00, 0xff, 0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x0c, 0x00, 0x04, 0x00, 0x00, 0x02, 0x0a,
        0x84, 0x1f, 0xa9, 0x87, 0x9a, 0x6c, 0xdc, 0x83, 0x32, 0x14, 0x00, 0x3b};
    return QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes);
}

// Any size of GIF, for files large enough to cut at many points. Each pixel is one 8-bit code
// of a 128-colour table; a clear code every 120 pixels keeps the codes at 8 bits, so no
// compression is needed. Red pixels get colour 0, all others colour 1.
inline QByteArray plainGif(const QImage &image)
{
    constexpr int clearCode = 128;
    constexpr int endCode = 129;
    constexpr int run = 120;
    auto le16 = [](int value) {
        return QByteArray(1, char(value & 0xff)) + QByteArray(1, char(value >> 8));
    };
    QByteArray codes;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int at = y * image.width() + x;
            if (at % run == 0)
                codes += char(clearCode);
            codes += char(image.pixelColor(x, y) == QColor(Qt::red) ? 0 : 1);
        }
    }
    codes += char(endCode);

    QByteArray gif("GIF89a");
    gif += le16(image.width()) + le16(image.height());
    gif += char(0xf6); // a global table of 128 colours
    gif += QByteArray(2, '\0');
    QByteArray table(128 * 3, '\0');
    table[0] = char(0xff);     // 0: red
    table[3 + 2] = char(0xff); // 1: blue
    gif += table;
    gif += ',' + le16(0) + le16(0) + le16(image.width()) + le16(image.height()) + '\0';
    gif += char(7); // the smallest code is 8 bits
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif += char(block.size()) + block;
    }
    gif += '\0';
    gif += ';';
    return gif;
}

// A JPEG with an Exif block whose only tag is the orientation, as a camera writes it.
inline QByteArray exifJpeg(const QImage &image, quint16 orientation)
{
    const QByteArray jpeg = encoded(image, "JPG");
    QByteArray tiff("MM\x00\x2a\x00\x00\x00\x08", 8);          // big-endian, first IFD at 8
    tiff += QByteArray("\x00\x01", 2);                         // one entry
    tiff += QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8); // Orientation, SHORT, count 1
    tiff += char(orientation >> 8);
    tiff += char(orientation & 0xff);
    tiff += QByteArray(2, '\0'); // value padding
    tiff += QByteArray(4, '\0'); // no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    const qsizetype length = payload.size() + 2;
    QByteArray app1("\xff\xe1", 2);
    app1 += char(length >> 8);
    app1 += char(length & 0xff);
    // Right after the start-of-image marker.
    return jpeg.left(2) + app1 + payload + jpeg.mid(2);
}

// Qt's WebP writer stores a picture without loss at quality 100.
inline QByteArray losslessWebp(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "WEBP", 100);
    return bytes;
}

inline bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace PictureFiles
