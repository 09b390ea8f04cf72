#pragma once
// Picking a name in a slot's cover type list. Every catalogue entry of the slot whose name is
// exactly the picked text is applied, one after another in catalogue order, so the last equal
// entry decides. Built-in entries bring their constants; a user cover type's values are read from
// the store at the moment they are applied, saved or not.
#include "core/CoverCatalogue.h"

#include <functional>

class QCheckBox;
class QLineEdit;

// One slot's value controls, set in this order: width, height, X, Y, frame, circle.
struct SlotFields
{
    QLineEdit *width;
    QLineEdit *height;
    QLineEdit *x;
    QLineEdit *y;
    QCheckBox *ram;
    QCheckBox *cirkel;
};

class CoverSelection
{
public:
    // User cover type n (1 to 5) as the store holds it now.
    using UserTypeReader = std::function<CoverType(int n)>;

    CoverSelection(const CoverCatalogue &catalogue, UserTypeReader userType);

    // The slot's entries named exactly text, in catalogue order.
    QList<int> matches(CoverSlot slot, const QString &text) const;
    // Applies every match; a text that matches nothing changes nothing.
    void pick(CoverSlot slot, const QString &text, const SlotFields &fields) const;
    // A pick of this text in slot A takes slot B out of use.
    bool takesSlotBOutOfUse(const QString &text) const;

private:
    CoverType coverType(int entry) const;

    const CoverCatalogue &m_catalogue;
    UserTypeReader m_userType;
};
