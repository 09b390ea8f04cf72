#include "app/PreviewSlot.h"

#include "widgets/PictureFitMenu.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

PreviewSlot::PreviewSlot(const QString &accessibleName, QWidget *pageView)
    : QWidget(pageView)
{
    setAccessibleName(accessibleName);
    setFocusPolicy(Qt::StrongFocus);
}

void PreviewSlot::setSlot(const PictureFit &fit, const QSizeF &slotTwips, const QSizeF &pictureSize,
                          const QRect &inView, double pixelsPerTwip)
{
    m_fit = fit;
    m_slotTwips = slotTwips;
    m_pictureSize = pictureSize;
    m_pixelsPerTwip = pixelsPerTwip;
    setGeometry(inView);
    setCursor(m_fit.canMove() ? (m_dragStart ? Qt::ClosedHandCursor : Qt::OpenHandCursor)
                              : Qt::ArrowCursor);
    update();
}

void PreviewSlot::paintEvent(QPaintEvent *)
{
    // The page view draws the picture; this only shows which slot has the focus.
    if (!hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void PreviewSlot::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_fit.canMove()) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragStart = event->position();
    m_fitAtDragStart = m_fit;
    setCursor(Qt::ClosedHandCursor);
}

void PreviewSlot::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragStart)
        return;
    const QPointF moved = (event->position() - *m_dragStart) / m_pixelsPerTwip;
    m_fit = m_fitAtDragStart;
    m_fit.movePicture(Length::fromTwips(moved.x()), Length::fromTwips(moved.y()), m_slotTwips,
                      m_pictureSize);
    emit fitMoving(m_fit);
}

void PreviewSlot::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragStart || event->button() != Qt::LeftButton)
        return;
    mouseMoveEvent(event);
    m_dragStart.reset();
    setCursor(Qt::OpenHandCursor);
    if (m_fit != m_fitAtDragStart)
        emit fitChosen(m_fit);
}

void PreviewSlot::keyPressEvent(QKeyEvent *event)
{
    if (asksForContextMenu(event)) {
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, rect().center(),
                               mapToGlobal(rect().center()));
        contextMenuEvent(&menu);
        return;
    }
    PictureFit moved = m_fit;
    if (m_fit.canMove() &&
        moved.moveByArrow(event->key(), event->modifiers(), m_slotTwips, m_pictureSize)) {
        if (moved != m_fit)
            choose(moved);
        return;
    }
    QWidget::keyPressEvent(event);
}

void PreviewSlot::contextMenuEvent(QContextMenuEvent *event)
{
    popUpPictureFitMenu(this, m_fit, event->globalPos(),
                        [this](const PictureFit &fit) { choose(fit); });
}

void PreviewSlot::choose(const PictureFit &fit)
{
    m_fit = fit;
    emit fitChosen(fit);
}
