#pragma once
#include <QImage>
#include <QString>
#include <QStringList>

// Loads pictures: JPEG, GIF and BMP, and every other format the platform reads. A picture that
// cannot be read, or that the file holds only in part, comes back null, with the reason.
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
    // The file name endings of every format load() reads, upper case, without the dot.
    virtual QStringList suffixes() const = 0;
};
