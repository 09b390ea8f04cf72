#include "core/Length.h"
#include "core/SlotOverhang.h"

#include <QTest>

using namespace Qt::StringLiterals;

// What of a slot the paper will not show, in millimetres per edge, and the line that says so.
namespace {
double twips(double millimetres)
{
    return Length::fromMillimetres(millimetres).twips();
}

QRectF mmRect(double x, double y, double width, double height)
{
    return {twips(x), twips(y), twips(width), twips(height)};
}

SlotGeometry inTwips(double x, double y, double width, double height)
{
    return {Length::fromTwips(x), Length::fromTwips(y), Length::fromTwips(width),
            Length::fromTwips(height)};
}

// What the cover's own drawings cover, as the slot's layout measures it.
QRectF coverExtent(const SlotGeometry &geometry, bool frame, bool circle)
{
    SlotInputs slot;
    slot.frame = frame;
    slot.circle = circle;
    const QList<SlotPart> parts = slot_layout(slot, geometry).parts;
    return parts.isEmpty() ? QRectF() : parts.first().extent;
}

const QSizeF a4(twips(210), twips(297));
const QRectF noMargins(QPointF(0, 0), a4);
// 6 mm the printer cannot reach on every side.
const QRectF sixMillimetreMargins = mmRect(6, 6, 198, 285);

using Overhangs = QList<SlotOverhang>;
using Edge = SlotOverhang::Edge;
} // namespace

Q_DECLARE_METATYPE(SlotGeometry)
Q_DECLARE_METATYPE(SlotInputs)

class TestSlotOverhang : public QObject
{
    Q_OBJECT
private slots:
    void extent_data();
    void extent();
    void overhangs_data();
    void overhangs();
    void describe_data();
    void describe();
    void cutOffParts_data();
    void cutOffParts();
};

void TestSlotOverhang::extent_data()
{
    QTest::addColumn<SlotGeometry>("geometry");
    QTest::addColumn<bool>("frame");
    QTest::addColumn<bool>("circle");
    QTest::addColumn<QRectF>("extent");

    const SlotGeometry square = inTwips(567, 567, 6804, 6804);
    QTest::newRow("picture alone") << square << false << false << QRectF(567, 567, 6804, 6804);
    QTest::newRow("frame 5 twips out, and half its 10-twip line")
        << square << true << false << QRectF(557, 557, 6824, 6824);
    QTest::newRow("circle in a square stays within half its line")
        << square << false << true << QRectF(562, 562, 6814, 6814);
    QTest::newRow("circle on a picture wider than tall runs past top and bottom")
        << inTwips(0, 1000, 1000, 400) << false << true << QRectF(-5, 695, 1010, 1010);
    QTest::newRow("circle on a picture taller than wide stays inside")
        << inTwips(0, 0, 400, 1000) << false << true << QRectF(-5, 0, 410, 1000);
    QTest::newRow("zero size") << inTwips(100, 100, 0, 0) << false << false
                               << QRectF(100, 100, 0, 0);
}

void TestSlotOverhang::extent()
{
    QFETCH(SlotGeometry, geometry);
    QFETCH(bool, frame);
    QFETCH(bool, circle);
    QFETCH(QRectF, extent);
    QCOMPARE(coverExtent(geometry, frame, circle), extent);
}

void TestSlotOverhang::overhangs_data()
{
    QTest::addColumn<QRectF>("extent");
    QTest::addColumn<QRectF>("printable");
    QTest::addColumn<Overhangs>("expected");

    QTest::newRow("inside the printable part")
        << mmRect(40, 10, 120, 120) << sixMillimetreMargins << Overhangs();
    QTest::newRow("X 15 cm, 12 cm wide, paper without margins")
        << mmRect(150, 10, 120, 120) << noMargins << Overhangs{{Edge::Right, 60, 60}};
    QTest::newRow("X 15 cm, 12 cm wide, margins of 6 mm")
        << mmRect(150, 10, 120, 120) << sixMillimetreMargins << Overhangs{{Edge::Right, 66, 60}};
    QTest::newRow("into the top margin only")
        << mmRect(40, 3, 120, 120) << sixMillimetreMargins << Overhangs{{Edge::Top, 3, 0}};
    QTest::newRow("off the paper at the left and bottom")
        << mmRect(-10, 250, 120, 120) << sixMillimetreMargins
        << Overhangs{{Edge::Left, 16, 10}, {Edge::Bottom, 79, 73}};
    QTest::newRow("larger than the paper on every side")
        << mmRect(-1, -2, 213, 303) << noMargins
        << Overhangs{
               {Edge::Left, 1, 1}, {Edge::Top, 2, 2}, {Edge::Right, 2, 2}, {Edge::Bottom, 4, 4}};
    QTest::newRow("less than a twentieth of a millimetre is left out")
        << QRectF(twips(6) - 2, twips(10), twips(100), twips(100)) << sixMillimetreMargins
        << Overhangs();
    QTest::newRow("into the margin, within a twentieth of a millimetre of the paper's edge")
        << QRectF(-2, twips(10), twips(100), twips(100)) << sixMillimetreMargins
        << Overhangs{{Edge::Left, 6 + Length::fromTwips(2).millimetres(), 0}};
}

void TestSlotOverhang::overhangs()
{
    QFETCH(QRectF, extent);
    QFETCH(QRectF, printable);
    QFETCH(Overhangs, expected);

    const Overhangs found = slotOverhangs(extent, a4, printable);
    QCOMPARE(found.size(), expected.size());
    for (qsizetype i = 0; i < found.size(); ++i) {
        QCOMPARE(found.at(i).edge, expected.at(i).edge);
        QVERIFY2(std::abs(found.at(i).cutMillimetres - expected.at(i).cutMillimetres) < 1e-9,
                 qPrintable(QString::number(found.at(i).cutMillimetres)));
        QVERIFY2(std::abs(found.at(i).offPaperMillimetres - expected.at(i).offPaperMillimetres) <
                     1e-9,
                 qPrintable(QString::number(found.at(i).offPaperMillimetres)));
    }
}

void TestSlotOverhang::describe_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<Overhangs>("overhangs");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("line");

    const QLocale english = QLocale::c();
    const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
    QTest::newRow("nothing cut off") << "Slot A" << Overhangs() << english << QString();
    QTest::newRow("off the paper, no margin there")
        << "Slot A" << Overhangs{{Edge::Right, 60, 60}} << english
        << "Slot A is cut off: 60.0 mm off the paper on the right.";
    QTest::newRow("off the paper and through the margin")
        << "Slot A" << Overhangs{{Edge::Right, 66, 60}} << english
        << "Slot A is cut off: 66.0 mm on the right, 60.0 mm of it off the paper.";
    QTest::newRow("in the margin only")
        << "Slot B" << Overhangs{{Edge::Top, 3, 0}} << english
        << "Slot B is cut off: 3.0 mm at the top, in the printer's unprintable margin.";
    QTest::newRow("two edges, in the user's decimal comma")
        << "Slot B" << Overhangs{{Edge::Left, 16.25, 10}, {Edge::Bottom, 2.04, 0}} << swedish
        << "Slot B is cut off: 16,3 mm on the left, 10,0 mm of it off the paper; 2,0 mm at the "
           "bottom, in the printer's unprintable margin.";
    QTest::newRow("a margin too thin to show in tenths")
        << "Slot A" << Overhangs{{Edge::Left, 0.21, 0.18}} << english
        << "Slot A is cut off: 0.2 mm off the paper on the left.";
}

void TestSlotOverhang::describe()
{
    QFETCH(QString, slot);
    QFETCH(Overhangs, overhangs);
    QFETCH(QLocale, locale);
    QFETCH(QString, line);
    QCOMPARE(describeOverhangs(slot, overhangs, locale), line);
}

void TestSlotOverhang::cutOffParts_data()
{
    QTest::addColumn<SlotInputs>("slot");
    QTest::addColumn<QRectF>("printable");
    QTest::addColumn<QStringList>("lines");

    auto slot = [](const char *width, const char *height, const char *x, const char *y,
                   std::initializer_list<CoverFinish::Item> items) {
        SlotInputs inputs{QString::fromLatin1(width),
                          QString::fromLatin1(height),
                          QString::fromLatin1(x),
                          QString::fromLatin1(y),
                          {},
                          false,
                          false};
        for (CoverFinish::Item item : items)
            inputs.finish.set(item, true);
        return inputs;
    };
    using Item = CoverFinish::Item;
    QTest::newRow("marks and bleed on the paper")
        << slot("12", "12", "4", "2", {Item::CropMarks, Item::Bleed, Item::MiddleFold})
        << sixMillimetreMargins << QStringList();
    // The marks above run from 2 mm below the paper's top edge to 2 mm above it.
    QTest::newRow("crop marks above the paper's top edge")
        << slot("12", "12", "4", "0.5", {Item::CropMarks}) << noMargins
        << QStringList{u"Slot A: the crop marks above the cover are cut off by 2.0 mm."_s};
    QTest::newRow("bleed and its crop marks past the paper's left edge")
        << slot("12", "12", "0.2", "5", {Item::Bleed}) << noMargins
        << QStringList{u"Slot A: the bleed left of the cover is cut off by 1.0 mm."_s,
                       u"Slot A: the crop marks left of the cover are cut off by 4.0 mm."_s};
    // A back card ending 3 mm above the printable part's bottom edge: its fold marks below begin
    // 3 mm further down, all 4 mm of them in the margin.
    QTest::newRow("spine fold marks in the bottom margin")
        << slot("15", "11.8", "3", "17", {Item::SpineFolds}) << sixMillimetreMargins
        << QStringList{u"Slot A: the spine fold marks below the cover are cut off by 4.0 mm."_s};
    QTest::newRow("the cover and its middle fold marks off the right edge")
        << slot("12", "12", "10", "1", {Item::MiddleFold}) << noMargins
        << QStringList{u"Slot A is cut off: 10.0 mm off the paper on the right."_s};
}

// Beside the cover's own line, each side's bleed and marks that are cut off are named.
void TestSlotOverhang::cutOffParts()
{
    QFETCH(SlotInputs, slot);
    QFETCH(QRectF, printable);
    QFETCH(QStringList, lines);

    const std::optional<SlotGeometry> geometry = slot_measure(slot, QLocale::c());
    QVERIFY(geometry);
    const SlotCutOff cutOff = slotCutOff(
        QStringLiteral("Slot A"), slot_layout(slot, *geometry).parts, a4, printable, QLocale::c());
    QCOMPARE(cutOff.lines, lines);
    QCOMPARE(cutOff.extents.size(), lines.size());
}

QTEST_GUILESS_MAIN(TestSlotOverhang)
#include "tst_slotoverhang.moc"
