#include "platform/PageRecorder.h"

#include <QPainter>

namespace {
constexpr int twipsUnit = 1;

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

bool PageRecorder::setDrawingSetting(int value)
{
    if (value != twipsUnit)
        return fail(QStringLiteral("Coordinate unit %1 is not supported.").arg(value));
    return true;
}

bool PageRecorder::drawPicture(const QImage &picture, float x, float y, double width, double height)
{
    if (picture.isNull())
        return fail(QStringLiteral("The slot has no picture to print."));
    m_page.append({PageDrawing::Kind::Picture, QRectF(x, y, width, height), opaque(picture), {}});
    return true;
}

bool PageRecorder::drawBox(float x1, float y1, float x2, float y2, int colour)
{
    m_page.append({PageDrawing::Kind::Box,
                   QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized(),
                   {},
                   QColor(QRgb(colour))});
    return true;
}

bool PageRecorder::drawCircle(float centreX, float centreY, float radius)
{
    const QPointF centre(centreX, centreY);
    const QPointF corner(radius, radius);
    m_page.append({PageDrawing::Kind::Circle,
                   QRectF(centre - corner, centre + corner),
                   {},
                   QColor(Qt::black)});
    return true;
}

bool PageRecorder::drawTestSheet()
{
    m_page.append({PageDrawing::Kind::TestSheet, {}, {}, {}});
    return true;
}

void PageRecorder::abortDocument()
{
    m_page.clear();
    m_error.clear();
}

bool PageRecorder::fail(const QString &reason)
{
    m_error = reason;
    return false;
}
