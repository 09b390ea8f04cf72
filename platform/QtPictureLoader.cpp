#include "platform/QtPictureLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace {
constexpr int bytesPerPixel = 4;
constexpr int megabyte = 1024 * 1024;
} // namespace

QtPictureLoader::QtPictureLoader()
{
    // Qt's default refuses anything above 128 MB decoded, a 32-megapixel photo.
    constexpr qint64 needed = qint64(maxMegapixels) * 1000 * 1000 * bytesPerPixel;
    constexpr int neededMegabytes = int((needed + megabyte - 1) / megabyte);
    QImageReader::setAllocationLimit(std::max(QImageReader::allocationLimit(), neededMegabytes));
}

LoadedPicture QtPictureLoader::load(const QString &path)
{
    const QFileInfo info(path);
    // A folder, a pipe or a device would block or never end; only plain files are pictures.
    if (info.exists() && !info.isFile())
        return {QImage(), QStringLiteral("It is not a file.")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QImage(), file.errorString()};
    if (file.size() == 0)
        return {QImage(), QStringLiteral("The file is empty.")};

    QImageReader reader(&file);
    reader.setAutoTransform(true);
    QImage picture;
    if (!reader.read(&picture))
        return {QImage(), reader.errorString()};
    return {picture, QString()};
}

QStringList QtPictureLoader::suffixes() const
{
    QStringList result;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        result << QString::fromLatin1(format).toUpper();
    result.removeDuplicates();
    result.sort();
    return result;
}
