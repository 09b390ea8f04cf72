#pragma once
#include "widgets/SlotPicture.h"

#include <QImage>
#include <QPixmap>

// A picture shown stretched to the box, whatever its proportions, or as its picture fit says, and
// turned as its finish says. The box keeps the full picture for printing and paints a light scaled
// copy. A click, Space or Enter asks for a new picture; so does a local file dropped on a box that
// takes drops (the first file, when several are dropped), once the drop has ended. A slot's box
// offers the picture menu (see SlotPicture).
class PictureBox : public SlotPicture
{
    Q_OBJECT
public:
    // Large enough for the biggest box on a high-density screen, small enough to repaint at once.
    static constexpr QSize previewBound{1024, 1024};

    explicit PictureBox(QWidget *parent = nullptr);

    // name is the picture's file name, which print jobs are named after; empty for a built-in
    // picture.
    void setPicture(const QImage &picture, const QString &name = QString());
    // Shows a small copy of a picture that is still being loaded whole, centred as a new picture
    // is; picture() stays the one before until setPicture() brings the whole one, so nothing reads
    // the small copy.
    void showQuickLook(const QImage &quickLook);
    // Shows the picture the box holds again, after its successor failed to load whole.
    void dropQuickLook();
    const QImage &picture() const { return m_picture; }
    const QString &pictureName() const { return m_pictureName; }
    void setTakesFileDrops(bool on) { setAcceptDrops(on); }

signals:
    void clicked();
    void fileDropped(const QString &path);
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void showPreviewOf(const QImage &picture);

    QImage m_picture;
    QString m_pictureName;
    QPixmap m_preview;
    bool m_previewIsQuickLook = false;
};
