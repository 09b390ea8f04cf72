#include "widgets/Twips.h"

#include "core/Length.h"

namespace Twips {
int toPixels(double twips)
{
    return Length::fromTwips(twips).pixels();
}

QRect rect(int left, int top, int width, int height)
{
    return QRect(point(left, top), size(width, height));
}

QSize size(int width, int height)
{
    return QSize(toPixels(width), toPixels(height));
}

QPoint point(int x, int y)
{
    return QPoint(toPixels(x), toPixels(y));
}
} // namespace Twips
