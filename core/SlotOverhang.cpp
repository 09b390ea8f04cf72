#include "core/SlotOverhang.h"

#include "core/Length.h"

#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>

namespace {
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

QString besideTheCover(PageSide side)
{
    switch (side) {
    case PageSide::Left:
        return QStringLiteral("left of the cover");
    case PageSide::Top:
        return QStringLiteral("above the cover");
    case PageSide::Right:
        return QStringLiteral("right of the cover");
    case PageSide::Bottom:
        return QStringLiteral("below the cover");
    }
    return {};
}

// What a part beyond the cover is called, and the verb that goes with it.
std::pair<QString, QString> partName(SlotPart::Kind kind)
{
    switch (kind) {
    case SlotPart::Kind::Cover: // told by describeOverhangs()
        return {};
    case SlotPart::Kind::Bleed:
        return {QStringLiteral("the bleed"), QStringLiteral("is")};
    case SlotPart::Kind::CropMarks:
        return {QStringLiteral("the crop marks"), QStringLiteral("are")};
    case SlotPart::Kind::SpineFolds:
        return {QStringLiteral("the spine fold marks"), QStringLiteral("are")};
    case SlotPart::Kind::MiddleFold:
        return {QStringLiteral("the middle fold marks"), QStringLiteral("are")};
    }
    return {};
}

// How much of a part beyond the cover is cut off at its far side, the side it lies beyond the
// cover: never more than the part is deep. Empty when that side is whole.
std::optional<double> cutOffMillimetres(const SlotPart &part, const QList<SlotOverhang> &overhangs)
{
    for (const SlotOverhang &overhang : overhangs) {
        if (overhang.edge != part.side)
            continue;
        const bool across = part.side == PageSide::Left || part.side == PageSide::Right;
        const double depth = millimetres(across ? part.extent.width() : part.extent.height());
        return std::min(overhang.cutMillimetres, depth);
    }
    return std::nullopt;
}
} // namespace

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

SlotCutOff slotCutOff(const QString &slotName, const QList<SlotPart> &parts,
                      const QSizeF &paperTwips, const QRectF &printable, const QLocale &locale)
{
    SlotCutOff cutOff;
    for (const SlotPart &part : parts) {
        const QList<SlotOverhang> overhangs = slotOverhangs(part.extent, paperTwips, printable);
        if (overhangs.isEmpty())
            continue;
        if (part.kind == SlotPart::Kind::Cover) {
            cutOff.extents << part.extent;
            cutOff.lines << describeOverhangs(slotName, overhangs, locale);
            continue;
        }
        const std::optional<double> cut = cutOffMillimetres(part, overhangs);
        if (!cut)
            continue;
        cutOff.extents << part.extent;
        const auto [name, verb] = partName(part.kind);
        cutOff.lines << QStringLiteral("%1: %2 %3 %4 cut off by %5 mm.")
                            .arg(slotName, name, besideTheCover(part.side), verb,
                                 locale.toString(*cut, 'f', 1));
    }
    return cutOff;
}
