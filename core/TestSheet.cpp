#include "core/TestSheet.h"

#include "core/Length.h"

#include <QFont>
#include <QPainter>

namespace {
constexpr double lineWidthMm = 0.2;
constexpr double textSizeTwips = 180; // 9 points
// Labels stand this far from the paper's right edge, so they fit Letter as well as A4.
constexpr double textRightMarginMm = 15;

double tw(double millimetres)
{
    return Length::fromMillimetres(millimetres).twips();
}

void label(QPainter *painter, const QSizeF &paperTwips, double leftMm, double topMm,
           const QString &text)
{
    const QRectF box(tw(leftMm), tw(topMm), paperTwips.width() - tw(leftMm + textRightMarginMm),
                     tw(15));
    painter->drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
}

void ticks(QPainter *painter)
{
    using namespace TestSheet;
    for (int mm = 1; mm < int(squareSide); ++mm) {
        const double length = mm % 10 == 0 ? 5 : mm % 5 == 0 ? 3 : 1.5;
        const double x = tw(squareLeft + mm);
        const double y = tw(squareTop + mm);
        painter->drawLine(QPointF(x, tw(squareTop)), QPointF(x, tw(squareTop + length)));
        painter->drawLine(QPointF(tw(squareLeft), y), QPointF(tw(squareLeft + length), y));
        if (mm % 10 == 0) {
            const QString number = QString::number(mm);
            painter->drawText(QPointF(x - tw(1), tw(squareTop + length + 3.5)), number);
            // The top row's 10 stands in that corner already.
            if (mm > 10)
                painter->drawText(QPointF(tw(squareLeft + length + 1), y + tw(1.2)), number);
        }
    }
}
} // namespace

void TestSheet::paint(QPainter *painter, const QSizeF &paperTwips)
{
    painter->save();
    QPen pen(Qt::black, tw(lineWidthMm));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    QFont font = painter->font();
    font.setPixelSize(int(textSizeTwips));
    painter->setFont(font);

    const double paperWidthMm = Length::fromTwips(paperTwips.width()).millimetres();
    const double paperHeightMm = Length::fromTwips(paperTwips.height()).millimetres();
    painter->drawLine(QPointF(tw(lineA), tw(35)), QPointF(tw(lineA), tw(paperHeightMm - 25)));
    painter->drawLine(QPointF(tw(35), tw(lineB)), QPointF(tw(paperWidthMm - 25), tw(lineB)));
    painter->drawRect(QRectF(tw(squareLeft), tw(squareTop), tw(squareSide), tw(squareSide)));
    ticks(painter);

    // Labels keep 6 mm clear of the mark they name, so a ruler laid on the mark meets nothing else.
    label(painter, paperTwips, 35, lineB + 6,
          QStringLiteral("B: measure from the top paper edge to the centre of line B, in mm "
                         "(%1 on an exact printer).")
              .arg(lineB));
    label(painter, paperTwips, lineA + 6, 38,
          QStringLiteral("A: measure from the left paper edge to the centre of line A, in mm "
                         "(%1 on an exact printer).")
              .arg(lineA));
    label(painter, paperTwips, squareLeft - 20, squareTop + squareSide + 6,
          QStringLiteral("C: measure the width of the square, from the centre of its left side "
                         "to the centre of its right side, in mm (%1 on an exact printer).")
              .arg(squareSide));
    label(painter, paperTwips, squareLeft - 20, squareTop + squareSide + 20,
          QStringLiteral("D: measure the height of the square, from the centre of its top side "
                         "to the centre of its bottom side, in mm (%1 on an exact printer).")
              .arg(squareSide));
    label(painter, paperTwips, squareLeft - 20, squareTop + squareSide + 36,
          QStringLiteral("Sleevit printer calibration test sheet. Type the four numbers into "
                         "File > Printer Calibration and save them for this printer."));
    painter->restore();
}
