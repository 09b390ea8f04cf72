#pragma once
// Where the main window's controls sit, in twips from the client area's top-left corner, as the
// window was designed; Form1 builds its controls from these tables.
#include "core/CoverType.h"

#include <QRect>

namespace Form1Layout {
// Client area of the main window, without its menu bar.
constexpr int clientWidth = 6840;
constexpr int clientHeight = 7785;

// The designed names of one slot's controls.
struct SlotNames
{
    const char *image, *combo, *height, *width, *x, *y, *ram, *cirkel, *print;
};

// One slot's controls: their names and positions, in twips (left, top, width, height).
struct SlotLayout
{
    CoverSlot slot;
    SlotNames names;
    const char *slotName;
    QRect image, combo, sizeLabel, positionLabel, heightLabel, height, widthLabel, width, xLabel, x,
        yLabel, y, ramBox, ramLabel, cirkelBox, cirkelLabel, print;
    const char *labelNames[8]; // size, position, height, width, x, y, frame, circle
    int tab[8];                // combo, height, width, x, y, print, frame box, circle box
    const char *yText;
    const char *printCaption;
    const char *openTitle; // of the picture dialog
};

inline const SlotLayout slotA{
    CoverSlot::A,
    {"Image1", "cboLeft", "txtLeftHeight", "txtLeftWidth", "txtLeftX", "txtLeftY", "chkRamLeft",
     "chkCirkelLeft", "cmdLeftPrint"},
    "slot A",
    {240, 240, 2715, 2715},
    {4080, 240, 2655, 315},
    {3960, 600, 1095, 255},
    {5400, 600, 1335, 255},
    {4080, 840, 495, 255},
    {4680, 840, 615, 285},
    {4080, 1200, 495, 255},
    {4680, 1200, 615, 285},
    {5400, 840, 495, 255},
    {6000, 840, 615, 285},
    {5400, 1200, 495, 255},
    {6000, 1200, 615, 285},
    {4320, 1680, 200, 200},
    {4680, 1680, 495, 255},
    {4320, 2040, 200, 200},
    {4680, 2040, 495, 255},
    {5640, 1680, 975, 375},
    {"Label11", "Label9", "Label2", "Label1", "Label7", "Label8", "Label13", "Label14"},
    {0, 2, 1, 15, 16, 5, 26, 27},
    "1",
    "Print (A)",
    "Open",
};

inline const SlotLayout slotB{
    CoverSlot::B,
    {"Image2", "cboRight", "txtRightHeight", "txtRightWidth", "txtRightX", "txtRightY",
     "chkRamRight", "chkCirkelRight", "cmdRightPrint"},
    "slot B",
    {240, 3600, 2715, 2715},
    {3960, 3720, 2655, 315},
    {3960, 4080, 975, 255},
    {5400, 4080, 1335, 255},
    {3960, 4320, 495, 255},
    {4560, 4320, 615, 285},
    {3960, 4680, 495, 255},
    {4560, 4680, 615, 285},
    {5400, 4320, 495, 255},
    {6000, 4320, 615, 285},
    {5400, 4680, 495, 255},
    {6000, 4680, 615, 285},
    {4320, 5160, 200, 200},
    {4680, 5160, 495, 255},
    {4320, 5520, 200, 200},
    {4680, 5520, 495, 255},
    {5640, 5160, 975, 375},
    {"Label12", "Label10", "Label3", "Label4", "Label6", "Label5", "Label15", "Label16"},
    {6, 8, 9, 14, 13, 7, 28, 29},
    "15",
    "Print (B)",
    // Slot B's picture dialog is titled in Swedish, as the window was designed; not a slip.
    "\u00d6ppna",
};
} // namespace Form1Layout
