#pragma once
#include "core/PictureFit.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QWidget>

// A picture shown stretched to the box, whatever its proportions, or as its picture fit says. The
// box keeps the full picture for printing and paints a light scaled copy. A click, Space or Enter
// asks for a new picture; so does a local file dropped on a box that takes drops (the first file,
// when several are dropped), once the drop has ended. A box that offers the fit has the picture fit
// menu as its context menu (right-click, the Menu key, Shift+F10).
class PictureBox : public QWidget
{
    Q_OBJECT
public:
    // Large enough for the biggest box on a high-density screen, small enough to repaint at once.
    static constexpr QSize previewBound{1024, 1024};

    explicit PictureBox(QWidget *parent = nullptr);

    // name is the picture's file name, which print jobs are named after, and fileBytes the file as
    // it was read when the picture loaded, which the printer may use; both empty for a built-in
    // picture.
    void setPicture(const QImage &picture, const QString &name = QString(),
                    const QByteArray &fileBytes = QByteArray());
    // Shows a small copy of a picture that is still being loaded whole, centred as a new picture
    // is; picture() stays the one before until setPicture() brings the whole one, so nothing reads
    // the small copy.
    void showQuickLook(const QImage &quickLook);
    // Shows the picture the box holds again, after its successor failed to load whole.
    void dropQuickLook();
    const QImage &picture() const { return m_picture; }
    const QString &pictureName() const { return m_pictureName; }
    const QByteArray &pictureFileBytes() const { return m_pictureFileBytes; }
    void setTakesFileDrops(bool on) { setAcceptDrops(on); }
    // A new picture is centred in its slot.
    void setFit(const PictureFit &fit);
    const PictureFit &fit() const { return m_fit; }
    void setOffersFit(bool on) { m_offersFit = on; }

signals:
    void clicked();
    void fileDropped(const QString &path);
    // The fit was chosen in the menu, or a new picture centred it.
    void fitChanged(const PictureFit &fit);
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void showPreviewOf(const QImage &picture);

    QImage m_picture;
    QString m_pictureName;
    QByteArray m_pictureFileBytes;
    QPixmap m_preview;
    bool m_previewIsQuickLook = false;
    PictureFit m_fit;
    bool m_offersFit = false;
};
