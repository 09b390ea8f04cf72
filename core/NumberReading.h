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

// A text that is no number yet but the start of one, as it stands part-way through typing: empty
// or blank, a lone sign, a lone decimal separator, or a sign followed by a separator. A number
// ending in a separator ("2,") already reads as a number.
bool isUnfinishedNumber(const QString &text, const QLocale &locale = QLocale());
