#pragma once
// Cover types: named presets for one print slot. Lengths stay the text the user sees, in
// centimetres, and become numbers only where they are used.
#include <QString>

enum class CoverSlot { A, B };

struct CoverType
{
    QString CoverTyp;
    QString CoverHeight;
    QString CoverWidth;
    QString CoverXA;
    QString CoverYA;
    QString CoverXB;
    QString CoverYB;
    int CoverRam = 0;    // check state, 1 = on
    int CoverCirkel = 0; // check state, 1 = on
};

// What a cover type puts into one slot's fields: the position is the one for that slot.
struct SlotValues
{
    QString width;
    QString height;
    QString x;
    QString y;
    int ram = 0;
    int cirkel = 0;
};

SlotValues slotValues(const CoverType &type, CoverSlot slot);
