// Feeds arbitrary text to the number reading under several locales and checks its promises: a
// result is finite and reads back from Qt's own writing of it, "," and "." are the same decimal
// separator everywhere, and a double written without an exponent reads as exactly that double.
#include "core/NumberReading.h"
#include "tests/fuzz/Require.h"

#include <QLocale>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstring>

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
    if (value) {
        require(std::isfinite(*value));
        const QString written = QString::number(*value, 'f', QLocale::FloatingPointShortest);
        require(readNumber(written, locale) == value);
    }

    // The same bytes as a double: 17 significant digits name it exactly, and an exponent is not
    // part of a number typed in a length field.
    if (size > sizeof(double)) {
        double exact = 0;
        std::memcpy(&exact, data + 1, sizeof exact);
        if (std::isfinite(exact)) {
            const QString written = QString::number(exact, 'g', 17);
            const std::optional<double> read = readNumber(written, locale);
            if (written.contains(QLatin1Char('e')))
                require(!read.has_value());
            else
                require(read == exact);
        }
    }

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
