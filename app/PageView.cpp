#include "app/PageView.h"

#include "core/Length.h"

#include <QPainter>
#include <QPainterPath>

const QColor PageView::warningColour(255, 120, 0);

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

void PageView::setCutOffSlots(const QList<QRectF> &extents)
{
    m_cutOffSlots = extents;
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

QRect PageView::viewRect(const QRectF &twips) const
{
    const QTransform twipsToView = QTransform::fromScale(m_pixelsPerTwip, m_pixelsPerTwip) *
                                   QTransform::fromTranslate(paperCorner().x(), paperCorner().y());
    return twipsToView.mapRect(twips).toAlignedRect();
}

QPointF PageView::paperCorner() const
{
    // Moved right and down by whatever of the slots lies left of or above the paper.
    return QPointF(border, border) - shownTwips().topLeft() * m_pixelsPerTwip;
}

QRectF PageView::printableTwips() const
{
    const QRectF paperRect(QPointF(0, 0), paperTwips());
    return m_calibration.inverted().mapRect(
        paperRect.marginsRemoved(unprintableMarginsTwips(m_paper)));
}

QRectF PageView::shownTwips() const
{
    QRectF shown(QPointF(0, 0), paperTwips());
    for (const QRectF &extent : m_cutOffSlots)
        shown |= extent;
    return shown;
}

QSize PageView::sizeHint() const
{
    return (shownTwips().size() * m_pixelsPerTwip).toSize() + QSize(2 * border, 2 * border);
}

void PageView::paintPage(QPainter *painter, double pixelsPerTwip) const
{
    const QSizeF paper = paperTwips();
    const QRectF sheet(QPointF(0, 0), paper * pixelsPerTwip);
    painter->save();
    painter->fillRect(sheet, Qt::white);

    // The printer is sent the page through its calibration and misplaces what it is sent by the
    // calibration's inverse: the two cancel, and on paper the slots land where they were meant.
    // So the page is shown uncorrected; only the part of the paper the printer reaches moves.
    const QTransform twipsToView = QTransform::fromScale(pixelsPerTwip, pixelsPerTwip);
    m_page.paint(painter, paper, twipsToView);

    // What the printer cannot reach, shaded over whatever runs into it: its unprintable margins,
    // moved on the paper as the printer misplaces them.
    QPainterPath reached;
    reached.addRect(printableTwips());
    QPainterPath unprintable;
    unprintable.addRect(QRectF(QPointF(0, 0), paper));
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
    painter.translate(paperCorner());
    paintPage(&painter, m_pixelsPerTwip);

    // What of each slot will not be printed, in the paper's margins or beside the paper: a
    // warning over the page, not part of it.
    QPainterPath reached;
    reached.addRect(printableTwips());
    const QTransform twipsToView = QTransform::fromScale(m_pixelsPerTwip, m_pixelsPerTwip);
    painter.setPen(QPen(warningColour, 2));
    painter.setBrush(Qt::NoBrush);
    for (const QRectF &extent : m_cutOffSlots) {
        QPainterPath slot;
        slot.addRect(extent);
        painter.drawPath(twipsToView.map(slot.subtracted(reached)));
    }
}
