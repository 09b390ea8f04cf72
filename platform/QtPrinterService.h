#pragma once
#include "core/PageRecorder.h"
#include "services/PrinterService.h"

class CalibrationStore;
class QPrinter;

// Prints on the QPrinter that the printer dialog set up. The drawings of a page are collected and
// handed to PageRenderer in one go at endDocument(), full page at the printer's own resolution, so
// a failed command leaves nothing on the printer. A page to a printer with a calibration in the
// store is drawn through it, so it lands where it was meant on that printer's paper.
class QtPrinterService final : public PrinterService
{
public:
    // Without a store no page is calibrated.
    explicit QtPrinterService(QPrinter &printer, const CalibrationStore *calibrations = nullptr);

    bool setDrawingSetting(int value) override;
    bool drawPicture(const QImage &picture, float x, float y, double width, double height) override;
    bool drawBox(float x1, float y1, float x2, float y2, int colour) override;
    bool drawCircle(float centreX, float centreY, float radius) override;
    bool drawTestSheet() override;
    bool endDocument() override;
    void abortDocument() override;
    QString errorString() const override;
    QString printerName() const override;
    QPageLayout pageLayout() const override;
    QTransform calibration() const override;

private:
    bool fail(const QString &reason);
    QString unavailableReason() const;
    QString cannotStartReason() const;
    void keepPrintedSize();

    QPrinter &m_printer;
    const CalibrationStore *m_calibrations;
    PageRecorder m_page;
    QString m_error;
};
