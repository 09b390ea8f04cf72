#include "platform/QtPictureLoader.h"

#include "platform/TruncationWatch.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <optional>

namespace {
constexpr int bytesPerPixel = 4;
constexpr int megabyte = 1024 * 1024;

// Plain (text) PBM, PGM and PPM: "P1" to "P3" at the start.
bool isPlainPnm(const QByteArray &start)
{
    return start.size() == 2 && start[0] == 'P' && start[1] >= '1' && start[1] <= '3';
}

// How each decoder reads, to tell a cut-off file from a whole one. None for a decoder that reads
// to the end of every file and fails by itself when the file is cut off: XPM, and plain PNM,
// whose decoder reads every number up to the character after it, so a whole file without a final
// newline is read to its end, while one that ends before its last number fails.
std::optional<TruncationWatch::Reads> readsOf(const QByteArray &format, const QByteArray &start)
{
    if (format == "bmp")
        return TruncationWatch::Reads::Exact;
    if (format == "xpm" || isPlainPnm(start))
        return std::nullopt;
    return TruncationWatch::Reads::Buffered;
}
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

    TruncationWatch watch(file);
    watch.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QImageReader reader(&watch);
    reader.setAutoTransform(true);
    if (const auto reads = readsOf(reader.format(), file.peek(2)))
        watch.startWatching(*reads);
    QImage picture;
    if (!reader.read(&picture))
        return {QImage(), reader.errorString()};
    if (watch.ranOut())
        return {QImage(),
                QStringLiteral("The file is damaged or incomplete: it ends before the picture "
                               "does. Choose a complete copy of the picture.")};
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
