#include "core/CalibrationStore.h"

#include "core/SectionEntry.h"
#include "core/UserTypesFile.h"

#include <QUrl>

const QString CalibrationStore::section = QStringLiteral("Printers");

namespace {
bool sameName(const QString &a, const QString &b)
{
    // Print systems tell printers apart regardless of case.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

CalibrationStore::CalibrationStore(IniProfile &ini, const SettingsPlace &place)
    : m_ini(ini)
    , m_place(place)
{}

QString CalibrationStore::keyFor(const QString &printerName)
{
    const QByteArray utf8 = printerName.toUtf8();
    QString key;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8.at(i));
        // Blanks at the ends would be trimmed away by a reader; the rest below is INI syntax.
        const bool endBlank = byte == ' ' && (i == 0 || i == utf8.size() - 1);
        const bool special = QByteArrayView("%=;[]\"'").contains(char(byte));
        if (byte < 0x20 || byte >= 0x7f || endBlank || special)
            key += QStringLiteral("%%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
        else
            key += QLatin1Char(char(byte));
    }
    return key;
}

QString CalibrationStore::printerNameOf(const QString &key)
{
    return QUrl::fromPercentEncoding(key.toUtf8());
}

std::optional<PrinterCalibration> CalibrationStore::find(const QString &printerName) const
{
    for (const IniEntry &entry :
         m_ini.readSection(m_place.readPath(UserTypesFile::fileName), section)) {
        if (sameName(printerNameOf(entry.key), printerName))
            return PrinterCalibration::fromIniValue(entry.value);
    }
    return std::nullopt;
}

IniWriteResult CalibrationStore::save(const QString &printerName,
                                      const PrinterCalibration &calibration)
{
    return saveSectionEntry(
        m_ini, m_place, section, keyFor(printerName), calibration.toIniValue(),
        [&](const QString &storedKey) { return sameName(printerNameOf(storedKey), printerName); });
}

IniWriteResult CalibrationStore::remove(const QString &printerName)
{
    QStringList keys;
    for (const IniEntry &entry :
         m_ini.readSection(m_place.readPath(UserTypesFile::fileName), section)) {
        if (sameName(printerNameOf(entry.key), printerName))
            keys << entry.key;
    }
    if (keys.isEmpty())
        return {};
    return m_place.save(UserTypesFile::fileName,
                        [&](const QString &path) { return m_ini.removeKeys(path, section, keys); });
}
