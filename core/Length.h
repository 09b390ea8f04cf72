#pragma once
// A length on paper or on screen. Lengths are typed in centimetres, printed in twips (1440 per
// inch, exactly 567 per centimetre on the page), drawn at a printer's resolution and shown on
// screen at 15 twips a pixel (Qt's high-DPI scaling takes it from there). Every unit conversion of
// the program is here.
#include <QLocale>
#include <QString>

#include <optional>

class Length
{
public:
    static constexpr double twipsPerInch = 1440;
    // Printing uses exactly this many twips per centimetre.
    static constexpr double twipsPerCentimetre = 567;
    static constexpr int twipsPerPixel = 15;

    // A length typed in centimetres; empty when the text is not a number or its length in twips
    // does not fit a double.
    static std::optional<Length> fromCentimetreText(const QString &text,
                                                    const QLocale &locale = QLocale());
    static constexpr Length fromTwips(double twips) { return Length(twips); }

    constexpr double twips() const { return m_twips; }
    // Device units of a printer (or any paint device) with this resolution.
    double deviceUnits(double dotsPerInch) const { return m_twips * dotsPerInch / twipsPerInch; }
    // Whole screen pixels, rounded to the nearest.
    int pixels() const;

private:
    constexpr explicit Length(double twips)
        : m_twips(twips)
    {}

    double m_twips;
};
