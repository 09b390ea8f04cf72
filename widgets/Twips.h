#pragma once
// Window geometry is designed in twips; these build Qt's screen geometry from it (see Length for
// the scale).
#include <QPoint>
#include <QRect>
#include <QSize>

namespace Twips {
int toPixels(double twips);
QRect rect(int left, int top, int width, int height);
QSize size(int width, int height);
QPoint point(int x, int y);
} // namespace Twips
