#include "widgets/SlotPicture.h"

#include "widgets/PictureMenu.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

SlotPicture::SlotPicture(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void SlotPicture::setFit(const PictureFit &fit)
{
    m_fit = fit;
    update();
}

void SlotPicture::setFinish(const CoverFinish &finish)
{
    m_finish = finish;
    update();
}

bool SlotPicture::openMenuByKey(const QKeyEvent *event)
{
    if (!m_offersMenu || !asksForContextMenu(event))
        return false;
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, rect().center(),
                           mapToGlobal(rect().center()));
    contextMenuEvent(&menu);
    return true;
}

void SlotPicture::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_offersMenu) {
        event->ignore();
        return;
    }
    popUpPictureMenu(
        this, shownFit(), m_finish, event->globalPos(),
        [this](const PictureFit &fit) { chooseFit(fit); },
        [this](const CoverFinish &finish) { chooseFinish(finish); });
}

void SlotPicture::paintFocusFrame(QPainter &painter)
{
    if (!hasFocus())
        return;
    QStyleOptionFocusRect option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void SlotPicture::chooseFit(const PictureFit &fit)
{
    setFit(fit);
    emit fitChanged(fit);
}

void SlotPicture::chooseFinish(const CoverFinish &finish)
{
    setFinish(finish);
    emit finishChanged(finish);
}
