#pragma once
// Printing: a slot's texts and picture (SlotInputs) are measured into a SlotGeometry, then drawn
// on the printer service's page; PrintJob runs the whole command around the dialog.
#include "core/Length.h"

// A slot's picture rectangle on the printer page, from the paper's top-left corner. Made afresh
// for every print.
struct SlotGeometry
{
    Length X;
    Length Y;
    Length W;
    Length H;

    Length right() const { return X + W; }
    Length bottom() const { return Y + H; }
};
