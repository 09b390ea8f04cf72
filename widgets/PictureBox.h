#pragma once
#include "services/StoredJpeg.h"
#include "widgets/SlotPicture.h"

#include <QImage>
#include <QPixmap>

#include <optional>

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

    // file is the picture's file (a full path), and storedJpeg the file as it was read when the
    // picture loaded, when a printer may put its own data on the page; both empty for a built-in
    // picture.
    void setPicture(const QImage &picture, const QString &file = QString(),
                    const std::optional<StoredJpeg> &storedJpeg = std::nullopt);
    // Shows a small copy of the picture of file while it is still being loaded whole, placed as
    // setPicture() will place it; picture() stays the one before until setPicture() brings the
    // whole one, so nothing that prints reads the small copy. The box keeps showing the small copy,
    // which was made to fit previewBound, once the whole picture has come.
    void showQuickLook(const QImage &quickLook, const QString &file);
    // Shows the picture the box holds again, after its successor failed to load whole.
    void dropQuickLook();
    const QImage &picture() const { return m_picture; }
    // The picture's file name without its folder, which print jobs are named after; empty for a
    // built-in picture.
    QString pictureName() const;
    const std::optional<StoredJpeg> &storedJpeg() const { return m_storedJpeg; }
    // What the box shows: the quick look while there is one, else picture(). Never to print.
    QImage shownPicture() const;
    PictureFit shownFit() const override;
    void setTakesFileDrops(bool on) { setAcceptDrops(on); }
    // A different picture is centred in its slot; the picture file the fit was chosen for keeps
    // its placement when it is chosen again.
    void setFit(const PictureFit &fit) override;
    // A fit kept from an earlier run, chosen for the picture of that file.
    void setKeptFit(const PictureFit &fit, const QString &fitFile);
    // The picture file the fit was chosen for; empty for a built-in picture.
    const QString &fitFile() const { return m_fitFile; }

signals:
    void clicked();
    void fileDropped(const QString &path);
    // What the box shows changed: a new picture, the quick look of one, or the picture again.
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
    // Whether the picture of file keeps the fit's placement.
    bool keepsPlacement(const QString &file) const;

    QImage m_picture;
    QString m_pictureFile;
    std::optional<StoredJpeg> m_storedJpeg;
    QPixmap m_preview;
    // Empty unless the box shows the quick look of a picture still loading.
    QImage m_quickLook;
    QString m_quickLookFile;
    QString m_fitFile;
};
