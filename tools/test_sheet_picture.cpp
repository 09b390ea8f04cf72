// Renders the printer calibration test sheet, A4, to a PNG for the read-me:
//   sleevit_test_sheet_picture OUT.png
#include "core/Length.h"
#include "core/PageRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: sleevit_test_sheet_picture OUT.png\n", stderr);
        return 2;
    }
    constexpr double dpi = 90;
    const QSizeF paperMm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    QImage picture((paperMm / 25.4 * dpi).toSize(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        PageRenderer page;
        page.addTestSheet();
        page.paint(&painter, paperMm * Length::fromMillimetres(1).twips(),
                   PageRenderer::twipsToDevice(dpi, dpi));
        // The paper's edge, which the ruler measures from.
        painter.setPen(QPen(Qt::gray, 1));
        painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    }
    if (!picture.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
