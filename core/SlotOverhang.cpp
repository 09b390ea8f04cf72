#include "core/SlotOverhang.h"

#include "core/Length.h"
#include "core/PageRenderer.h"

#include <algorithm>

namespace {
constexpr double frameOutset = 5;
constexpr double smallestMillimetres = 0.05;

double millimetres(double twips)
{
    return Length::fromTwips(twips).millimetres();
}

QString edgeName(SlotOverhang::Edge edge)
{
    switch (edge) {
    case SlotOverhang::Edge::Left:
        return QStringLiteral("on the left");
    case SlotOverhang::Edge::Top:
        return QStringLiteral("at the top");
    case SlotOverhang::Edge::Right:
        return QStringLiteral("on the right");
    case SlotOverhang::Edge::Bottom:
        return QStringLiteral("at the bottom");
    }
    return {};
}
} // namespace

QRectF slotExtent(const SlotGeometry &geometry, bool frame, bool circle)
{
    const QRectF picture =
        QRectF(geometry.X.twips(), geometry.Y.twips(), geometry.W.twips(), geometry.H.twips())
            .normalized();
    // Outlines are drawn centred on their line, so half their width lies outside it.
    const double halfPen = PageRenderer::penWidthTwips / 2;
    QRectF extent = picture;
    if (frame) {
        const double out = frameOutset + halfPen;
        extent |= picture.adjusted(-out, -out, out, out);
    }
    if (circle) {
        const double radius = std::abs(geometry.W.twips() / 2) + halfPen;
        const QPointF centre = picture.center();
        extent |= QRectF(centre - QPointF(radius, radius), centre + QPointF(radius, radius));
    }
    return extent;
}

QList<SlotOverhang> slotOverhangs(const QRectF &extent, const QSizeF &paperTwips,
                                  const QRectF &printable)
{
    const QRectF paper(QPointF(0, 0), paperTwips);
    // Per edge: how far the extent reaches past the printable edge and past the paper's edge,
    // both measured outwards.
    const struct
    {
        SlotOverhang::Edge edge;
        double pastPrintable;
        double pastPaper;
    } edges[] = {
        {SlotOverhang::Edge::Left, printable.left() - extent.left(), paper.left() - extent.left()},
        {SlotOverhang::Edge::Top, printable.top() - extent.top(), paper.top() - extent.top()},
        {SlotOverhang::Edge::Right, extent.right() - printable.right(),
         extent.right() - paper.right()},
        {SlotOverhang::Edge::Bottom, extent.bottom() - printable.bottom(),
         extent.bottom() - paper.bottom()},
    };
    QList<SlotOverhang> overhangs;
    for (const auto &e : edges) {
        const double cut = millimetres(e.pastPrintable);
        if (cut < smallestMillimetres)
            continue;
        const double offPaper = millimetres(e.pastPaper);
        overhangs.append({e.edge, cut, offPaper < smallestMillimetres ? 0 : offPaper});
    }
    return overhangs;
}

QString describeOverhangs(const QString &slotName, const QList<SlotOverhang> &overhangs,
                          const QLocale &locale)
{
    if (overhangs.isEmpty())
        return {};
    auto mm = [&locale](double value) {
        return locale.toString(value, 'f', 1) + QStringLiteral(" mm");
    };
    QStringList parts;
    for (const SlotOverhang &overhang : overhangs) {
        const QString edge = edgeName(overhang.edge);
        // Rounded alike, the two amounts read as the same when the printer has no margin there.
        const bool marginToo = mm(overhang.cutMillimetres) != mm(overhang.offPaperMillimetres);
        if (overhang.offPaperMillimetres <= 0)
            parts << QStringLiteral("%1 %2, in the printer's unprintable margin")
                         .arg(mm(overhang.cutMillimetres), edge);
        else if (marginToo)
            parts << QStringLiteral("%1 %2, %3 of it off the paper")
                         .arg(mm(overhang.cutMillimetres), edge, mm(overhang.offPaperMillimetres));
        else
            parts << QStringLiteral("%1 off the paper %2")
                         .arg(mm(overhang.offPaperMillimetres), edge);
    }
    return QStringLiteral("%1 is cut off: %2.").arg(slotName, parts.join(QStringLiteral("; ")));
}
