#pragma once
#include <QPageLayout>
#include <QString>

#include <functional>

class PdfJpegPictures;
class QIODevice;
class QPainter;

// One page written as a PDF file whole or not at all. Qt's PDF writer takes no notice of failed
// writes, so the page goes through a QSaveFile that does: after a failure (a full disk, a
// missing folder) there is no file, and an existing file of that name is left as it was. A page
// with JPEG photos is written by Qt with their stand-ins, then amended to hold the photos' own
// data (PdfJpegPictures).
class PdfPageFile
{
public:
    PdfPageFile(QString path, const QPageLayout &paper, int resolution, QString title);

    // paint() draws the page on a painter whose origin is the paper's top-left corner, with the
    // stand-ins of jpegs where their photos go.
    bool write(const std::function<void(QPainter &)> &paint, const PdfJpegPictures &jpegs);
    QString errorString() const { return m_error; }

private:
    bool fail(const QString &reason);
    bool paintOn(QIODevice &device, const std::function<void(QPainter &)> &paint);

    QString m_path;
    QPageLayout m_paper;
    int m_resolution;
    QString m_title;
    QString m_error;
};
