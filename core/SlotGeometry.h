#pragma once
// Printing: a slot's texts and picture (SlotInputs) are measured into a SlotGeometry, then drawn
// on the printer service's page; PrintJob runs the whole command around the dialog.
#include "core/Length.h"

#include <QRectF>

// A side of a rectangle on the page: of the paper, or of a cover.
enum class PageSide { Left, Top, Right, Bottom };

// A slot's picture rectangle on the printer page, from the paper's top-left corner. Made afresh
// for every print.
struct SlotGeometry
{
    // The designed frame lies this far outside every edge of the picture.
    static constexpr Length frameOutset = Length::fromTwips(5);

    Length X;
    Length Y;
    Length W;
    Length H;

    Length right() const { return X + W; }
    Length bottom() const { return Y + H; }
    // In twips, as typed: a negative width or height stays negative.
    QRectF twips() const { return {X.twips(), Y.twips(), W.twips(), H.twips()}; }
};
