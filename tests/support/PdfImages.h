#pragma once
#include <QList>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

// Poppler's tools on a printed PDF: a tool's output, and the pictures pdfimages -list finds.

// What program printed, or "<failed> " and its error output when it failed or took two minutes.
inline QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QStringLiteral("<failed> ") + QString::fromLocal8Bit(process.readAllStandardError());
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// One line of pdfimages -list.
struct PdfImage
{
    QSize size;
    QString colour;   // rgb, gray, cmyk, icc
    QString encoding; // jpeg, image (Flate), ...
};

inline QList<PdfImage> imagesOf(const QString &pdf)
{
    QList<PdfImage> images;
    const QStringList lines = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines.mid(2)) {
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        if (f.size() > 8)
            images.append({QSize(f.at(3).toInt(), f.at(4).toInt()), f.at(5), f.at(8)});
    }
    return images;
}
