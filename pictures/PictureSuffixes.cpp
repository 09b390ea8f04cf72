#include "pictures/HeifPicture.h"
#include "pictures/PictureDecoding.h"

#include <QImageReader>

// Apart from the decoding, so that the program, which only lists the formats, links no decoder.
namespace HeifPicture {

QStringList suffixes()
{
    return {QStringLiteral("AVIF"), QStringLiteral("HEIC"), QStringLiteral("HEIF"),
            QStringLiteral("HIF")};
}

} // namespace HeifPicture

namespace PictureDecoding {

QStringList suffixes()
{
    QStringList result = HeifPicture::suffixes();
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        result << QString::fromLatin1(format).toUpper();
    result.removeDuplicates();
    result.sort();
    return result;
}

} // namespace PictureDecoding
