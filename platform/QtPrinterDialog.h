#pragma once
#include "services/PrinterDialog.h"

class QPrinter;
class QWidget;

// Qt's print dialog on the one QPrinter of the run, which the printer service prints on: the
// printer, paper and file the user confirmed are the ones used, and are offered again next time.
class QtPrinterDialog final : public PrinterDialog
{
public:
    explicit QtPrinterDialog(QPrinter &printer);

    void setTitle(const QString &title) override { m_title = title; }
    void setCancelError(bool on) override { m_cancelError = on; }
    bool showPrinter() override;
    QStringList installedPrinters() const override;
    void selectPrinter(const QString &name) override;

private:
    QPrinter &m_printer;
    QString m_title;
    bool m_cancelError = false;
};
