#pragma once
#include "core/PageRenderer.h"

#include <QPageLayout>
#include <QTransform>
#include <QWidget>

// The page as it will come out of the printer, drawn at a zoom by the page renderer: the paper,
// the slots, and shaded over them what the printer cannot reach, so a cover that runs into the
// unprintable margins is seen before it is printed. A calibrated printer is corrected to put the
// slots where they were meant, but the part of the paper it reaches moves with its misplacement.
class PageView : public QWidget
{
    Q_OBJECT
public:
    explicit PageView(QWidget *parent = nullptr);

    // calibration maps the page's twips to the twips drawn for the printer; its inverse is how the
    // printer misplaces what it is sent.
    void setPage(const QPageLayout &paper, const QTransform &calibration, const PageRenderer &page);
    void setZoom(double pixelsPerTwip);
    double zoom() const { return m_pixelsPerTwip; }
    QSizeF paperTwips() const;
    // Where a rectangle of the page (twips) lands in the view.
    QRect viewRect(const QRectF &twips) const;

    // Paints the page on any painter at the zoom given, the paper's corner at the origin.
    void paintPage(QPainter *painter, double pixelsPerTwip) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int border = 12; // pixels of desk around the paper

    QPageLayout m_paper;
    QTransform m_calibration;
    PageRenderer m_page;
    double m_pixelsPerTwip = 0.05;
};
