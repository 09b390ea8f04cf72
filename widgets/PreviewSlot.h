#pragma once
#include "widgets/SlotPicture.h"

#include <optional>

// One slot's picture on the previewed page, laid over the page view where the slot's picture
// lands. It takes the focus, and then the arrow keys move a filled picture (1 mm, with Shift
// 0.1 mm); so does dragging it with the mouse. Its context menu is the picture menu (see
// SlotPicture). The picture never moves past the edges of where it lies.
class PreviewSlot : public SlotPicture
{
    Q_OBJECT
public:
    PreviewSlot(const QString &accessibleName, QWidget *pageView);

    // The slot's fit and finish, the size on paper of where its picture lies and the size of the
    // picture as it lies there, and where that is in the page view at the view's zoom.
    void setSlot(const PictureFit &fit, const CoverFinish &finish, const QSizeF &pictureTwips,
                 const QSizeF &pictureSize, const QRect &inView, double pixelsPerTwip);

signals:
    // At every step of a drag, for the page to follow; its end comes as fitChanged.
    void fitMoving(const PictureFit &fit);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QSizeF m_pictureTwips;
    QSizeF m_pictureSize;
    double m_pixelsPerTwip = 1;
    // Where a drag began, and the fit then: the picture follows the mouse from there, so that
    // coming back after running into an edge puts it back where it was.
    std::optional<QPointF> m_dragStart;
    PictureFit m_fitAtDragStart;
};
