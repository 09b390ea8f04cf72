#include "widgets/PreviewSlot.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

PreviewSlot::PreviewSlot(const QString &accessibleName, QWidget *pageView)
    : SlotPicture(pageView)
{
    setAccessibleName(accessibleName);
    setOffersMenu(true);
}

void PreviewSlot::setSlot(const PictureFit &fit, const CoverFinish &finish,
                          const QSizeF &pictureTwips, const QSizeF &pictureSize,
                          const QRect &inView, double pixelsPerTwip)
{
    setFit(fit);
    setFinish(finish);
    m_pictureTwips = pictureTwips;
    m_pictureSize = pictureSize;
    m_pixelsPerTwip = pixelsPerTwip;
    setGeometry(inView);
    setCursor(fit.canMove() ? (m_dragStart ? Qt::ClosedHandCursor : Qt::OpenHandCursor)
                            : Qt::ArrowCursor);
}

void PreviewSlot::paintEvent(QPaintEvent *)
{
    // The page view draws the picture; this only shows which slot has the focus.
    QPainter painter(this);
    paintFocusFrame(painter);
}

void PreviewSlot::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !fit().canMove()) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragStart = event->position();
    m_fitAtDragStart = fit();
    setCursor(Qt::ClosedHandCursor);
}

void PreviewSlot::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragStart)
        return;
    const QPointF moved = (event->position() - *m_dragStart) / m_pixelsPerTwip;
    PictureFit dragged = m_fitAtDragStart;
    dragged.movePicture(Length::fromTwips(moved.x()), Length::fromTwips(moved.y()), m_pictureTwips,
                        m_pictureSize);
    setFit(dragged);
    emit fitMoving(dragged);
}

void PreviewSlot::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragStart || event->button() != Qt::LeftButton)
        return;
    mouseMoveEvent(event);
    m_dragStart.reset();
    setCursor(Qt::OpenHandCursor);
    if (fit() != m_fitAtDragStart)
        chooseFit(fit());
}

void PreviewSlot::keyPressEvent(QKeyEvent *event)
{
    if (openMenuByKey(event))
        return;
    PictureFit moved = fit();
    if (fit().canMove() &&
        moved.moveByArrow(event->key(), event->modifiers(), m_pictureTwips, m_pictureSize)) {
        if (moved != fit())
            chooseFit(moved);
        return;
    }
    QWidget::keyPressEvent(event);
}
