#include "core/PictureFitStore.h"

#include "core/SectionEntry.h"

#include <algorithm>

const QString PictureFitStore::section = QStringLiteral("Picture fit");

namespace {
const QChar separator = QLatin1Char(',');

// A fraction read back, or the centre when it is not a number.
double fractionOf(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::clamp(value, 0.0, 1.0) : PictureFit::centred.x();
}
} // namespace

PictureFitStore::PictureFitStore(IniProfile &ini, const SettingsPlace &place)
    : m_ini(ini)
    , m_place(place)
{}

QString PictureFitStore::toIniValue(const PictureFit &fit)
{
    // Numbers in the C locale's form: the file is not typed by the user, and a decimal comma
    // would clash with the separator.
    return QStringList{PictureFit::caption(fit.mode), QString::number(fit.placement.x(), 'g', 10),
                       QString::number(fit.placement.y(), 'g', 10)}
        .join(separator);
}

PictureFit PictureFitStore::fromIniValue(const QString &value)
{
    const QStringList parts = value.split(separator);
    PictureFit fit;
    fit.mode = PictureFit::modeOf(parts.value(0).trimmed()).value_or(PictureFit::Mode::Stretch);
    if (parts.size() == 3)
        fit.placement = QPointF(fractionOf(parts.at(1)), fractionOf(parts.at(2)));
    return fit;
}

PictureFit PictureFitStore::find(CoverSlot slot) const
{
    const std::optional<QString> value = findSlotEntry(m_ini, m_place, section, slot);
    return value ? fromIniValue(*value) : PictureFit();
}

IniWriteResult PictureFitStore::save(CoverSlot slot, const PictureFit &fit)
{
    return saveSlotEntry(m_ini, m_place, section, slot, toIniValue(fit));
}
