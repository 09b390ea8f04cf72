#pragma once
// How the windows shrink a loaded picture for the screen: the picture boxes and the print preview
// show copies no larger than they need, so a 24-megapixel photo repaints at once; printing always
// uses the full picture. The quick look of a picture still loading, and the file dialog's preview
// pane, are decoded small by the picture loaders instead, without the whole picture.
#include <QImage>
#include <QSize>

// The picture itself when it fits inside limit, else a copy scaled down into it, its shape kept.
QImage screenCopy(const QImage &picture, const QSize &limit);

// The primary screen's size in device pixels.
QSize screenPixels();
