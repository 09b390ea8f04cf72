#pragma once
#include "core/PageDrawing.h"

#include <QList>
#include <QSizeF>
#include <QTransform>

class QPainter;

// Paints a page on any painter: the printer's, a PDF's, the preview's or a test's image. Pictures
// fill their rectangles opaque; frames and circles are thin black outlines. twipsToDevice maps the
// paper's twips to the painter's device, a printer's calibration included.
class PageRenderer
{
public:
    // Outlines are this wide: 0.18 mm, thin but plainly visible on paper.
    static constexpr double penWidthTwips = 10;

    PageRenderer(const QSizeF &paperTwips, const QTransform &twipsToDevice);

    void render(QPainter *painter, const QList<PageDrawing> &page) const;

private:
    QSizeF m_paperTwips;
    QTransform m_twipsToDevice;
};
