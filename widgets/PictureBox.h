#pragma once
#include <QImage>
#include <QPixmap>
#include <QWidget>

// A picture shown stretched to the box, whatever its proportions. The box keeps the full picture
// for printing and paints a light scaled copy. A click, Space or Enter asks for a new picture.
class PictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QImage m_picture;
    QPixmap m_preview;
};
