#include "platform/PdfPageFile.h"

#include "platform/PdfJpegPictures.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

PdfPageFile::PdfPageFile(QString path, const QPageLayout &paper, int resolution, QString title)
    : m_path(std::move(path))
    , m_paper(paper)
    , m_resolution(resolution)
    , m_title(std::move(title))
{}

bool PdfPageFile::write(const std::function<void(QPainter &)> &paint, const PdfJpegPictures &jpegs)
{
    m_error.clear();
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (jpegs.isEmpty()) {
        if (!paintOn(file, paint))
            return false;
    } else {
        // Small: the stand-ins are a few pixels each.
        QBuffer drawn;
        drawn.open(QIODevice::WriteOnly);
        if (!paintOn(drawn, paint))
            return false;
        QString reason;
        if (!jpegs.amend(drawn.data(), file, &reason))
            return fail(file.error() != QFileDevice::NoError ? file.errorString() : reason);
    }
    // QSaveFile notes failed writes but not a failure of the last flush when it closes, and a
    // small page is still all in its buffer here: flush it first to learn whether it fits.
    if (!file.flush() || !file.commit())
        return fail(file.errorString());
    return true;
}

bool PdfPageFile::paintOn(QIODevice &device, const std::function<void(QPainter &)> &paint)
{
    {
        QPdfWriter writer(&device);
        writer.setCreator(QStringLiteral("Sleevit"));
        writer.setTitle(m_title);
        writer.setResolution(m_resolution);
        // No margins, so the painter's origin is the paper's corner.
        writer.setPageLayout(QPageLayout(m_paper.pageSize(), m_paper.orientation(), QMarginsF(),
                                         QPageLayout::Point, QMarginsF()));
        // After a failure the save file is dropped unwritten when it goes out of scope.
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(QStringLiteral("The page could not be started."));
        paint(painter);
        if (!painter.end())
            return fail(QStringLiteral("The page could not be finished."));
    }
    return true;
}

bool PdfPageFile::fail(const QString &reason)
{
    m_error = QStringLiteral("Cannot write \"%1\": %2")
                  .arg(QDir::toNativeSeparators(QFileInfo(m_path).absoluteFilePath()), reason);
    return false;
}
