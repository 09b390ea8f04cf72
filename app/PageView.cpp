#include "app/PageView.h"

#include "core/Length.h"

#include <QPainter>
#include <QPainterPath>

PageView::PageView(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void PageView::setPage(const QPageLayout &paper, const QTransform &calibration,
                       const PageRenderer &page)
{
    m_paper = paper;
    m_calibration = calibration;
    m_page = page;
    resize(sizeHint());
    update();
}

void PageView::setZoom(double pixelsPerTwip)
{
    m_pixelsPerTwip = pixelsPerTwip;
    resize(sizeHint());
    update();
}

QSizeF PageView::paperTwips() const
{
    return ::paperTwips(m_paper);
}

QSize PageView::sizeHint() const
{
    return (paperTwips() * m_pixelsPerTwip).toSize() + QSize(2 * border, 2 * border);
}

void PageView::paintPage(QPainter *painter, double pixelsPerTwip) const
{
    const QSizeF paper = paperTwips();
    const QRectF sheet(QPointF(0, 0), paper * pixelsPerTwip);
    painter->save();
    painter->fillRect(sheet, Qt::white);

    // The printer draws the page through its calibration, then misplaces it by just that much: on
    // paper it lands where it was meant, and that is what is shown.
    const QTransform landing = m_calibration.inverted();
    const QTransform twipsToView = QTransform::fromScale(pixelsPerTwip, pixelsPerTwip);
    m_page.paint(painter, paper, m_calibration * landing * twipsToView);

    // What the printer cannot reach, shaded over whatever runs into it: its unprintable margins,
    // moved on the paper as the printer misplaces them.
    const QRectF paperRect(QPointF(0, 0), paper);
    const QRectF reachable = paperRect.marginsRemoved(unprintableMarginsTwips(m_paper));
    QPainterPath reached;
    reached.addPolygon(landing.map(QPolygonF(reachable)));
    QPainterPath unprintable;
    unprintable.addRect(paperRect);
    unprintable = unprintable.subtracted(reached);
    painter->fillPath(twipsToView.map(unprintable), QBrush(QColor(0, 0, 0, 40), Qt::BDiagPattern));

    painter->setPen(QPen(Qt::black, 0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(sheet);
    painter->restore();
}

void PageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().dark());
    painter.translate(border, border);
    paintPage(&painter, m_pixelsPerTwip);
}
