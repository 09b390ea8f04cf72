#pragma once
#include "core/PageRenderer.h"

#include <QPageLayout>
#include <QTransform>
#include <QWidget>

// The page as it will come out of the printer, drawn at a zoom by the page renderer: the paper,
// the slots, and shaded over them what the printer cannot reach, so a cover that runs into the
// unprintable margins is seen before it is printed. A calibrated printer is corrected to put the
// slots where they were meant, but the part of the paper it reaches moves with its misplacement.
// On screen, the parts of slots that will be cut off, on the paper or beside it, are outlined in a
// warning colour; the view grows to show those beside the paper too.
class PageView : public QWidget
{
    Q_OBJECT
public:
    explicit PageView(QWidget *parent = nullptr);

    // calibration maps the page's twips to the twips drawn for the printer; its inverse is how the
    // printer misplaces what it is sent.
    void setPage(const QPageLayout &paper, const QTransform &calibration, const PageRenderer &page);
    // The rectangles (twips on the paper) that slots whose drawings will be cut off cover.
    void setCutOffSlots(const QList<QRectF> &extents);
    void setZoom(double pixelsPerTwip);
    double zoom() const { return m_pixelsPerTwip; }
    QSizeF paperTwips() const;
    // Where a rectangle of the page (twips) lands in the view.
    QRect viewRect(const QRectF &twips) const;
    // The part of the paper the printer prints on, where it lands on the paper.
    QRectF printableTwips() const;
    // The paper and whatever of the slots lies beside it.
    QRectF shownTwips() const;

    // Paints the page on any painter at the zoom given, the paper's corner at the origin: the page
    // alone, as it comes out of the printer.
    void paintPage(QPainter *painter, double pixelsPerTwip) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int border = 12; // pixels of desk around the paper
    static const QColor warningColour;

    // Where the paper's top-left corner lies in the view.
    QPointF paperCorner() const;

    QPageLayout m_paper;
    QTransform m_calibration;
    PageRenderer m_page;
    QList<QRectF> m_cutOffSlots;
    double m_pixelsPerTwip = 0.05;
};
