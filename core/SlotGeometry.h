#pragma once
// Printing: a slot's texts and picture (SlotInputs) are measured into a SlotGeometry in twips,
// then drawn on the printer service's page; PrintJob runs the whole command around the dialog.

// A slot's picture rectangle on the printer page, in twips from the paper's top-left corner.
// Made afresh for every print.
struct SlotGeometry
{
    double X = 0;
    double Y = 0;
    double W = 0;
    double H = 0;

    double right() const { return X + W; }
    double bottom() const { return Y + H; }
};
