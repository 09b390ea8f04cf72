#pragma once
// The one reading of a number typed in a length field, used both to test whether a text is a number
// and to convert it, so the two never disagree. Accepts an optional sign, digits and one decimal
// separator: the locale's, or "," or "." in any locale, so "11,8" and "11.8" both read 11.8.
// No digit grouping, no exponent; blanks around the number are allowed; the empty text is not a
// number, and neither is one too large for a double.
#include <QLocale>
#include <QString>
#include <optional>

std::optional<double> readNumber(const QString &text, const QLocale &locale = QLocale());

inline bool isNumber(const QString &text, const QLocale &locale = QLocale())
{
    return readNumber(text, locale).has_value();
}
