#include "core/CoverFinishStore.h"

#include "core/SectionEntry.h"

#include <QStringList>

const QString CoverFinishStore::section = QStringLiteral("Finished cover");

namespace {
const QChar separator = QLatin1Char(',');
const QString turned = QStringLiteral("Turned ");
constexpr CoverFinish::Item items[] = {CoverFinish::Item::CropMarks, CoverFinish::Item::Bleed,
                                       CoverFinish::Item::SpineFolds, CoverFinish::Item::MiddleFold,
                                       CoverFinish::Item::HubHole};
} // namespace

CoverFinishStore::CoverFinishStore(IniProfile &ini, const SettingsPlace &place)
    : m_ini(ini)
    , m_place(place)
{}

QString CoverFinishStore::toIniValue(const CoverFinish &finish)
{
    QStringList words;
    for (CoverFinish::Item item : items) {
        if (finish.isOn(item))
            words << CoverFinish::caption(item);
    }
    if (finish.quarterTurns != 0)
        words << turned + QString::number(90 * finish.quarterTurns);
    return words.join(separator);
}

CoverFinish CoverFinishStore::fromIniValue(const QString &value)
{
    CoverFinish finish;
    for (const QString &part : value.split(separator)) {
        const QString word = part.simplified();
        if (const std::optional<CoverFinish::Item> item = CoverFinish::itemOf(word)) {
            finish.set(*item, true);
        } else if (word.startsWith(turned, Qt::CaseInsensitive)) {
            const int degrees = word.mid(turned.size()).toInt();
            if (degrees == 90 || degrees == 180 || degrees == 270)
                finish.quarterTurns = degrees / 90;
        }
    }
    return finish;
}

CoverFinish CoverFinishStore::find(CoverSlot slot) const
{
    const std::optional<QString> value = findSlotEntry(m_ini, m_place, section, slot);
    return value ? fromIniValue(*value) : CoverFinish();
}

IniWriteResult CoverFinishStore::save(CoverSlot slot, const CoverFinish &finish)
{
    return saveSlotEntry(m_ini, m_place, section, slot, toIniValue(finish));
}
