#pragma once
#include "services/PrinterDialog.h"

// A printer dialog that the user confirms or cancels as the test says.
class ScriptedPrinterDialog final : public PrinterDialog
{
public:
    void setTitle(const QString &value) override { title = value; }
    void setCancelError(bool on) override { cancelError = on; }
    bool showPrinter() override
    {
        ++shown;
        return confirm || !cancelError;
    }

    bool confirm = true;
    QString title;
    bool cancelError = false;
    int shown = 0;
};
