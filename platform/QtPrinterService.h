#pragma once
#include "core/PageRenderer.h"
#include "services/PrinterService.h"

class QPrinter;

// Prints on the QPrinter that the printer dialog set up. The drawings of a page are collected and
// handed to PageRenderer in one go at endDocument(), full page at the printer's own resolution, so
// a failed command leaves nothing on the printer.
class QtPrinterService final : public PrinterService
{
public:
    explicit QtPrinterService(QPrinter &printer);

    bool setDrawingSetting(int value) override;
    bool drawPicture(const QImage &picture, float x, float y, double width, double height) override;
    bool drawBox(float x1, float y1, float x2, float y2, int colour) override;
    bool drawCircle(float centreX, float centreY, float radius) override;
    bool endDocument() override;
    void abortDocument() override;
    QString errorString() const override { return m_error; }

private:
    bool fail(const QString &reason);
    QString unavailableReason() const;
    QString cannotStartReason() const;
    void keepPrintedSize();

    QPrinter &m_printer;
    PageRenderer m_page;
    QString m_error;
};
