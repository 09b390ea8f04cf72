#pragma once
#include "core/SlotGeometry.h"
#include "core/SlotInputs.h"

#include <QLocale>
#include <optional>

class PrinterService;

// The slot's width, height, X and Y, read in that order, in twips. Empty when a text is not a
// number or its length in twips does not fit a double.
std::optional<SlotGeometry> slot_measure(const SlotInputs &slot, const QLocale &locale = QLocale());

// Draws the picture as its fit says, then the frame 5 twips outside it, then the circle inscribed
// in its width, on the printer's current page. False as soon as a printer operation fails.
bool slot_draw(const SlotInputs &slot, const SlotGeometry &geometry, PrinterService &printer);
