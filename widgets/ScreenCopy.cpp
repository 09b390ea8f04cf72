#include "widgets/ScreenCopy.h"

#include <QGuiApplication>
#include <QScreen>

QImage screenCopy(const QImage &picture, const QSize &limit)
{
    if (picture.width() <= limit.width() && picture.height() <= limit.height())
        return picture;
    // Halve quickly to about twice the size, then filter once: smooth for a fraction of the time.
    QImage copy = picture;
    while (copy.width() > 4 * limit.width() || copy.height() > 4 * limit.height())
        copy = copy.scaled(copy.size() / 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return copy.scaled(limit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QSize screenPixels()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize()
                  : QSize(1920, 1080);
}
