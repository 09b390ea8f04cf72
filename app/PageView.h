#pragma once
#include "core/PageDrawing.h"

#include <QPageLayout>
#include <QTransform>
#include <QWidget>

// The page as the printer will print it, drawn at a zoom: the paper, its unprintable margins
// shaded, and the slots drawn by the page renderer through the printer's calibration, so a cover
// that runs into the margins or is moved by the calibration is seen before it is printed.
class PageView : public QWidget
{
    Q_OBJECT
public:
    explicit PageView(QWidget *parent = nullptr);

    // calibration maps the page's twips to the twips drawn, as for the printer.
    void setPage(const QPageLayout &paper, const QTransform &calibration,
                 const QList<PageDrawing> &page);
    void setZoom(double pixelsPerTwip);
    double zoom() const { return m_pixelsPerTwip; }
    QSizeF paperTwips() const;

    // Paints the page on any painter at the zoom given, the paper's corner at the origin.
    void paintPage(QPainter *painter, double pixelsPerTwip) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int border = 12; // pixels of desk around the paper

    QPageLayout m_paper;
    QTransform m_calibration;
    QList<PageDrawing> m_page;
    double m_pixelsPerTwip = 0.05;
};
