#include "core/Length.h"
#include "core/PrinterCalibration.h"
#include "core/TestSheet.h"

#include <QTest>

#include <cmath>

// A printer as the calibration models it: a point meant at p millimetres lands at p * scale +
// offset.
struct MisalignedPrinter
{
    double offsetX, offsetY, scaleX, scaleY; // mm and factors

    QPointF landing(const QPointF &mm) const
    {
        return {mm.x() * scaleX + offsetX, mm.y() * scaleY + offsetY};
    }
    // What a ruler finds on the test sheet this printer printed.
    TestSheetMeasurements ruler() const
    {
        return {TestSheet::lineA * scaleX + offsetX, TestSheet::lineB * scaleY + offsetY,
                TestSheet::squareSide * scaleX, TestSheet::squareSide * scaleY};
    }
};

Q_DECLARE_METATYPE(MisalignedPrinter)
Q_DECLARE_METATYPE(PrinterCalibration)

class TestPrinterCalibration : public QObject
{
    Q_OBJECT
private slots:
    void fromTestSheet_data();
    void fromTestSheet();
    void outOfRange_data();
    void outOfRange();
    void iniValue_data();
    void iniValue();
};

void TestPrinterCalibration::fromTestSheet_data()
{
    QTest::addColumn<MisalignedPrinter>("printer");
    QTest::addColumn<PrinterCalibration>("expected");
    QTest::newRow("exact printer") << MisalignedPrinter{0, 0, 1, 1} << PrinterCalibration{};
    QTest::newRow("shifted right and up")
        << MisalignedPrinter{1.3, -0.8, 1, 1} << PrinterCalibration{1.3, -0.8, 100, 100};
    QTest::newRow("shrunk about the corner")
        << MisalignedPrinter{0, 0, 0.995, 0.995} << PrinterCalibration{0, 0, 99.5, 99.5};
    QTest::newRow("shifted and shrunk")
        << MisalignedPrinter{1.3, -0.8, 0.995, 0.995} << PrinterCalibration{1.3, -0.8, 99.5, 99.5};
    QTest::newRow("stretched across, shrunk down, shifted left and down")
        << MisalignedPrinter{-2.5, 3.25, 1.02, 0.97} << PrinterCalibration{-2.5, 3.25, 102, 97};
    // Shrinking towards the paper's centre moves the corner too: it shows as an offset.
    QTest::newRow("A4 shrunk about its centre")
        << MisalignedPrinter{105 * 0.02, 148.5 * 0.02, 0.98, 0.98}
        << PrinterCalibration{2.1, 2.97, 98, 98};
}

void TestPrinterCalibration::fromTestSheet()
{
    QFETCH(MisalignedPrinter, printer);
    QFETCH(PrinterCalibration, expected);

    const PrinterCalibration calibration = PrinterCalibration::fromTestSheet(printer.ruler());
    QVERIFY(std::abs(calibration.offsetX - expected.offsetX) < 1e-9);
    QVERIFY(std::abs(calibration.offsetY - expected.offsetY) < 1e-9);
    QVERIFY(std::abs(calibration.scaleX - expected.scaleX) < 1e-9);
    QVERIFY(std::abs(calibration.scaleY - expected.scaleY) < 1e-9);
    QVERIFY(calibration.outOfRange().isEmpty());

    // Drawn through the correction, every point of the page lands where it was meant.
    const QTransform correction = calibration.correction();
    for (const QPointF &meant :
         {QPointF(0, 0), QPointF(40, 10), QPointF(160, 130), QPointF(210, 297), QPointF(-5, 300)}) {
        const double twipsPerMillimetre = Length::fromMillimetres(1).twips();
        const QPointF drawn = correction.map(meant * twipsPerMillimetre) / twipsPerMillimetre;
        const QPointF landed = printer.landing(drawn);
        QVERIFY2(std::abs(landed.x() - meant.x()) < 1e-9 && std::abs(landed.y() - meant.y()) < 1e-9,
                 qPrintable(QStringLiteral("meant %1, %2 landed at %3, %4")
                                .arg(meant.x())
                                .arg(meant.y())
                                .arg(landed.x())
                                .arg(landed.y())));
    }
}

void TestPrinterCalibration::outOfRange_data()
{
    QTest::addColumn<PrinterCalibration>("calibration");
    QTest::addColumn<QString>("complaint"); // empty: the values are accepted

    const double nan = std::nan("");
    QTest::newRow("none") << PrinterCalibration{} << QString();
    QTest::newRow("offsets at the limits") << PrinterCalibration{20, -20, 100, 100} << QString();
    QTest::newRow("scales at the limits") << PrinterCalibration{0, 0, 90, 110} << QString();
    QTest::newRow("X offset too far right")
        << PrinterCalibration{20.01, 0, 100, 100}
        << QStringLiteral(
               "The X offset of 20.01 mm is outside the range from -20.00 mm to 20.00 mm.");
    QTest::newRow("Y offset too far up")
        << PrinterCalibration{0, -25, 100, 100}
        << QStringLiteral(
               "The Y offset of -25.00 mm is outside the range from -20.00 mm to 20.00 mm.");
    QTest::newRow("X scale too small")
        << PrinterCalibration{0, 0, 89.99, 100}
        << QStringLiteral("The X scale of 89.99 % is outside the range from 90.00 % to 110.00 %.");
    QTest::newRow("Y scale too large")
        << PrinterCalibration{0, 0, 100, 110.5}
        << QStringLiteral("The Y scale of 110.50 % is outside the range from 90.00 % to 110.00 %.");
    QTest::newRow("scale not a number")
        << PrinterCalibration{0, 0, nan, 100}
        << QStringLiteral("The X scale of nan % is outside the range from 90.00 % to 110.00 %.");
}

void TestPrinterCalibration::outOfRange()
{
    QFETCH(PrinterCalibration, calibration);
    QFETCH(QString, complaint);

    const QString message = calibration.outOfRange();
    if (complaint.isEmpty()) {
        QCOMPARE(message, QString());
    } else {
        QVERIFY2(message.startsWith(complaint), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("Check the measurements")), qPrintable(message));
    }
}

void TestPrinterCalibration::iniValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<PrinterCalibration>("expected");

    QTest::newRow("as written") << "1.3,-0.8,99.5,99.5" << true
                                << PrinterCalibration{1.3, -0.8, 99.5, 99.5};
    QTest::newRow("blanks around the numbers")
        << " 0 , 2.25 ,101, 100 " << true << PrinterCalibration{0, 2.25, 101, 100};
    QTest::newRow("three numbers") << "1,2,100" << false << PrinterCalibration{};
    QTest::newRow("five numbers") << "1,2,100,100,3" << false << PrinterCalibration{};
    QTest::newRow("decimal comma is no number here")
        << "1;3,0,100,100" << false << PrinterCalibration{};
    QTest::newRow("word") << "1,2,abc,100" << false << PrinterCalibration{};
    QTest::newRow("empty") << "" << false << PrinterCalibration{};
    QTest::newRow("offset beyond the limits") << "25,0,100,100" << false << PrinterCalibration{};
    QTest::newRow("scale beyond the limits") << "0,0,100,80" << false << PrinterCalibration{};
    QTest::newRow("infinite") << "inf,0,100,100" << false << PrinterCalibration{};
}

void TestPrinterCalibration::iniValue()
{
    QFETCH(QString, value);
    QFETCH(bool, valid);
    QFETCH(PrinterCalibration, expected);

    const std::optional<PrinterCalibration> read = PrinterCalibration::fromIniValue(value);
    QCOMPARE(read.has_value(), valid);
    if (!valid)
        return;
    QCOMPARE(*read, expected);
    // What is written reads back the same.
    QCOMPARE(PrinterCalibration::fromIniValue(read->toIniValue()), read);
}

QTEST_APPLESS_MAIN(TestPrinterCalibration)
#include "tst_printercalibration.moc"
