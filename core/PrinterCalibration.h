#pragma once
#include <QString>
#include <QTransform>

#include <optional>

// What the test sheet's marks measured on paper from one printer, in millimetres.
struct TestSheetMeasurements
{
    double lineA = 0;        // left paper edge to line A
    double lineB = 0;        // top paper edge to line B
    double squareWidth = 0;  // centre of the square's left side to the centre of its right side
    double squareHeight = 0; // centre of its top side to the centre of its bottom side
};

// How one printer misplaces the page: a point meant to land x millimetres from the paper's left
// edge lands at x * scaleX / 100 + offsetX, and likewise down the page. Printing to that printer
// applies the inverse, so the page lands where it was meant to.
struct PrinterCalibration
{
    double offsetX = 0;  // mm, positive to the right
    double offsetY = 0;  // mm, positive downwards
    double scaleX = 100; // %
    double scaleY = 100; // %

    // Sane bounds: a printer further off than this is broken, or a measurement was mistyped.
    static constexpr double maxOffset = 20;
    static constexpr double minScale = 90;
    static constexpr double maxScale = 110;

    static PrinterCalibration fromTestSheet(const TestSheetMeasurements &measured);

    // What is wrong with the values for the user to read, or the empty text when they are sane.
    QString outOfRange() const;

    // Maps twips as the page means them to the twips to draw at, so that this printer puts them
    // where they were meant.
    QTransform correction() const;

    // The value of the printer's key in the settings file: "offset X, offset Y, scale X, scale Y"
    // in millimetres and per cent, with a decimal point whatever the locale.
    QString toIniValue() const;
    static std::optional<PrinterCalibration> fromIniValue(const QString &value);

    friend bool operator==(const PrinterCalibration &a, const PrinterCalibration &b)
    {
        return a.offsetX == b.offsetX && a.offsetY == b.offsetY && a.scaleX == b.scaleX &&
               a.scaleY == b.scaleY;
    }
};
