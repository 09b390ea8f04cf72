#pragma once
// Window geometry is designed in twips (1440 per inch); on screen a pixel counts 15 twips and
// Qt's high-DPI scaling takes it from there.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace Twips {
constexpr int perPixel = 15;

int toPixels(double twips);
QRect rect(int left, int top, int width, int height);
QSize size(int width, int height);
QPoint point(int x, int y);
} // namespace Twips
