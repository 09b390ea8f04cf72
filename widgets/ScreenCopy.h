#pragma once
// The one way a picture is shrunk for the screen: the picture boxes and the print preview show
// copies no larger than they need, so a 24-megapixel photo repaints at once; printing always uses
// the full picture.
#include <QImage>
#include <QSize>

// The picture itself when it fits inside limit, else a copy scaled down into it, its shape kept.
QImage screenCopy(const QImage &picture, const QSize &limit);

// The primary screen's size in device pixels.
QSize screenPixels();
