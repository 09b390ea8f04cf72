#pragma once
#include <QString>

// The print commands' printer dialog (dlgPrinter). The printer the user confirms in it is the one
// the printer service then prints on.
class PrinterDialog
{
public:
    virtual ~PrinterDialog() = default;
    virtual void setTitle(const QString &title) = 0;
    // With cancel reporting on, Cancel makes showPrinter() return false.
    virtual void setCancelError(bool on) = 0;
    virtual bool showPrinter() = 0;
};
