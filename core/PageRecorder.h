#pragma once
#include "core/PageRenderer.h"
#include "services/PrinterService.h"

// The printer service's drawing operations, kept as a page for the page renderer instead of
// printed: the printer service collects its page with one, and the print preview draws the slots
// through one, so both have exactly what the print command draws.
class PageRecorder final : public PrinterService
{
public:
    bool setDrawingSetting(int value) override;
    bool drawPicture(const QImage &picture, float x, float y, double width, double height) override;
    bool drawPicturePart(const QImage &picture, float x, float y, double width, double height,
                         const QRectF &source) override;
    bool drawBox(float x1, float y1, float x2, float y2, int colour) override;
    bool drawCircle(float centreX, float centreY, float radius) override;
    bool drawTestSheet() override;
    // The page is complete; it stays in page() until taken.
    bool endDocument() override { return true; }
    void abortDocument() override;
    QString errorString() const override { return m_error; }
    // A recorded page goes to no printer and has no paper of its own.
    QString printerName() const override { return {}; }
    QPageLayout pageLayout() const override { return {}; }
    QTransform calibration() const override { return {}; }

    const PageRenderer &page() const { return m_page; }
    PageRenderer takePage() { return std::exchange(m_page, {}); }

private:
    bool fail(const QString &reason);
    bool noPicture();

    PageRenderer m_page;
    QString m_error;
};
