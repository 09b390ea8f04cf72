#include "core/Length.h"
#include "core/SlotOverhang.h"

#include <QTest>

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

const QSizeF a4(twips(210), twips(297));
const QRectF noMargins(QPointF(0, 0), a4);
// 6 mm the printer cannot reach on every side.
const QRectF sixMillimetreMargins = mmRect(6, 6, 198, 285);

using Overhangs = QList<SlotOverhang>;
using Edge = SlotOverhang::Edge;
} // namespace

Q_DECLARE_METATYPE(SlotGeometry)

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
    QCOMPARE(slotExtent(geometry, frame, circle), extent);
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

QTEST_GUILESS_MAIN(TestSlotOverhang)
#include "tst_slotoverhang.moc"
