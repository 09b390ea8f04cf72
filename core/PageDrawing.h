#pragma once
#include <QColor>
#include <QImage>
#include <QRectF>

// One thing drawn on a page, in twips from the paper's top-left corner.
struct PageDrawing
{
    enum class Kind { Picture, Box, Circle, TestSheet };
    Kind kind;
    QRectF rect; // a picture's rectangle, a box, a circle's bounding square; none for the sheet
    QImage picture;
    QColor colour;
};
