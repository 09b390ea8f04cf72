#pragma once
#include "core/CoverType.h"

#include <QList>
#include <QStringList>

// The nine cover types in their fixed order: four built-in ones, then user cover types 1 to 5.
// Entries are numbered from 1. The user types' names are taken once, at start-up; their other
// values live in the Preferences window and are read there when picked.
class CoverCatalogue
{
public:
    static constexpr int entryCount = 9;
    static constexpr int userTypeCount = 5;
    static constexpr int firstUserEntry = 5;
    static constexpr int doubleFrontEntry = 2;

    explicit CoverCatalogue(const QStringList &userNames);

    QString name(int entry) const;
    // The entries a slot's list offers, in list order: all nine for slot A, all but the double
    // front for slot B.
    static QList<int> entries(CoverSlot slot);
    QStringList names(CoverSlot slot) const;

    static bool isUserEntry(int entry) { return entry >= firstUserEntry; }
    static int userTypeNumber(int entry) { return entry - firstUserEntry + 1; }
    // The constants of built-in entries 1 to 4.
    static const CoverType &builtIn(int entry);

private:
    QStringList m_names;
};
