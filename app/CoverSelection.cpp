#include "app/CoverSelection.h"

#include <QCheckBox>
#include <QLineEdit>

CoverSelection::CoverSelection(const CoverCatalogue &catalogue, UserTypeReader userType)
    : m_catalogue(catalogue)
    , m_userType(std::move(userType))
{}

QList<int> CoverSelection::matches(CoverSlot slot, const QString &text) const
{
    QList<int> result;
    for (int entry : CoverCatalogue::entries(slot)) {
        if (m_catalogue.name(entry) == text)
            result << entry;
    }
    return result;
}

void CoverSelection::pick(CoverSlot slot, const QString &text, const SlotFields &fields) const
{
    for (int entry : matches(slot, text)) {
        const SlotValues values = slotValues(coverType(entry), slot);
        // Each text runs the field's change rules at once, before the next one is set.
        fields.width->setText(values.width);
        fields.height->setText(values.height);
        fields.x->setText(values.x);
        fields.y->setText(values.y);
        fields.ram->setChecked(values.ram == 1);
        fields.cirkel->setChecked(values.cirkel == 1);
    }
}

bool CoverSelection::takesSlotBOutOfUse(const QString &text) const
{
    return text == m_catalogue.name(CoverCatalogue::doubleFrontEntry);
}

CoverType CoverSelection::coverType(int entry) const
{
    if (CoverCatalogue::isUserEntry(entry))
        return m_userType(CoverCatalogue::userTypeNumber(entry));
    return CoverCatalogue::builtIn(entry);
}
