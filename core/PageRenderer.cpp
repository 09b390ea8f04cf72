#include "core/PageRenderer.h"

#include "core/TestSheet.h"

#include <QPainter>

PageRenderer::PageRenderer(const QSizeF &paperTwips, const QTransform &twipsToDevice)
    : m_paperTwips(paperTwips)
    , m_twipsToDevice(twipsToDevice)
{}

void PageRenderer::render(QPainter *painter, const QList<PageDrawing> &page) const
{
    painter->save();
    painter->setTransform(m_twipsToDevice);
    for (const PageDrawing &drawing : page) {
        switch (drawing.kind) {
        case PageDrawing::Kind::Picture:
            painter->drawImage(drawing.rect, drawing.picture);
            break;
        case PageDrawing::Kind::Box:
        case PageDrawing::Kind::Circle: {
            QPen pen(drawing.colour, penWidthTwips);
            pen.setJoinStyle(Qt::MiterJoin);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            if (drawing.kind == PageDrawing::Kind::Box)
                painter->drawRect(drawing.rect);
            else
                painter->drawEllipse(drawing.rect);
            break;
        }
        case PageDrawing::Kind::TestSheet:
            TestSheet::paint(painter, m_paperTwips, m_twipsToDevice);
            break;
        }
    }
    painter->restore();
}
