#include "core/PrinterChoiceStore.h"

#include "core/SectionEntry.h"
#include "core/UserTypesFile.h"
#include "services/SettingsPlace.h"

#include <QRegularExpression>
#include <QSizeF>

const QString PrinterChoiceStore::section = QStringLiteral("Printer choice");

namespace {
const QString printerKey = QStringLiteral("Printer");
const QString paperKey = QStringLiteral("Paper");
} // namespace

PrinterChoiceStore::PrinterChoiceStore(IniProfile &ini, const SettingsPlace &place)
    : m_ini(ini)
    , m_place(place)
{}

QString PrinterChoiceStore::paperText(const QPageSize &paper)
{
    if (paper.id() != QPageSize::Custom)
        return paper.key();
    const QSizeF size = paper.size(QPageSize::Millimeter);
    return QStringLiteral("%1x%2mm").arg(QString::number(size.width(), 'g', 10),
                                         QString::number(size.height(), 'g', 10));
}

std::optional<QPageSize> PrinterChoiceStore::paperOf(const QString &text)
{
    static const QRegularExpression custom(
        QStringLiteral("^(\\d+(?:\\.\\d+)?)x(\\d+(?:\\.\\d+)?)mm$"));
    const QString trimmed = text.trimmed();
    if (const QRegularExpressionMatch size = custom.match(trimmed); size.hasMatch()) {
        const QSizeF millimetres(size.captured(1).toDouble(), size.captured(2).toDouble());
        if (millimetres.isEmpty())
            return std::nullopt;
        return QPageSize(millimetres, QPageSize::Millimeter);
    }
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const auto standard = QPageSize::PageSizeId(id);
        if (id != QPageSize::Custom &&
            QPageSize::key(standard).compare(trimmed, Qt::CaseInsensitive) == 0)
            return QPageSize(standard);
    }
    return std::nullopt;
}

PrinterChoice PrinterChoiceStore::find() const
{
    PrinterChoice choice;
    for (const IniEntry &entry :
         m_ini.readSection(m_place.readPath(UserTypesFile::fileName), section)) {
        if (sameIniKey(entry.key, printerKey))
            choice.printer = entry.value;
        else if (sameIniKey(entry.key, paperKey))
            choice.paper = paperOf(entry.value);
    }
    return choice;
}

IniWriteResult PrinterChoiceStore::save(const PrinterChoice &choice)
{
    const QString block = printerKey + QLatin1Char('=') + choice.printer + QChar(0) + paperKey +
                          QLatin1Char('=') + (choice.paper ? paperText(*choice.paper) : QString()) +
                          QChar(0);
    return m_place.save(UserTypesFile::fileName, [&](const QString &path) {
        return m_ini.replaceSection(path, section, block);
    });
}
