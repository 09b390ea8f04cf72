#include "core/PageRenderer.h"

#include "core/Length.h"
#include "core/LosslessPicture.h"
#include "core/TestSheet.h"

#include <QPainter>

namespace {
// Pictures are opaque: transparent parts print white, never what lies beneath.
QImage opaque(const QImage &picture)
{
    if (!picture.hasAlphaChannel())
        return picture;
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    return flat;
}
} // namespace

QTransform PageRenderer::twipsToDevice(double dotsPerInchX, double dotsPerInchY)
{
    const Length twip = Length::fromTwips(1);
    return QTransform::fromScale(twip.deviceUnits(dotsPerInchX), twip.deviceUnits(dotsPerInchY));
}

void PageRenderer::addPicture(const QImage &picture, const QRectF &twips)
{
    m_drawings.append(
        {Drawing::Kind::Picture, twips, opaque(picture), {}, LosslessPicture::isMarked(picture)});
}

void PageRenderer::addBox(const QPointF &corner, const QPointF &oppositeCorner, int colour)
{
    m_drawings.append({Drawing::Kind::Box,
                       QRectF(corner, oppositeCorner).normalized(),
                       {},
                       QColor(QRgb(colour))});
}

void PageRenderer::addCircle(const QPointF &centre, double radius)
{
    const QPointF corner(radius, radius);
    m_drawings.append(
        {Drawing::Kind::Circle, QRectF(centre - corner, centre + corner), {}, QColor(Qt::black)});
}

void PageRenderer::addTestSheet()
{
    m_drawings.append({Drawing::Kind::TestSheet, {}, {}, {}});
}

void PageRenderer::paint(QPainter *painter, const QSizeF &paperTwips,
                         const QTransform &twipsToDevice) const
{
    painter->save();
    painter->setTransform(twipsToDevice, true);
    painter->setClipRect(QRectF(QPointF(0, 0), paperTwips), Qt::IntersectClip);
    for (const Drawing &drawing : m_drawings) {
        switch (drawing.kind) {
        case Drawing::Kind::Picture:
            // Otherwise a PDF gets every picture as JPEG, which blurs line art and text.
            painter->setRenderHint(QPainter::LosslessImageRendering, drawing.lossless);
            painter->drawImage(drawing.rect, drawing.picture);
            break;
        case Drawing::Kind::Box:
        case Drawing::Kind::Circle: {
            QPen pen(drawing.colour, penWidthTwips);
            pen.setJoinStyle(Qt::MiterJoin);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            if (drawing.kind == Drawing::Kind::Box)
                painter->drawRect(drawing.rect);
            else
                painter->drawEllipse(drawing.rect);
            break;
        }
        case Drawing::Kind::TestSheet:
            TestSheet::paint(painter, paperTwips);
            break;
        }
    }
    painter->restore();
}
