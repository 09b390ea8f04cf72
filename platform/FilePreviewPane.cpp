#include "platform/FilePreviewPane.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

FilePreviewPane::FilePreviewPane(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("previewPane"));
    setAccessibleName(QStringLiteral("Preview of the highlighted picture"));
    setFrameShape(QFrame::StyledPanel);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("previewPicture"));
    m_picture->setAccessibleName(QStringLiteral("Highlighted picture"));
    m_picture->setFixedSize(pictureSide, pictureSide);
    m_picture->setAlignment(Qt::AlignCenter);
    m_size = new QLabel(this);
    m_size->setObjectName(QStringLiteral("previewSize"));
    m_size->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_picture, 0, Qt::AlignHCenter);
    layout->addWidget(m_size);
    layout->addStretch();
    connect(&m_decoding, &QFutureWatcher<Preview>::finished, this,
            &FilePreviewPane::decodingFinished);
}

void FilePreviewPane::showFile(const QString &path)
{
    if (path == m_wanted)
        return;
    m_wanted = path;
    if (!m_busy)
        startDecoding();
}

void FilePreviewPane::startDecoding()
{
    if (m_wanted.isEmpty()) {
        display(Preview());
        return;
    }
    m_busy = true;
    const QSize bounds = QSize(pictureSide, pictureSide) * devicePixelRatioF();
    m_decoding.setFuture(QtConcurrent::run(&FilePreviewPane::decode, m_wanted, bounds));
}

void FilePreviewPane::decodingFinished()
{
    m_busy = false;
    const Preview preview = m_decoding.result();
    if (preview.path == m_wanted)
        display(preview);
    else
        startDecoding(); // the highlight moved on meanwhile
}

void FilePreviewPane::display(const Preview &preview)
{
    if (preview.picture.isNull()) {
        m_picture->clear();
        m_size->clear();
        m_picture->setAccessibleDescription(QString());
        m_shown.clear();
    } else {
        QPixmap pixmap = QPixmap::fromImage(preview.picture);
        pixmap.setDevicePixelRatio(devicePixelRatioF());
        m_picture->setPixmap(pixmap);
        m_size->setText(QStringLiteral("%1 \u00d7 %2 pixels")
                            .arg(preview.pixelSize.width())
                            .arg(preview.pixelSize.height()));
        m_picture->setAccessibleDescription(m_size->text());
        m_shown = preview.path;
    }
    emit shown(m_shown);
}

FilePreviewPane::Preview FilePreviewPane::decode(const QString &path, const QSize &bounds)
{
    Preview result{path, QImage(), QSize()};
    // A pipe or a device would block the reader; only plain files are pictures.
    if (!QFileInfo(path).isFile())
        return result;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    // A JPEG decodes straight at a fraction of its size, which keeps the arrow keys quick on
    // photos. The reader scales before it turns the picture upright: fit the box as stored.
    const QSize box = turned ? bounds.transposed() : bounds;
    if (reader.format() == "jpeg" && stored.isValid() &&
        (stored.width() > box.width() || stored.height() > box.height()))
        reader.setScaledSize(stored.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage picture = reader.read();
    if (picture.isNull())
        return result;
    result.pixelSize = stored.isValid() ? (turned ? stored.transposed() : stored) : picture.size();
    // Other formats are scaled here, in full colour: Qt's readers scale a picture of one bit a
    // pixel to black and white, whatever its palette.
    picture = picture.convertToFormat(
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (picture.width() > bounds.width() || picture.height() > bounds.height())
        picture = picture.scaled(bounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    result.picture = picture;
    return result;
}
