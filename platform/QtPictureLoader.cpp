#include "platform/QtPictureLoader.h"

#include "core/LosslessPicture.h"
#include "platform/HeifPicture.h"
#include "platform/JpegFile.h"
#include "platform/PictureFileChunks.h"
#include "platform/SrgbConversion.h"
#include "platform/TruncationWatch.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <optional>

namespace {
constexpr int bytesPerPixel = 4;
constexpr int megabyte = 1024 * 1024;
constexpr qint64 maxPixels = qint64(QtPictureLoader::maxMegapixels) * 1000 * 1000;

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

bool isLossless(const QByteArray &format, QIODevice &file)
{
    if (format == "jpeg" || format == "jpg")
        return false;
    if (format == "webp")
        return PictureFileChunks::isLosslessWebp(file);
    return true;
}

// The picture made small enough to fit bound; unchanged when it fits or bound is not valid.
LoadedPicture fitted(LoadedPicture loaded, const QSize &bound)
{
    const QSize size = loaded.picture.size();
    if (bound.isValid() && (size.width() > bound.width() || size.height() > bound.height()))
        loaded.picture = loaded.picture.scaled(size.scaled(bound, Qt::KeepAspectRatio),
                                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return loaded;
}

// Decoded whole, or, with a valid bound, no larger than needed to fit it.
LoadedPicture readWithQt(QIODevice &file, const JpegFile::Header &jpeg, const QSize &bound)
{
    // Read before the decoder moves through the file.
    const QByteArray start = file.peek(2);
    TruncationWatch watch(file);
    watch.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QImageReader reader(&watch);
    reader.setAutoTransform(true);
    const QByteArray format = reader.format();
    // Refused here already, so that the quick look and the whole picture fail alike.
    const QSize stored = reader.size();
    if (qint64(stored.width()) * stored.height() > maxPixels)
        return {QImage(), JpegFile::tooLarge(stored.width(), stored.height(), maxPixels)};
    if (jpeg.components == 4) {
        // Qt mixes CMYK inks without their profile; only libjpeg gives the inks themselves.
        const QImageIOHandler::Transformations orientation = reader.transformation();
        if (!file.seek(0))
            return {QImage(), file.errorString()};
        return fitted(JpegFile::decodeCmyk(file.readAll(), jpeg.iccProfile, orientation, maxPixels),
                      bound);
    }
    // Qt's JPEG reader decodes straight to a fraction of the size; the others scale afterwards.
    if (bound.isValid() && (stored.width() > bound.width() || stored.height() > bound.height()))
        reader.setScaledSize(stored.scaled(bound, Qt::KeepAspectRatio));
    if (const auto reads = readsOf(format, start))
        watch.startWatching(*reads);
    QImage picture;
    if (!reader.read(&picture))
        return {QImage(), reader.errorString()};
    if (watch.ranOut())
        return {QImage(), TruncationWatch::cutOffMessage()};

    // Qt keeps the profile it understood, and drops those it cannot parse (table-based ones, grey
    // ones): those are read from the file whole.
    QByteArray iccProfile =
        jpeg.components > 0 ? jpeg.iccProfile : picture.colorSpace().iccProfile();
    if (iccProfile.isEmpty() && jpeg.components == 0)
        iccProfile = PictureFileChunks::iccProfile(file);
    if (!iccProfile.isEmpty() && picture.colorSpace() != QColorSpace(QColorSpace::SRgb))
        picture = SrgbConversion::fromProfile(picture, iccProfile);
    if (isLossless(format, file))
        LosslessPicture::mark(picture);
    return {picture, QString()};
}
} // namespace

QtPictureLoader::QtPictureLoader()
{
    // Qt's default refuses anything above 128 MB decoded, a 32-megapixel photo.
    constexpr qint64 needed = maxPixels * bytesPerPixel;
    constexpr int neededMegabytes = int((needed + megabyte - 1) / megabyte);
    QImageReader::setAllocationLimit(std::max(QImageReader::allocationLimit(), neededMegabytes));
}

LoadedPicture QtPictureLoader::load(const QString &path)
{
    return loadFitting(path, QSize());
}

LoadedPicture QtPictureLoader::loadForScreen(const QString &path, const QSize &bound)
{
    LoadedPicture quickLook = loadFitting(path, bound);
    // Never printed.
    quickLook.fileBytes.clear();
    return quickLook;
}

LoadedPicture QtPictureLoader::loadFitting(const QString &path, const QSize &bound)
{
    const QFileInfo info(path);
    // A folder, a pipe or a device would block or never end; only plain files are pictures.
    if (info.exists() && !info.isFile())
        return {QImage(), QStringLiteral("It is not a file.")};
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return {QImage(), source.errorString()};
    if (source.size() == 0)
        return {QImage(), QStringLiteral("The file is empty.")};
    // Only a picture is read whole: any other file, however large, is refused from its start.
    if (!HeifPicture::isHeif(source.peek(64))) {
        QImageReader probe(&source);
        if (!probe.canRead())
            return {QImage(), probe.errorString()};
        if (!source.seek(0))
            return {QImage(), source.errorString()};
    }
    // Read once: the picture is decoded from these bytes, and they are kept for printing.
    QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return {QImage(), source.errorString()};

    LoadedPicture loaded;
    if (HeifPicture::isHeif(bytes.left(64))) {
        loaded = fitted(HeifPicture::decode(bytes, maxPixels), bound);
    } else {
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        const JpegFile::Header jpeg = JpegFile::readHeader(file);
        if (!file.seek(0))
            return {QImage(), file.errorString()};
        loaded = readWithQt(file, jpeg, bound);
    }
    if (!loaded.picture.isNull())
        loaded.fileBytes = std::move(bytes);
    return loaded;
}

QStringList QtPictureLoader::suffixes() const
{
    QStringList result = HeifPicture::suffixes();
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        result << QString::fromLatin1(format).toUpper();
    result.removeDuplicates();
    result.sort();
    return result;
}
