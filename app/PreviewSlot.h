#pragma once
#include "core/PictureFit.h"

#include <QWidget>

#include <optional>

// One slot's picture on the previewed page, laid over the page view where the slot lands. It takes
// the focus, and then the arrow keys move a filled picture (1 mm, with Shift 0.1 mm); so does
// dragging it with the mouse. Its context menu (right-click, the Menu key, Shift+F10) chooses how
// the picture fills the slot. The picture never moves past the slot's edges.
class PreviewSlot : public QWidget
{
    Q_OBJECT
public:
    PreviewSlot(const QString &accessibleName, QWidget *pageView);

    // The slot's fit, its size on paper and its picture's size, and where it lies in the page view
    // at the view's zoom.
    void setSlot(const PictureFit &fit, const QSizeF &slotTwips, const QSizeF &pictureSize,
                 const QRect &inView, double pixelsPerTwip);
    const PictureFit &fit() const { return m_fit; }

signals:
    // At every step of a drag, for the page to follow; its end comes as fitChosen.
    void fitMoving(const PictureFit &fit);
    // A fit chosen in the menu, a move by an arrow key, or the end of a drag.
    void fitChosen(const PictureFit &fit);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void choose(const PictureFit &fit);

    PictureFit m_fit;
    QSizeF m_slotTwips;
    QSizeF m_pictureSize;
    double m_pixelsPerTwip = 1;
    // Where a drag began, and the fit then: the picture follows the mouse from there, so that
    // coming back after running into an edge puts it back where it was.
    std::optional<QPointF> m_dragStart;
    PictureFit m_fitAtDragStart;
};
