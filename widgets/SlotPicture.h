#pragma once
#include "core/CoverFinish.h"
#include "core/PictureFit.h"

#include <QWidget>

class QPainter;

// What a slot's picture on screen shares, in the main window (PictureBox) and on the previewed
// page (PreviewSlot): the slot's picture fit and finish, the picture menu that chooses them
// (right-click, the Menu key, Shift+F10) where the menu is offered, and the focus frame.
class SlotPicture : public QWidget
{
    Q_OBJECT
public:
    explicit SlotPicture(QWidget *parent = nullptr);

    virtual void setFit(const PictureFit &fit);
    const PictureFit &fit() const { return m_fit; }
    // The fit as the picture on screen shows it, which the menu offers to change.
    virtual PictureFit shownFit() const { return m_fit; }
    void setFinish(const CoverFinish &finish);
    const CoverFinish &finish() const { return m_finish; }
    void setOffersMenu(bool on) { m_offersMenu = on; }

signals:
    // A fit the user chose, or that a new picture brought.
    void fitChanged(const PictureFit &fit);
    // A finish the user chose.
    void finishChanged(const CoverFinish &finish);

protected:
    // Opens the menu when the key asks for it; true when it did.
    bool openMenuByKey(const QKeyEvent *event);
    void contextMenuEvent(QContextMenuEvent *event) override;
    // The frame that shows the keyboard focus, over whatever was painted.
    void paintFocusFrame(QPainter &painter);
    // Keeps the choice and tells it.
    void chooseFit(const PictureFit &fit);
    void chooseFinish(const CoverFinish &finish);

private:
    PictureFit m_fit;
    CoverFinish m_finish;
    bool m_offersMenu = false;
};
