#include "core/Length.h"

#include <QTest>

#include <limits>

namespace {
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
};

void TestLength::fromCentimetreText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<double>("twips");

    QTest::newRow("whole centimetres") << "12" << true << 6804.0;
    QTest::newRow("decimal comma") << "0,5" << true << 283.5;
    QTest::newRow("decimal point") << "2.5" << true << 1417.5;
    QTest::newRow("negative") << "-1" << true << -567.0;
    QTest::newRow("not a number") << "abc" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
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

    QTest::newRow("one inch") << 1440.0 << 300.0 << 600.0 << 96;
    QTest::newRow("one centimetre") << 567.0 << 118.125 << 236.25 << 38;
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

QTEST_GUILESS_MAIN(TestLength)
#include "tst_length.moc"
