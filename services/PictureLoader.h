#pragma once
#include <QImage>
#include <QString>

// Loads JPEG, GIF and BMP pictures. A picture that cannot be read, or that the file holds only in
// part, comes back null, with the reason.
struct LoadedPicture
{
    QImage picture;
    QString error;
};

class PictureLoader
{
public:
    virtual ~PictureLoader() = default;
    virtual LoadedPicture load(const QString &path) = 0;
};
