#pragma once
// What of a slot the paper will not show: the parts of its drawings (picture, frame, circle) that
// lie off the paper or in the printer's unprintable margins. The page is printed as drawn all the
// same; the print preview outlines these parts and says by how much each edge is cut off.
#include "core/SlotGeometry.h"

#include <QList>
#include <QLocale>
#include <QRectF>
#include <QString>

struct SlotOverhang
{
    enum class Edge { Left, Top, Right, Bottom };

    Edge edge;
    // How far the slot reaches past the last line the printer prints on that side.
    double cutMillimetres = 0;
    // How much of that lies beyond the paper's edge; 0 when it stays on the paper.
    double offPaperMillimetres = 0;
};

// The rectangle a slot's drawings cover, in twips, outlines included: the picture, the frame
// 5 twips outside it and the circle inscribed in its width, which runs past the top and bottom of
// a picture wider than tall.
QRectF slotExtent(const SlotGeometry &geometry, bool frame, bool circle);

// The edges where the extent reaches past what the printer prints. paperTwips is the paper's
// size; printable is the part of it the printer reaches, in twips from its top-left corner.
// Less than a twentieth of a millimetre is not worth a word and is left out.
QList<SlotOverhang> slotOverhangs(const QRectF &extent, const QSizeF &paperTwips,
                                  const QRectF &printable);

// One line for the user, such as "Slot A is cut off: 30,0 mm off the paper on the right.";
// empty when nothing is cut off.
QString describeOverhangs(const QString &slotName, const QList<SlotOverhang> &overhangs,
                          const QLocale &locale = QLocale());
