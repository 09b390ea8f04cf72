#pragma once
#include <QtGlobal>

// The wait cursor over every window of the program for as long as this object lives, so that a
// long load or print does not look like a hang. Restored on every way out, errors included.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    Q_DISABLE_COPY_MOVE(BusyCursor)
};
