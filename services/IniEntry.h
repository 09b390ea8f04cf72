#pragma once
#include <QString>

// One "key=value" line of a settings file section, as read.
struct IniEntry
{
    QString key;
    QString value;
};
