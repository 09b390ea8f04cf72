#include "widgets/PictureBox.h"

#include "widgets/PictureFitMenu.h"
#include "widgets/ScreenCopy.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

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
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void PictureBox::setPicture(const QImage &picture, const QString &name, const QByteArray &fileBytes)
{
    m_picture = picture;
    m_pictureName = name;
    m_pictureFileBytes = fileBytes;
    showPreviewOf(picture);
    if (m_fit.placement != PictureFit::centred) {
        m_fit.centre();
        emit fitChanged(m_fit);
    }
    emit pictureChanged();
}

void PictureBox::showQuickLook(const QImage &quickLook)
{
    m_preview = QPixmap::fromImage(quickLook);
    m_previewIsQuickLook = true;
    update();
}

void PictureBox::dropQuickLook()
{
    showPreviewOf(m_picture);
}

void PictureBox::showPreviewOf(const QImage &picture)
{
    m_preview = QPixmap::fromImage(screenCopy(picture, previewBound));
    m_previewIsQuickLook = false;
    update();
}

void PictureBox::setFit(const PictureFit &fit)
{
    m_fit = fit;
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The part of the picture its fit puts over the box, as the page shows it; the rest white.
    PictureFit shown = m_fit;
    if (m_previewIsQuickLook)
        shown.centre();
    const QRectF source = shown.sourceRect(QSizeF(size()), QSizeF(m_preview.size()));
    if (source == QRectF(m_preview.rect())) {
        painter.drawPixmap(rect(), m_preview);
    } else {
        const double scaleX = width() / source.width();
        const double scaleY = height() / source.height();
        painter.fillRect(rect(), Qt::white);
        painter.setClipRect(rect());
        painter.drawPixmap(QRectF(-source.x() * scaleX, -source.y() * scaleY,
                                  m_preview.width() * scaleX, m_preview.height() * scaleY),
                           m_preview, QRectF(m_preview.rect()));
        painter.setClipping(false);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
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
    if (m_offersFit && asksForContextMenu(event)) {
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, rect().center(),
                               mapToGlobal(rect().center()));
        contextMenuEvent(&menu);
        return;
    }
    QWidget::keyPressEvent(event);
}

void PictureBox::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_offersFit) {
        event->ignore();
        return;
    }
    popUpPictureFitMenu(this, m_fit, event->globalPos(), [this](const PictureFit &fit) {
        setFit(fit);
        emit fitChanged(fit);
    });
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
