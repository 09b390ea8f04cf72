#pragma once
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// Loads pictures: JPEG, GIF and BMP, and every other format the platform reads. A picture that
// cannot be read, or that the file holds only in part, comes back null, with the reason. Both
// loads may run on a worker thread.
struct LoadedPicture
{
    QImage picture;
    QString error;
    // The file as it was read for this picture, so that what prints is what was loaded even when
    // the file changes or goes afterwards; empty for a quick look.
    QByteArray fileBytes{};
};

class PictureLoader
{
public:
    virtual ~PictureLoader() = default;
    virtual LoadedPicture load(const QString &path) = 0;
    // A quick look for the screen: the picture upright and in its own colours, decoded no larger
    // than needed to fit bound (a JPEG is scaled by its decoder, which is many times faster). It
    // fails for the same files as load(): the whole file is read, and a picture load() would
    // refuse as too large is refused here too.
    virtual LoadedPicture loadForScreen(const QString &path, const QSize &bound) = 0;
    // The file name endings of every format load() reads, upper case, without the dot.
    virtual QStringList suffixes() const = 0;
};
