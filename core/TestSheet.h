#pragma once
// The calibration test sheet: two long thin lines at known distances from the paper's left and top
// edges and a 100 mm square with millimetre ticks, each labelled with what to measure. Printed
// uncorrected, what a ruler finds on it tells how the printer misplaces a page.
#include <QSizeF>

class QPainter;

namespace TestSheet {
// Where the marks are meant to be, in millimetres from the paper's left and top edges; the
// square's sides are lines centred on these edges. All fit inside A4 and Letter and clear of any
// printer's unprintable margins.
constexpr double lineA = 20;
constexpr double lineB = 20;
constexpr double squareLeft = 60;
constexpr double squareTop = 60;
constexpr double squareSide = 100;

// Paints the sheet on the paper of paperTwips, in twips: the painter's transform takes them to its
// device. The page renderer hosts it, like any other drawing of a page.
void paint(QPainter *painter, const QSizeF &paperTwips);
} // namespace TestSheet
