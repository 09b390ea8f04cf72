#include "core/SlotRendering.h"
#include "support/RecordingPrinter.h"

#include <QTest>

namespace {
using P = RecordingPrinter;
const QLocale swedish(QLocale::Swedish, QLocale::Sweden);

QString setting()
{
    return QStringLiteral("setting 1");
}
QString picture(double x, double y, double w, double h)
{
    return QStringLiteral("picture %1 %2 %3 %4")
        .arg(P::number(float(x)), P::number(float(y)), P::number(w), P::number(h));
}
QString box(double x1, double y1, double x2, double y2)
{
    return QStringLiteral("box %1 %2 %3 %4 colour 0")
        .arg(P::number(float(x1)), P::number(float(y1)), P::number(float(x2)),
             P::number(float(y2)));
}
QString circle(double x, double y, double r)
{
    return QStringLiteral("circle %1 %2 %3")
        .arg(P::number(float(x)), P::number(float(y)), P::number(float(r)));
}
} // namespace

class TestSlotRendering : public QObject
{
    Q_OBJECT
private slots:
    void measure_data();
    void measure();
    void draw_data();
    void draw();
    void drawPrintsTheSlotsOwnPicture();
    void drawStopsAtAFailedOperation();
};

void TestSlotRendering::measure_data()
{
    QTest::addColumn<QStringList>("fields"); // width, height, X, Y
    QTest::addColumn<bool>("measured");
    QTest::addColumn<QList<double>>("twips"); // X, Y, W, H

    QTest::newRow("initial values of slot A")
        << QStringList{QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("4"),
                       QStringLiteral("1")}
        << true << QList<double>{2268, 567, 6804, 6804};
    QTest::newRow("fraction of a twip kept")
        << QStringList{QStringLiteral("11,8"), QStringLiteral("11,8"), QStringLiteral("4"),
                       QStringLiteral("1")}
        << true << QList<double>{2268, 567, 11.8 * 567.0, 11.8 * 567.0};
    QTest::newRow("decimal point read as well")
        << QStringList{QStringLiteral("0.5"), QStringLiteral("1"), QStringLiteral("0"),
                       QStringLiteral("0")}
        << true << QList<double>{0, 0, 283.5, 567};
    QTest::newRow("no range check: zero, negative, above 30")
        << QStringList{QStringLiteral("0"), QStringLiteral("45"), QStringLiteral("-2"),
                       QStringLiteral("31")}
        << true << QList<double>{-1134, 17577, 0, 25515};
    QTest::newRow("width not a number") << QStringList{QStringLiteral("abc"), QStringLiteral("12"),
                                                       QStringLiteral("4"), QStringLiteral("1")}
                                        << false << QList<double>{};
    QTest::newRow("height empty") << QStringList{QStringLiteral("12"), QStringLiteral(""),
                                                 QStringLiteral("4"), QStringLiteral("1")}
                                  << false << QList<double>{};
    QTest::newRow("X with two separators")
        << QStringList{QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("1,2,3"),
                       QStringLiteral("1")}
        << false << QList<double>{};
    QTest::newRow("Y not a number") << QStringList{QStringLiteral("12"), QStringLiteral("12"),
                                                   QStringLiteral("4"), QStringLiteral("y")}
                                    << false << QList<double>{};
    // 1e308 is a double; times 567 it is not.
    QTest::newRow("width overflows in twips")
        << QStringList{QStringLiteral("1") + QString(308, u'0'), QStringLiteral("12"),
                       QStringLiteral("4"), QStringLiteral("1")}
        << false << QList<double>{};
}

void TestSlotRendering::measure()
{
    QFETCH(QStringList, fields);
    QFETCH(bool, measured);
    QFETCH(QList<double>, twips);

    const SlotInputs slot{fields[0], fields[1], fields[2], fields[3], {}, false, false};
    const std::optional<SlotGeometry> geometry = slot_measure(slot, swedish);
    QCOMPARE(geometry.has_value(), measured);
    if (!measured)
        return;
    QCOMPARE(geometry->X.twips(), twips[0]);
    QCOMPARE(geometry->Y.twips(), twips[1]);
    QCOMPARE(geometry->W.twips(), twips[2]);
    QCOMPARE(geometry->H.twips(), twips[3]);
    QCOMPARE(geometry->right().twips(), twips[0] + twips[2]);
    QCOMPARE(geometry->bottom().twips(), twips[1] + twips[3]);
}

void TestSlotRendering::draw_data()
{
    QTest::addColumn<QStringList>("fields"); // width, height, X, Y
    QTest::addColumn<bool>("frame");
    QTest::addColumn<bool>("circle");
    QTest::addColumn<QStringList>("operations");

    const double w118 = 11.8 * 567.0;
    QTest::newRow("initial values: picture and frame 5 twips outside")
        << QStringList{QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("4"),
                       QStringLiteral("1")}
        << true << false
        << QStringList{setting(), picture(2268, 567, 6804, 6804), box(2263, 562, 9077, 7376)};
    QTest::newRow("11,8 with circle, no frame")
        << QStringList{QStringLiteral("11,8"), QStringLiteral("11,8"), QStringLiteral("4"),
                       QStringLiteral("1")}
        << false << true
        << QStringList{setting(), picture(2268, 567, w118, w118),
                       circle(2268 + w118 / 2, 567 + w118 / 2, w118 / 2)};
    QTest::newRow("12 x 6 with circle: radius follows the width")
        << QStringList{QStringLiteral("12"), QStringLiteral("6"), QStringLiteral("4"),
                       QStringLiteral("1")}
        << false << true
        << QStringList{setting(), picture(2268, 567, 6804, 3402), circle(5670, 2268, 3402)};
    QTest::newRow("frame and circle: picture, frame, circle")
        << QStringList{QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("4"),
                       QStringLiteral("15")}
        << true << true
        << QStringList{setting(), picture(2268, 8505, 6804, 6804), box(2263, 8500, 9077, 15314),
                       circle(5670, 11907, 3402)};
    QTest::newRow("neither: picture only")
        << QStringList{QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("4"),
                       QStringLiteral("1")}
        << false << false << QStringList{setting(), picture(2268, 567, 6804, 6804)};
}

void TestSlotRendering::draw()
{
    QFETCH(QStringList, fields);
    QFETCH(bool, frame);
    QFETCH(bool, circle);
    QFETCH(QStringList, operations);

    const SlotInputs slot{
        fields[0], fields[1], fields[2], fields[3], QImage(4, 4, QImage::Format_RGB32),
        frame,     circle};
    const std::optional<SlotGeometry> geometry = slot_measure(slot, swedish);
    QVERIFY(geometry);
    RecordingPrinter printer;
    QVERIFY(slot_draw(slot, *geometry, printer));
    QCOMPARE(printer.operations, operations);
}

void TestSlotRendering::drawPrintsTheSlotsOwnPicture()
{
    QImage big(3000, 2000, QImage::Format_RGB32);
    big.fill(Qt::darkCyan);
    const SlotInputs slot{QStringLiteral("12"),
                          QStringLiteral("12"),
                          QStringLiteral("4"),
                          QStringLiteral("1"),
                          big,
                          false,
                          false};
    RecordingPrinter printer;
    QVERIFY(slot_draw(slot, *slot_measure(slot, swedish), printer));
    QCOMPARE(printer.pictures.size(), 1);
    QCOMPARE(printer.pictures.first(), big);
}

void TestSlotRendering::drawStopsAtAFailedOperation()
{
    const SlotInputs slot{QStringLiteral("12"),
                          QStringLiteral("12"),
                          QStringLiteral("4"),
                          QStringLiteral("1"),
                          QImage(4, 4, QImage::Format_RGB32),
                          true,
                          true};
    RecordingPrinter printer;
    printer.failAt = 1; // the picture
    QVERIFY(!slot_draw(slot, *slot_measure(slot, swedish), printer));
    QCOMPARE(printer.operations,
             (QStringList{setting(), picture(2268, 567, 6804, 6804) + QStringLiteral(" FAILED")}));
}

QTEST_GUILESS_MAIN(TestSlotRendering)
#include "tst_slotrendering.moc"
