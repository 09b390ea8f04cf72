#pragma once
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// Loads pictures: JPEG, GIF and BMP, and every other format the platform reads. A picture that
// cannot be read, or that the file holds only in part, comes back null, with the reason. Every
// call may run on a worker thread.
struct LoadedPicture
{
    QImage picture;
    QString error;
    // The file as it was read, once: the whole picture is decoded from these bytes after the quick
    // look, and a JPEG goes to the page as it is, so that what prints is what was loaded even when
    // the file changes or goes afterwards.
    QByteArray fileBytes{};
    // The whole picture's size in pixels, upright; a quick look is smaller.
    QSize wholeSize{};

    // A picture that did not load, and why.
    static LoadedPicture failed(const QString &reason)
    {
        LoadedPicture result;
        result.error = reason;
        return result;
    }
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
    // The whole picture of the file bytes that loadForScreen() read, so that a file that changed
    // or went away since cannot give the slot another picture than its quick look.
    virtual LoadedPicture loadWhole(const QByteArray &fileBytes) = 0;
    // The file name endings of every format load() reads, upper case, without the dot.
    virtual QStringList suffixes() const = 0;
};
