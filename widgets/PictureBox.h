#pragma once
#include <QImage>
#include <QPixmap>
#include <QWidget>

// A picture shown stretched to the box, whatever its proportions. The box keeps the full picture
// for printing and paints a light scaled copy. A click, Space or Enter asks for a new picture; so
// does a local file dropped on a box that takes drops (the first file, when several are dropped).
class PictureBox : public QWidget
{
    Q_OBJECT
public:
    // Large enough for the biggest box on a high-density screen, small enough to repaint at once.
    static constexpr QSize previewBound{1024, 1024};

    explicit PictureBox(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    // Shows a small copy of a picture that is still being loaded whole; picture() stays the one
    // before until setPicture() brings the whole one, so nothing reads the small copy.
    void showQuickLook(const QImage &quickLook);
    const QImage &picture() const { return m_picture; }
    void setTakesFileDrops(bool on) { setAcceptDrops(on); }

signals:
    void clicked();
    void fileDropped(const QString &path);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QImage m_picture;
    QPixmap m_preview;
};
