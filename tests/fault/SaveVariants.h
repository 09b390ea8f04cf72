#pragma once
// The two complete forms of a settings file that the save fault tests switch between: another
// section before and after, and the program's section with 45 entries of different lengths.
#include <QByteArray>
#include <QString>

namespace SaveVariants {
inline QString section()
{
    return QStringLiteral("Sleevit");
}

inline QString value(int variant, int n, int key)
{
    return variant == 0
               ? QStringLiteral("v%1-%2").arg(n).arg(key)
               : QStringLiteral("longer value %1 %2").arg(n).arg(key, 3, 10, QLatin1Char('0'));
}

// The section block as the Preferences window hands it over: entries each followed by a NUL.
inline QString block(int variant)
{
    QString text;
    for (int n = 1; n <= 5; ++n) {
        for (int key = 1; key <= 9; ++key)
            text += QStringLiteral("Key%1_%2=").arg(key).arg(n) + value(variant, n, key) + QChar(0);
    }
    return text;
}

inline QByteArray file(int variant)
{
    QByteArray bytes = "; kept by hand\r\n[Before]\r\nA=1\r\n\r\n[Sleevit]\r\n";
    for (int n = 1; n <= 5; ++n) {
        for (int key = 1; key <= 9; ++key)
            bytes += QStringLiteral("Key%1_%2=").arg(key).arg(n).toUtf8() +
                     value(variant, n, key).toUtf8() + "\r\n";
    }
    return bytes + "\r\n[After]\r\nB=2\r\n";
}
} // namespace SaveVariants
