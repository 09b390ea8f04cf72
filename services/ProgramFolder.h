#pragma once
#include <QString>

// The folder that holds the program file; Sleevit.ini and help-en.htm live there.
class ProgramFolder
{
public:
    virtual ~ProgramFolder() = default;
    virtual QString path() const = 0;
};
