#pragma once
#include <QByteArray>
#include <QImageIOHandler>
#include <QSize>
#include <QTransform>

// A JPEG file that a PDF can carry as it is (8-bit, Huffman coded, baseline or progressive; grey,
// colour, CMYK or YCCK), as its header stores it: what a printer needs to put the file's own data
// on a page in place of the decoded picture. The decoder reads these facts, never the program, and
// they travel with the bytes they were read from.
struct StoredJpeg
{
    QByteArray fileBytes;
    int width = 0; // as stored, before the orientation
    int height = 0;
    int components = 0;    // 1 grey, 3 colour, 4 CMYK or YCCK
    bool inverted = false; // CMYK as Adobe software writes it: 0 is full ink
    // Empty unless littleCMS reads it and it fits the components.
    QByteArray iccProfile;
    // From the stored picture to the picture drawn, in the order Qt's readers apply it: the Exif
    // orientation, and then any turn of the cover.
    QImageIOHandler::Transformations orientation = QImageIOHandler::TransformationNone;

    // An orientation as a map of the plane about the picture's centre, downwards: mirrored,
    // flipped, then turned a quarter clockwise, as Qt's readers apply it.
    static QTransform mapOf(QImageIOHandler::Transformations orientation)
    {
        QTransform map;
        if (orientation.testFlag(QImageIOHandler::TransformationMirror))
            map *= QTransform(-1, 0, 0, 1, 0, 0);
        if (orientation.testFlag(QImageIOHandler::TransformationFlip))
            map *= QTransform(1, 0, 0, -1, 0, 0);
        if (orientation.testFlag(QImageIOHandler::TransformationRotate90))
            map *= QTransform(0, 1, -1, 0, 0, 0);
        return map;
    }

    // The stored size as it is drawn.
    QSize drawnSize() const
    {
        const QSize stored(width, height);
        return orientation.testFlag(QImageIOHandler::TransformationRotate90) ? stored.transposed()
                                                                             : stored;
    }
    bool operator==(const StoredJpeg &other) const
    {
        return fileBytes == other.fileBytes && width == other.width && height == other.height &&
               components == other.components && inverted == other.inverted &&
               iccProfile == other.iccProfile && orientation == other.orientation;
    }
};
