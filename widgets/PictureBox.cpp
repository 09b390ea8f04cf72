#include "widgets/PictureBox.h"

#include "widgets/ScreenCopy.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTransform>

namespace {

// The first of the dropped addresses when it is a local file; empty for anything else.
QString droppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return QString();
    const QUrl first = data->urls().constFirst();
    return first.isLocalFile() ? first.toLocalFile() : QString();
}
} // namespace

PictureBox::PictureBox(QWidget *parent)
    : SlotPicture(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void PictureBox::setPicture(const QImage &picture, const QString &file,
                            const std::optional<StoredJpeg> &storedJpeg)
{
    const bool keepPlacement = keepsPlacement(file);
    m_picture = picture;
    m_pictureFile = file;
    m_storedJpeg = storedJpeg;
    m_fitFile = file;
    // The quick look of this picture already is its screen copy, decoded from the same bytes to
    // fit the same bound: scaling the whole picture down again would take longer than its decoding.
    if (!m_quickLook.isNull() && !file.isEmpty() && m_quickLookFile == file) {
        m_quickLook = QImage();
        m_quickLookFile.clear();
        update();
    } else {
        showPreviewOf(picture);
    }
    if (!keepPlacement && fit().placement != PictureFit::centred) {
        PictureFit centred = fit();
        centred.centre();
        chooseFit(centred);
    }
    emit pictureChanged();
}

bool PictureBox::keepsPlacement(const QString &file) const
{
    return !file.isEmpty() && file == m_fitFile;
}

QString PictureBox::pictureName() const
{
    return QFileInfo(m_pictureFile).fileName();
}

void PictureBox::showQuickLook(const QImage &quickLook, const QString &file)
{
    m_preview = QPixmap::fromImage(quickLook);
    m_quickLook = quickLook;
    m_quickLookFile = file;
    update();
    emit pictureChanged();
}

void PictureBox::dropQuickLook()
{
    showPreviewOf(m_picture);
    emit pictureChanged();
}

QImage PictureBox::shownPicture() const
{
    return m_quickLook.isNull() ? m_picture : m_quickLook;
}

PictureFit PictureBox::shownFit() const
{
    PictureFit shown = fit();
    if (!m_quickLook.isNull() && !keepsPlacement(m_quickLookFile))
        shown.centre();
    return shown;
}

void PictureBox::showPreviewOf(const QImage &picture)
{
    m_preview = QPixmap::fromImage(screenCopy(picture, previewBound));
    m_quickLook = QImage();
    m_quickLookFile.clear();
    update();
}

void PictureBox::setFit(const PictureFit &fit)
{
    // Chosen while a picture loads, the fit is the new picture's, and stays when it has loaded.
    if (!m_quickLook.isNull())
        m_fitFile = m_quickLookFile;
    SlotPicture::setFit(fit);
}

void PictureBox::setKeptFit(const PictureFit &fit, const QString &fitFile)
{
    m_fitFile = fitFile;
    setFit(fit);
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The part of the picture, turned, that its fit puts over the box, as the page shows it; the
    // rest white.
    const PictureFit shown = shownFit();
    const int turns = finish().quarterTurns;
    const QPixmap picture =
        turns == 0 ? m_preview : m_preview.transformed(QTransform().rotate(90.0 * turns));
    const QRectF source = shown.sourceRect(QSizeF(size()), QSizeF(picture.size()));
    if (source == QRectF(picture.rect())) {
        painter.drawPixmap(rect(), picture);
    } else {
        const double scaleX = width() / source.width();
        const double scaleY = height() / source.height();
        painter.fillRect(rect(), Qt::white);
        painter.setClipRect(rect());
        painter.drawPixmap(QRectF(-source.x() * scaleX, -source.y() * scaleY,
                                  picture.width() * scaleX, picture.height() * scaleY),
                           picture, QRectF(picture.rect()));
        painter.setClipping(false);
    }
    paintFocusFrame(painter);
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void PictureBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        emit clicked();
        return;
    }
    if (openMenuByKey(event))
        return;
    QWidget::keyPressEvent(event);
}

void PictureBox::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void PictureBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (droppedFile(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void PictureBox::dropEvent(QDropEvent *event)
{
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The program that sent the drop waits until it has ended: the picture loads, and any
    // message shows, only afterwards.
    QMetaObject::invokeMethod(
        this, [this, path] { emit fileDropped(path); }, Qt::QueuedConnection);
}
