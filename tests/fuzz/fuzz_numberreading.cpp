// Feeds arbitrary text to the number reading under several locales and checks its promises:
// a result is finite, and "," and "." are the same decimal separator everywhere.
#include "core/NumberReading.h"
#include "tests/fuzz/Require.h"

#include <QLocale>
#include <QString>

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    static const QLocale locales[] = {
        QLocale(QStringLiteral("sv_SE")), QLocale(QStringLiteral("en_US")),
        QLocale(QStringLiteral("de_CH")), QLocale(QStringLiteral("ar_EG")), QLocale::c()};
    const QLocale &locale = locales[data[0] % std::size(locales)];
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1),
                                           static_cast<qsizetype>(size - 1));

    const std::optional<double> value = readNumber(text, locale);
    require(value.has_value() == isNumber(text, locale));
    if (value)
        require(std::isfinite(*value));

    QString swapped = text;
    for (QChar &c : swapped) {
        if (c == QLatin1Char(','))
            c = QLatin1Char('.');
        else if (c == QLatin1Char('.'))
            c = QLatin1Char(',');
    }
    const std::optional<double> swappedValue = readNumber(swapped, locale);
    require(swappedValue.has_value() == value.has_value());
    if (value)
        require(*swappedValue == *value);
    return 0;
}
