#include "core/NumberReading.h"

#include <cmath>
#include <initializer_list>

std::optional<double> readNumber(const QString &text, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    const QString localeSeparator = locale.decimalPoint();
    const QString localeMinus = locale.negativeSign();
    const QString localePlus = locale.positiveSign();

    QString plain; // the number rewritten for the C locale
    qsizetype at = 0;
    if (trimmed.startsWith(QLatin1Char('-')) ||
        (!localeMinus.isEmpty() && trimmed.startsWith(localeMinus))) {
        plain += QLatin1Char('-');
        at = trimmed.startsWith(QLatin1Char('-')) ? 1 : localeMinus.size();
    } else if (trimmed.startsWith(QLatin1Char('+')) ||
               (!localePlus.isEmpty() && trimmed.startsWith(localePlus))) {
        at = trimmed.startsWith(QLatin1Char('+')) ? 1 : localePlus.size();
    }

    bool seenSeparator = false;
    bool seenDigit = false;
    while (at < trimmed.size()) {
        const QChar c = trimmed.at(at);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            plain += c;
            seenDigit = true;
            ++at;
        } else if (!seenSeparator && (c == QLatin1Char(',') || c == QLatin1Char('.'))) {
            plain += QLatin1Char('.');
            seenSeparator = true;
            ++at;
        } else if (!seenSeparator && !localeSeparator.isEmpty() &&
                   QStringView(trimmed).mid(at).startsWith(localeSeparator)) {
            plain += QLatin1Char('.');
            seenSeparator = true;
            at += localeSeparator.size();
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit)
        return std::nullopt;

    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool isUnfinishedNumber(const QString &text, const QLocale &locale)
{
    QStringView rest = QStringView(text).trimmed();
    // Takes the first of marks that starts the rest off its front.
    auto takeOne = [&rest](std::initializer_list<QString> marks) {
        for (const QString &mark : marks) {
            if (!mark.isEmpty() && rest.startsWith(mark)) {
                rest = rest.mid(mark.size());
                return;
            }
        }
    };
    takeOne(
        {QStringLiteral("-"), QStringLiteral("+"), locale.negativeSign(), locale.positiveSign()});
    takeOne({QStringLiteral(","), QStringLiteral("."), locale.decimalPoint()});
    return rest.isEmpty();
}
