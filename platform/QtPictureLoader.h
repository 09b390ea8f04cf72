#pragma once
#include "services/PictureLoader.h"

// Reads a picture with Qt's image readers, turned upright by its EXIF orientation. Large photos
// load: the decoding limit is raised to fit at least maxMegapixels at four bytes a pixel.
class QtPictureLoader final : public PictureLoader
{
public:
    static constexpr int maxMegapixels = 150;

    QtPictureLoader();
    LoadedPicture load(const QString &path) override;
    LoadedPicture loadForScreen(const QString &path, const QSize &bound) override;
    // The formats of Qt's image readers, the installed plugins' included.
    QStringList suffixes() const override;

private:
    // The whole picture with an invalid bound.
    static LoadedPicture loadFitting(const QString &path, const QSize &bound);
};
