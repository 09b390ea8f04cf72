// The calibration test sheet painted into an image: every mark where the sheet says it is, on both
// papers, and nothing else on the lines a ruler is laid along.
#include "core/Length.h"
#include "core/PageRenderer.h"
#include "core/TestSheet.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QTest>

namespace {
constexpr int dpi = 300;

double px(double millimetres)
{
    return millimetres / 25.4 * dpi;
}

bool dark(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// The centres of the dark runs along a row or a column between two millimetre positions.
QList<double> marks(const QImage &image, Qt::Orientation along, double atMm, double fromMm,
                    double toMm)
{
    QList<double> centres;
    int runStart = -1;
    const int fixed = int(px(atMm));
    for (int i = int(px(fromMm)); i <= int(px(toMm)); ++i) {
        const bool isDark = along == Qt::Horizontal ? dark(image, i, fixed) : dark(image, fixed, i);
        if (isDark && runStart < 0)
            runStart = i;
        if (!isDark && runStart >= 0) {
            centres << (runStart + i) / 2.0 / dpi * 25.4;
            runStart = -1;
        }
    }
    return centres;
}
} // namespace

class TestTestSheet : public QObject
{
    Q_OBJECT
private slots:
    void marks_data();
    void marks();
};

void TestTestSheet::marks_data()
{
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::newRow("A4") << QPageSize::A4;
    QTest::newRow("Letter") << QPageSize::Letter;
}

void TestTestSheet::marks()
{
    QFETCH(QPageSize::PageSizeId, paper);
    using namespace TestSheet;

    const QSizeF paperMm = QPageSize(paper).size(QPageSize::Millimeter);
    QImage image(QSize(int(px(paperMm.width())), int(px(paperMm.height()))), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // As the printer service prints it: a page of the renderer holding the sheet.
        QPainter painter(&image);
        PageRenderer page;
        page.addTestSheet();
        page.paint(&painter, paperMm * Length::fromMillimetres(1).twips(),
                   PageRenderer::twipsToDevice(dpi, dpi));
    }

    auto near = [](const QList<double> &found, const QList<double> &meant) {
        if (found.size() != meant.size())
            return false;
        for (qsizetype i = 0; i < found.size(); ++i) {
            if (std::abs(found.at(i) - meant.at(i)) > 25.4 / dpi)
                return false;
        }
        return true;
    };
    auto show = [](const QList<double> &found) {
        QStringList texts;
        for (double value : found)
            texts << QString::number(value, 'f', 2);
        return qPrintable(texts.join(QLatin1Char(' ')));
    };
    // Between two ticks and clear of the tick numbers.
    const double middle = squareTop + 45.5;
    const double centre = squareLeft + 45.5;
    // Along a row through the square: line A, the square's left and right sides, nothing else.
    QList<double> found = ::marks(image, Qt::Horizontal, middle, 0, paperMm.width());
    QVERIFY2(near(found, {lineA, squareLeft, squareLeft + squareSide}), show(found));
    // Down a column through the square: line B, then below its label the square's top and
    // bottom sides.
    found = ::marks(image, Qt::Vertical, centre, 0, lineB + 5);
    QVERIFY2(near(found, {lineB}), show(found));
    found = ::marks(image, Qt::Vertical, centre, squareTop - 5, squareTop + squareSide + 3);
    QVERIFY2(near(found, {squareTop, squareTop + squareSide}), show(found));
    // The ticks along the top side, one a millimetre.
    found = ::marks(image, Qt::Horizontal, squareTop + 1, squareLeft + 0.5,
                    squareLeft + squareSide - 0.5);
    QCOMPARE(found.size(), 99);
    // Each line runs long, to within 25 mm of the paper's far edge.
    QVERIFY(dark(image, int(px(lineA)), int(px(paperMm.height() - 26))));
    QVERIFY(dark(image, int(px(paperMm.width() - 26)), int(px(lineB))));
    // And the labels are on the paper.
    const QList<double> labelRow =
        ::marks(image, Qt::Horizontal, squareTop + squareSide + 8, 0, paperMm.width());
    QVERIFY2(labelRow.size() > 10, "no words under the square");
}

QTEST_MAIN(TestTestSheet)
#include "tst_testsheet.moc"
