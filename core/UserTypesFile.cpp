#include "core/UserTypesFile.h"

#include "services/IniProfile.h"

namespace UserTypesFile {
namespace {
constexpr int textBufferSize = textMaxLength + 1;
constexpr int flagBufferSize = 10;
} // namespace

QString key(int column, int n)
{
    return QString::fromUtf8(keyStems[static_cast<std::size_t>(column)]) + QString::number(n);
}

QString read(const IniProfile &ini, const QString &filePath, int column, int n)
{
    const int bufferSize = column < textKeyCount ? textBufferSize : flagBufferSize;
    QString stored = ini.readString(filePath, section, key(column, n), QString(), bufferSize);
    const qsizetype nul = stored.indexOf(QChar(0));
    if (nul >= 0)
        stored.truncate(nul);
    return stored;
}

std::optional<bool> flag(const QString &stored)
{
    if (stored == QLatin1String("0"))
        return false;
    if (stored == QLatin1String("1"))
        return true;
    return std::nullopt;
}

QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QString sectionBlock(const std::function<QString(int column, int n)> &value)
{
    QString block;
    for (int n = 1; n <= typeCount; ++n)
        for (int column = 0; column < int(keyStems.size()); ++column)
            block += key(column, n) + QLatin1Char('=') + value(column, n) + QChar(0);
    return block;
}
} // namespace UserTypesFile
