/*
 * Checks Length, which holds a distance in twips, in four ways: reading centimetre text under a
 * Swedish locale, converting to printer device units and whole pixels, arithmetic and comparison,
 * and turning a QPageLayout's paper size and unprintable margins into twips. Each data slot adds
 * rows that its paired test slot QFETCHes column by column. Every expected number follows from 567
 * twips per centimetre, 1440 per inch, 20 per point and 15 per pixel.
 */
#include "core/Length.h"

#include <QPageLayout>
#include <QTest>

#include <cmath>
#include <limits>

namespace {
// Swedish writes a decimal comma, so the centimetre rows check that the locale's own separator is
// read.
const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
}

class TestLength : public QObject
{
    Q_OBJECT
private slots:
    void fromCentimetreText_data();
    void fromCentimetreText();
    void conversions_data();
    void conversions();
    void arithmetic_data();
    void arithmetic();
    void paperOfAPageLayout();
};

void TestLength::fromCentimetreText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<double>("twips");

    // At 567 twips per centimetre, 12 cm gives 6804, 0,5 gives 283.5 and 2.5 gives 1417.5, so both
    // separators are read under the Swedish locale.
    QTest::newRow("whole centimetres") << "12" << true << 6804.0;
    QTest::newRow("decimal comma") << "0,5" << true << 283.5;
    QTest::newRow("decimal point") << "2.5" << true << 1417.5;
    QTest::newRow("negative") << "-1" << true << -567.0;
    QTest::newRow("not a number") << "abc" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    // With the 'f' format and no decimals, the largest double is written as a long run of plain
    // digits. Multiplied by 567 it no longer fits a double, so fromCentimetreText must return no
    // value.
    QTest::newRow("a number whose twips overflow a double")
        << QString::number(std::numeric_limits<double>::max(), 'f', 0) << false << 0.0;
}

void TestLength::fromCentimetreText()
{
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(double, twips);

    const std::optional<Length> length = Length::fromCentimetreText(text, swedish);
    QCOMPARE(length.has_value(), read);
    if (read)
        QCOMPARE(length->twips(), twips);
}

void TestLength::conversions_data()
{
    QTest::addColumn<double>("twips");
    QTest::addColumn<double>("at300dpi");
    QTest::addColumn<double>("at600dpi");
    QTest::addColumn<int>("pixels");

    // deviceUnits is twips × dpi / 1440 and pixels is twips / 15 rounded. So 567 twips give 567 ×
    // 300 / 1440 = 118.125 at 300 dpi, and 567 / 15 = 37.8, which rounds to 38 pixels.
    QTest::newRow("one inch") << 1440.0 << 300.0 << 600.0 << 96;
    QTest::newRow("one centimetre") << 567.0 << 118.125 << 236.25 << 38;
    // 7.5 / 15 is exactly half a pixel and must come out as 1, while 7.4 gives about 0.493 and
    // must come out as 0.
    QTest::newRow("half a pixel rounds away from zero") << 7.5 << 1.5625 << 3.125 << 1;
    QTest::newRow("just under half a pixel") << 7.4 << 7.4 / 4.8 << 7.4 / 2.4 << 0;
    QTest::newRow("negative") << -30.0 << -6.25 << -12.5 << -2;
}

void TestLength::conversions()
{
    QFETCH(double, twips);
    QFETCH(double, at300dpi);
    QFETCH(double, at600dpi);
    QFETCH(int, pixels);

    const Length length = Length::fromTwips(twips);
    QCOMPARE(length.twips(), twips);
    QCOMPARE(length.deviceUnits(300), at300dpi);
    QCOMPARE(length.deviceUnits(600), at600dpi);
    QCOMPARE(length.pixels(), pixels);
}

void TestLength::arithmetic_data()
{
    QTest::addColumn<double>("a"); // twips
    QTest::addColumn<double>("b"); // twips
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("sum");
    QTest::addColumn<double>("difference");
    QTest::addColumn<double>("product");  // a * factor
    QTest::addColumn<double>("quotient"); // a / factor
    QTest::addColumn<bool>("aIsShorter");

    // The columns are twips: 2268 + 5 = 2273, 2268 − 5 = 2263, 2268 × 2 = 4536 and 2268 / 2 =
    // 1134.
    QTest::newRow("frame outset on a picture edge")
        << 2268.0 << 5.0 << 2.0 << 2273.0 << 2263.0 << 4536.0 << 1134.0 << false;
    // Dividing by 0.5 doubles the length, so 6690.6 / 0.5 = 13381.2. The fraction of a twip must
    // survive every operation for these comparisons to match.
    QTest::newRow("fraction of a twip kept")
        << 6690.6 << 0.5 << 0.5 << 6691.1 << 6690.1 << 3345.3 << 13381.2 << false;
    // -1134 lies below 567, so a is shorter. A factor of -1 turns both the product and the
    // quotient into 1134.
    QTest::newRow("negative position")
        << -1134.0 << 567.0 << -1.0 << -567.0 << -1701.0 << 1134.0 << 1134.0 << true;
    QTest::newRow("equal lengths")
        << 567.0 << 567.0 << 1.0 << 1134.0 << 0.0 << 567.0 << 567.0 << false;
}

void TestLength::arithmetic()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, factor);
    QFETCH(double, sum);
    QFETCH(double, difference);
    QFETCH(double, product);
    QFETCH(double, quotient);
    QFETCH(bool, aIsShorter);

    const Length la = Length::fromTwips(a);
    const Length lb = Length::fromTwips(b);
    QCOMPARE((la + lb).twips(), sum);
    QCOMPARE((la - lb).twips(), difference);
    QCOMPARE((-la).twips(), -a);
    QCOMPARE((la * factor).twips(), product);
    // Multiplying must give the same twips with the factor on either side.
    QCOMPARE((factor * la).twips(), product);
    QCOMPARE((la / factor).twips(), quotient);
    QCOMPARE(la < lb, aIsShorter);
    QCOMPARE(la == lb, a == b);
    QCOMPARE(la != lb, a != b);
    // A default-constructed Length is zero twips.
    QCOMPARE(Length().twips(), 0.0);
}

void TestLength::paperOfAPageLayout()
{
    // Letter is 8.5 x 11 inches, here turned, with half-inch margins the printer cannot reach.
    const QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(),
                             QPageLayout::Inch, QMarginsF(0.5, 0.5, 0.5, 0.5));
    // Landscape swaps the sides, so the width is 11 inches (15840 twips) and the height 8.5 inches
    // (12240 twips).
    QCOMPARE(paperTwips(letter), QSizeF(11 * 1440, 8.5 * 1440));
    // The printer's minimum margins of half an inch become 720 twips on each side.
    QCOMPARE(unprintableMarginsTwips(letter), QMarginsF(720, 720, 720, 720));

    // A4 is 210 x 297 mm to the hundredth of a millimetre; a printer's margins come in points.
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                         QPageLayout::Point, QMarginsF(17, 18, 19, 20));
    const QSizeF a4Twips = paperTwips(a4);
    // A4's millimetre size does not convert to a whole number of twips, so its size is held within
    // 0.005 mm instead of compared exactly.
    QVERIFY(std::abs(Length::fromTwips(a4Twips.width()).millimetres() - 210) < 0.005);
    QVERIFY(std::abs(Length::fromTwips(a4Twips.height()).millimetres() - 297) < 0.005);
    // At 20 twips a point, the margins of 17, 18, 19 and 20 points become 340, 360, 380 and 400
    // twips, in QMarginsF's left, top, right, bottom order.
    QCOMPARE(unprintableMarginsTwips(a4), QMarginsF(340, 360, 380, 400));
}

QTEST_GUILESS_MAIN(TestLength)
#include "tst_length.moc"
