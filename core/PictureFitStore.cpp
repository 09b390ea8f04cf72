#include "core/PictureFitStore.h"

#include "core/SectionEntry.h"

#include <QDir>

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

QString PictureFitStore::toIniValue(const PictureFit &fit, const QString &pictureFile)
{
    // Numbers in the C locale's form: the file is not typed by the user, and a decimal comma
    // would clash with the separator. The picture file goes last, as it may hold the separator.
    QStringList parts{PictureFit::caption(fit.mode), QString::number(fit.placement.x(), 'g', 10),
                      QString::number(fit.placement.y(), 'g', 10)};
    if (!pictureFile.isEmpty())
        parts << pictureFile;
    return parts.join(separator);
}

PictureFit PictureFitStore::fromIniValue(const QString &value)
{
    const QStringList parts =
        (pictureFileOf(value).isEmpty() ? value : value.section(separator, 0, 2)).split(separator);
    PictureFit fit;
    fit.mode = PictureFit::modeOf(parts.value(0).trimmed()).value_or(PictureFit::Mode::Stretch);
    if (parts.size() == 3)
        fit.placement = QPointF(fractionOf(parts.at(1)), fractionOf(parts.at(2)));
    return fit;
}

QString PictureFitStore::pictureFileOf(const QString &value)
{
    // Only a full path: a placement typed with decimal commas has more parts, none of them one.
    const QString file = value.section(separator, 3);
    return QDir::isAbsolutePath(file) ? file : QString();
}

QString PictureFitStore::storedValue(CoverSlot slot) const
{
    return findSlotEntry(m_ini, m_place, section, slot).value_or(QString());
}

PictureFit PictureFitStore::find(CoverSlot slot) const
{
    return fromIniValue(storedValue(slot));
}

QString PictureFitStore::pictureFile(CoverSlot slot) const
{
    return pictureFileOf(storedValue(slot));
}

IniWriteResult PictureFitStore::save(CoverSlot slot, const PictureFit &fit,
                                     const QString &pictureFile)
{
    return saveSlotEntry(m_ini, m_place, section, slot, toIniValue(fit, pictureFile));
}
