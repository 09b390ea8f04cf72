#pragma once
#include "services/ProgramFolder.h"

// The folder of the running executable, found from its own path, so that a copied program
// folder works wherever it is put.
class ExecutableFolder final : public ProgramFolder
{
public:
    QString path() const override;
};
