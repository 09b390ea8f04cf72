#pragma once
// What of a slot the paper will not show: the parts of its drawings (the cover's picture, frame,
// circle and hub hole, its bleed and its marks) that lie off the paper or in the printer's
// unprintable margins. The page is printed as drawn all the same; the print preview outlines these
// parts and says by how much each is cut off.
#include "core/SlotRendering.h"

#include <QList>
#include <QLocale>
#include <QRectF>
#include <QString>

struct SlotOverhang
{
    using Edge = PageSide;

    Edge edge;
    // How far the slot reaches past the last line the printer prints on that side.
    double cutMillimetres = 0;
    // How much of that lies beyond the paper's edge; 0 when it stays on the paper.
    double offPaperMillimetres = 0;
};

// The edges where the extent reaches past what the printer prints. paperTwips is the paper's
// size; printable is the part of it the printer reaches, in twips from its top-left corner.
// Less than a twentieth of a millimetre is not worth a word and is left out.
QList<SlotOverhang> slotOverhangs(const QRectF &extent, const QSizeF &paperTwips,
                                  const QRectF &printable);

// One line for the user, such as "Slot A is cut off: 30,0 mm off the paper on the right.";
// empty when nothing is cut off.
QString describeOverhangs(const QString &slotName, const QList<SlotOverhang> &overhangs,
                          const QLocale &locale = QLocale());

// What of one slot the paper will not show: the extents of its parts that are cut off, to outline,
// and a line for each: the cover's as describeOverhangs() gives it, and one for each side's bleed
// or marks, such as "Slot A: the crop marks above the cover are cut off by 2.1 mm."
struct SlotCutOff
{
    QList<QRectF> extents;
    QStringList lines;
};
SlotCutOff slotCutOff(const QString &slotName, const QList<SlotPart> &parts,
                      const QSizeF &paperTwips, const QRectF &printable,
                      const QLocale &locale = QLocale());
