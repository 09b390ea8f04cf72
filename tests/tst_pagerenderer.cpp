#include "core/Length.h"
#include "core/PageRecorder.h"
#include "core/PageRenderer.h"
#include "core/SlotRendering.h"

#include "support/PictureFiles.h"

#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
// A4 in twips, and the image a 300 dpi printer would give it.
const QSizeF a4(11906, 16838);
constexpr double dpi = 300;

QImage solid(Qt::GlobalColor colour)
{
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

QImage transparentCentre()
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            picture.setPixelColor(x, y, Qt::transparent);
    return picture;
}

// Slot A of the rows: 8 x 12 cm at (4, 1) cm, frame and circle; slot B: 12 x 12 cm at (4, 15) cm,
// frame only.
SlotInputs slotA(const QImage &picture = solid(Qt::red))
{
    return {u"8"_s, u"12"_s, u"4"_s, u"1"_s, picture, true, true};
}
SlotInputs slotB()
{
    return {u"12"_s, u"12"_s, u"4"_s, u"15"_s, solid(Qt::blue), true, false};
}

QImage render(const QList<SlotInputs> &printed, Qt::GlobalColor paper)
{
    // The print commands' drawings handed to a page renderer, as the printer service does.
    PageRecorder printer;
    for (const SlotInputs &slot : printed) {
        const std::optional<SlotGeometry> geometry = slot_measure(slot, swedish);
        if (!geometry || !slot_draw(slot, *geometry, printer))
            return {};
    }
    const QTransform toDevice = PageRenderer::twipsToDevice(dpi, dpi);
    const QSizeF pixels = toDevice.mapRect(QRectF(QPointF(), a4)).size();
    QImage image(qCeil(pixels.width()), qCeil(pixels.height()), QImage::Format_RGB32);
    image.fill(paper);
    QPainter painter(&image);
    printer.page().paint(&painter, a4, toDevice);
    return image;
}

QChar colourName(QRgb pixel)
{
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    if (r > 200 && g > 200 && b > 200)
        return u'w';
    if (r < 60 && g < 60 && b < 60)
        return u'k';
    if (r > 200 && g < 60 && b < 60)
        return u'r';
    if (r < 60 && g < 60 && b > 200)
        return u'b';
    if (qAbs(r - 128) < 20 && qAbs(g - 128) < 20 && qAbs(b - 128) < 20)
        return u'g';
    return u'?';
}

// The runs of one colour along a row (y fixed) or a column (x fixed), each as the colour's letter
// and the pixel it starts at.
QList<std::pair<QChar, int>> runs(const QImage &image, Qt::Orientation along, int at)
{
    QList<std::pair<QChar, int>> found;
    const int length = along == Qt::Horizontal ? image.width() : image.height();
    for (int i = 0; i < length; ++i) {
        const QChar colour =
            colourName(along == Qt::Horizontal ? image.pixel(i, at) : image.pixel(at, i));
        if (found.isEmpty() || found.last().first != colour)
            found.append({colour, i});
    }
    return found;
}

// The bounding rectangle, in millimetres on the paper, of the pixels that match, in an image of
// the paper from `corner` (mm) on at `resolution` dots per inch.
QRectF boundsMillimetres(const QImage &image, const std::function<bool(QRgb)> &matches,
                         const QPointF &corner, double resolution)
{
    QRect found;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (matches(line[x]))
                found |= QRect(x, y, 1, 1);
        }
    }
    const double mmPerPixel = Length::millimetresPerInch / resolution;
    return QRectF(corner + QPointF(found.topLeft()) * mmPerPixel,
                  QSizeF(found.size()) * mmPerPixel);
}
} // namespace

Q_DECLARE_METATYPE(PictureFit::Mode)

class TestPageRenderer : public QObject
{
    Q_OBJECT
private slots:
    void edges_data();
    void edges();
    void pixelsPerTwipFollowTheResolution();
    void pictureFit_data();
    void pictureFit();
};

// Expected runs are written out in pixels at 300 dpi (4.8 twips a pixel) from the fields: slot A's
// picture spans x 472.5 to 1417.5 and y 118.1 to 1535.6; the frame is 5 twips outside with a
// 10-twip pen, so it is black from 10 twips (2.1 px) outside up to the picture's edge; the circle
// (radius 472.5 px about (945, 826.9)) crosses the centre column at y 354.4 and 1299.4, and is
// 2.1 px thick. Slot B spans x 472.5 to 1890 and y 1771.9 to 3189.4. A run may start one pixel
// either way of its exact edge.
void TestPageRenderer::edges_data()
{
    using Runs = QList<std::pair<QChar, double>>;
    QTest::addColumn<QList<SlotInputs>>("printed");
    QTest::addColumn<Qt::GlobalColor>("paper");
    QTest::addColumn<Qt::Orientation>("along");
    QTest::addColumn<int>("at");
    QTest::addColumn<Runs>("expected");

    const Runs acrossAboveTheCircle{
        {u'w', 0}, {u'k', 470.4}, {u'r', 472.5}, {u'k', 1417.5}, {u'w', 1419.6}};
    QTest::newRow("one slot: left and right edges and frame, above the circle")
        << QList<SlotInputs>{slotA()} << Qt::white << Qt::Horizontal << 200 << acrossAboveTheCircle;
    QTest::newRow("one slot: top and bottom edges, frame and circle, centre column")
        << QList<SlotInputs>{slotA()} << Qt::white << Qt::Vertical << 945
        << Runs{{u'w', 0},      {u'k', 116.0},  {u'r', 118.1},  {u'k', 353.3}, {u'r', 355.4},
                {u'k', 1298.3}, {u'r', 1300.5}, {u'k', 1535.6}, {u'w', 1537.7}};
    QTest::newRow("one slot: circle touches the sides at its centre row")
        << QList<SlotInputs>{slotA()} << Qt::white << Qt::Horizontal << 827
        << Runs{{u'w', 0}, {u'k', 470.4}, {u'r', 473.6}, {u'k', 1416.5}, {u'w', 1419.6}};
    QTest::newRow("two slots: both down the centre column of A")
        << QList<SlotInputs>{slotA(), slotB()} << Qt::white << Qt::Vertical << 945
        << Runs{{u'w', 0},      {u'k', 116.0},  {u'r', 118.1},  {u'k', 353.3},  {u'r', 355.4},
                {u'k', 1298.3}, {u'r', 1300.5}, {u'k', 1535.6}, {u'w', 1537.7}, {u'k', 1769.8},
                {u'b', 1771.9}, {u'k', 3189.4}, {u'w', 3191.5}};
    QTest::newRow("two slots: B is wider than A")
        << QList<SlotInputs>{slotA(), slotB()} << Qt::white << Qt::Horizontal << 2500
        << Runs{{u'w', 0}, {u'k', 470.4}, {u'b', 472.5}, {u'k', 1890.0}, {u'w', 1892.1}};
    QTest::newRow("transparent parts of a picture print white, not what lies beneath")
        << QList<SlotInputs>{slotA(transparentCentre())} << Qt::darkGray << Qt::Horizontal << 200
        << Runs{{u'g', 0}, {u'k', 470.4}, {u'r', 472.5}, {u'k', 1417.5}, {u'g', 1419.6}};
    QTest::newRow("transparent parts of a picture: the clear middle")
        << QList<SlotInputs>{slotA(transparentCentre())} << Qt::darkGray << Qt::Horizontal << 600
        << Runs{{u'g', 0},      {u'k', 470.4},  {u'r', 472.5},  {u'k', 529.3},
                {u'r', 531.7},  {u'w', 708.8},  {u'r', 1181.3}, {u'k', 1358.3},
                {u'r', 1360.7}, {u'k', 1417.5}, {u'g', 1419.6}};
}

void TestPageRenderer::edges()
{
    QFETCH(QList<SlotInputs>, printed);
    QFETCH(Qt::GlobalColor, paper);
    QFETCH(Qt::Orientation, along);
    QFETCH(int, at);
    using Runs = QList<std::pair<QChar, double>>;
    QFETCH(Runs, expected);

    const QImage image = render(printed, paper);
    QVERIFY(!image.isNull());
    const QList<std::pair<QChar, int>> found = runs(image, along, at);
    QString foundText;
    for (const auto &[colour, start] : found)
        foundText += QStringLiteral("%1@%2 ").arg(colour).arg(start);
    QCOMPARE(found.size(), expected.size());
    for (qsizetype i = 0; i < found.size(); ++i) {
        QVERIFY2(found[i].first == expected[i].first, qPrintable(foundText));
        QVERIFY2(qAbs(found[i].second - expected[i].second) <= 1.0, qPrintable(foundText));
    }
}

// The transform is the only place the resolution enters: at 600 dpi every edge moves to twice
// its 300 dpi pixel.
void TestPageRenderer::pixelsPerTwipFollowTheResolution()
{
    QCOMPARE(PageRenderer::twipsToDevice(300, 300).map(QPointF(1440, 2880)), QPointF(300, 600));
    QCOMPARE(PageRenderer::twipsToDevice(600, 1200).map(QPointF(1440, 1440)), QPointF(600, 1200));
}

// A 4:3 photo in a 12 x 12 cm slot at (4, 1) cm, each way it can fill the slot: where its square
// and the picture itself land on the paper, in millimetres.
void TestPageRenderer::pictureFit_data()
{
    QTest::addColumn<PictureFit::Mode>("mode");
    QTest::addColumn<double>("movedRightMm");
    QTest::addColumn<QRectF>("square");
    QTest::addColumn<QRectF>("picture");

    const QRectF slot(40, 10, 120, 120);
    QTest::newRow("stretch: the square 30 x 40 mm")
        << PictureFit::Mode::Stretch << 0.0 << QRectF(85, 50, 30, 40) << slot;
    QTest::newRow("fill: the square 40 x 40 mm, the slot covered")
        << PictureFit::Mode::Fill << 0.0 << QRectF(80, 50, 40, 40) << slot;
    QTest::newRow("fill moved 10 mm right")
        << PictureFit::Mode::Fill << 10.0 << QRectF(90, 50, 40, 40) << slot;
    // Half a pixel of the photo: the part drawn starts inside a pixel of it.
    QTest::newRow("fill moved 0.5 mm right")
        << PictureFit::Mode::Fill << 0.5 << QRectF(80.5, 50, 40, 40) << slot;
    QTest::newRow("fill moved 30 mm right stops at the picture's left edge")
        << PictureFit::Mode::Fill << 30.0 << QRectF(100, 50, 40, 40) << slot;
    QTest::newRow("fit: the square 30 x 30 mm, the picture 120 x 90 mm")
        << PictureFit::Mode::Fit << 0.0 << QRectF(85, 55, 30, 30) << QRectF(40, 25, 120, 90);
}

void TestPageRenderer::pictureFit()
{
    QFETCH(PictureFit::Mode, mode);
    QFETCH(double, movedRightMm);
    QFETCH(QRectF, square);
    QFETCH(QRectF, picture);

    SlotInputs slot{u"12"_s, u"12"_s, u"4"_s, u"1"_s, PictureFiles::photoWithSquare(),
                    false,   false};
    slot.fit.mode = mode;
    const std::optional<SlotGeometry> geometry = slot_measure(slot, swedish);
    QVERIFY(geometry);
    slot.fit.movePicture(Length::fromMillimetres(movedRightMm), Length::fromMillimetres(0),
                         QSizeF(geometry->W.twips(), geometry->H.twips()), slot.picture.size());
    PageRecorder printer;
    QVERIFY(slot_draw(slot, *geometry, printer));

    // The paper from (30, 0) mm to (170, 140) mm, around the slot, at 600 dpi: a pixel is
    // 0.042 mm, closer than the 0.05 mm the slot's edges must keep.
    constexpr double fine = 600;
    const QPointF corner(30, 0);
    QImage image(qRound(140 / 25.4 * fine), qRound(140 / 25.4 * fine), QImage::Format_RGB32);
    image.fill(Qt::green);
    QPainter painter(&image);
    painter.translate(-corner * fine / 25.4);
    printer.page().paint(&painter, a4, PageRenderer::twipsToDevice(fine, fine));
    painter.end();

    const double pixel = 25.4 / fine;
    auto compareRect = [pixel](const QRectF &found, const QRectF &expected) {
        return qAbs(found.left() - expected.left()) <= pixel &&
               qAbs(found.top() - expected.top()) <= pixel &&
               qAbs(found.right() - expected.right()) <= pixel &&
               qAbs(found.bottom() - expected.bottom()) <= pixel;
    };
    auto text = [](const QRectF &r) {
        return QStringLiteral("(%1, %2) %3 x %4 mm")
            .arg(r.x(), 0, 'f', 3)
            .arg(r.y(), 0, 'f', 3)
            .arg(r.width(), 0, 'f', 3)
            .arg(r.height(), 0, 'f', 3);
    };
    const QRectF blue = boundsMillimetres(
        image, [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60; }, corner,
        fine);
    QVERIFY2(compareRect(blue, square), qPrintable(u"square "_s + text(blue)));
    const QRectF drawn = boundsMillimetres(
        image, [](QRgb c) { return qGreen(c) < 200 || qRed(c) > 60; }, corner, fine);
    const QRectF red = boundsMillimetres(
        image, [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 60; }, corner, fine);
    QVERIFY2(compareRect(red, picture), qPrintable(u"picture "_s + text(red)));
    // The slot is covered, white where the picture leaves it, and nothing lands outside it.
    QVERIFY2(compareRect(drawn, QRectF(40, 10, 120, 120)), qPrintable(u"slot "_s + text(drawn)));
}

QTEST_GUILESS_MAIN(TestPageRenderer)
#include "tst_pagerenderer.moc"
