#pragma once
#include <QImage>
#include <QPixmap>
#include <QWidget>

// A picture shown stretched to the box, whatever its proportions. The box keeps the full picture
// for printing and paints a light scaled copy. A click, Space or Enter asks for a new picture; so
// does a local file dropped on a box that takes drops (the first file, when several are dropped),
// once the drop has ended.
class PictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    // name is the picture's file name, which print jobs are named after; empty for a built-in
    // picture.
    void setPicture(const QImage &picture, const QString &name = QString());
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
    QImage m_picture;
    QString m_pictureName;
    QPixmap m_preview;
};
