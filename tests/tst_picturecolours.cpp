// Photos with their own colours and lossless pictures, loaded by the real loader and printed to a
// real PDF: the colours at the patch centres of the printed picture against littleCMS's jpgicc
// converting the same file (for a JPEG, which goes into the PDF as its own data with its profile,
// on the page as Poppler renders it), and lossless pictures taken out of the PDF unchanged.
#include "core/PrintJob.h"
#include "platform/QtPrinterService.h"
#include "support/BuiltLoader.h"
#include "support/ColourFiles.h"
#include "support/PdfImages.h"
#include "support/PictureFiles.h"
#include "support/RecordingMessageBox.h"
#include "support/ScriptedPrinterDialog.h"

#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {
const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
constexpr int patch = 32; // pixels a side of one colour patch
constexpr double maxDeltaE = 2;

// CIE L*a*b* (D65) of an sRGB colour.
std::array<double, 3> lab(QRgb rgb)
{
    auto linear = [](int v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(qRed(rgb)), g = linear(qGreen(rgb)), b = linear(qBlue(rgb));
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) {
        return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double deltaE76(QRgb a, QRgb b)
{
    const auto p = lab(a), q = lab(b);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

// A row of patches, one colour each, as the numbers of the picture's own colour space.
QImage patches(const QList<QRgb> &colours)
{
    QImage image(int(colours.size()) * patch, patch, QImage::Format_RGB32);
    for (int i = 0; i < colours.size(); ++i)
        for (int y = 0; y < patch; ++y)
            for (int x = 0; x < patch; ++x)
                image.setPixel(i * patch + x, y, colours.at(i));
    return image;
}

QByteArray jpegWithProfile(const QList<QRgb> &colours, const QByteArray &iccProfile)
{
    return ColourFiles::withIccProfile(PictureFiles::encoded(patches(colours), "JPG"), iccProfile);
}

} // namespace

class TestPictureColours : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void colours_data();
    void colours();
    void profilesOfOtherFormats_data();
    void profilesOfOtherFormats();
    void lossless_data();
    void lossless();

private:
    enum class Look { Extracted, Rendered };
    // Loads the file with the real loader and prints it whole in slot A to a PDF file; the
    // picture as pdfimages takes it out of the PDF, or as the rendered page shows it, scaled to
    // its own pixel size; a null image when it did not print.
    QImage printed(const QString &path, PdfImage *described = nullptr, Look look = Look::Extracted);
    // The printed picture against the reference at each patch's centre.
    void comparePatches(const QImage &page, const QImage &reference, bool grey);

    QTemporaryDir m_dir;
};

void TestPictureColours::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

QImage TestPictureColours::printed(const QString &path, PdfImage *described, Look look)
{
    const LoadedPicture loaded = builtLoader().load(path);
    if (loaded.picture.isNull()) {
        qWarning("not loaded: %s", qPrintable(loaded.error));
        return {};
    }
    const QString pdf = m_dir.filePath(QStringLiteral("page.pdf"));
    QFile::remove(pdf);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QtPrinterService service(printer);
    ScriptedPrinterDialog dialog;
    RecordingMessageBox messages;
    const SlotInputs slot{QStringLiteral("12"),
                          QStringLiteral("6"),
                          QStringLiteral("4"),
                          QStringLiteral("1"),
                          loaded.picture,
                          false,
                          false,
                          {},
                          QStringLiteral("photo"),
                          {},
                          loaded.storedJpeg};
    if (PrintJob(dialog, service, messages).run({slot}, swedish) != PrintJob::Outcome::Printed)
        return {};
    const QList<PdfImage> images = imagesOf(pdf);
    if (images.size() != 1)
        return {};
    if (described)
        *described = images.first();
    const QString root = m_dir.filePath(QStringLiteral("out"));
    if (look == Look::Rendered) {
        constexpr int dpi = 100;
        QFile::remove(root + QStringLiteral(".png"));
        runTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                 QStringLiteral("-singlefile"), pdf, root});
        // The slot: 12 x 6 cm at 4 cm, 1 cm.
        const double perCm = dpi / 2.54;
        const QRect slotPixels = QRectF(4 * perCm, perCm, 12 * perCm, 6 * perCm).toRect();
        return QImage(root + QStringLiteral(".png"))
            .copy(slotPixels)
            .scaled(images.first().size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    for (const QString &old : QDir(m_dir.path()).entryList({QStringLiteral("out-*")}))
        QFile::remove(m_dir.filePath(old));
    if (runTool(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, root})
            .startsWith(QStringLiteral("<failed>")))
        return {};
    return QImage(root + QStringLiteral("-000.png"));
}

void TestPictureColours::colours_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("jpgiccOptions"); // how the reference is made
    QTest::addColumn<bool>("grey");

    // Greens, reds and blues that sRGB cannot hold in every space, a skin tone, greys.
    const QList<QRgb> rgb{qRgb(40, 170, 70),   qRgb(200, 30, 40),   qRgb(30, 60, 190),
                          qRgb(230, 200, 60),  qRgb(220, 170, 140), qRgb(128, 128, 128),
                          qRgb(245, 245, 245), qRgb(20, 20, 20)};
    QTest::newRow("JPEG in Adobe RGB")
        << jpegWithProfile(rgb, ColourFiles::adobeRgbCompatible()) << QStringList() << false;
    QTest::newRow("JPEG in ROMM (ProPhoto) RGB")
        << jpegWithProfile(rgb, ColourFiles::romm()) << QStringList() << false;
    QTest::newRow("JPEG in Display P3")
        << jpegWithProfile(rgb, ColourFiles::displayP3()) << QStringList() << false;
    // A profile of two chunks, as large table-based profiles are.
    const QList<QList<int>> inks{{0, 255, 255, 0},  {255, 0, 255, 0},  {255, 200, 0, 0},
                                 {0, 40, 200, 0},   {30, 90, 110, 10}, {0, 0, 0, 128},
                                 {60, 50, 50, 200}, {0, 0, 0, 0}};
    QTest::newRow("CMYK JPEG, inverted as Adobe software writes it")
        << ColourFiles::cmykJpeg(inks, patch, patch, ColourFiles::cmykTables(), true)
        << QStringList() << false;
    QTest::newRow("CMYK JPEG, plain")
        << ColourFiles::cmykJpeg(inks, patch, patch, ColourFiles::cmykTables(), false)
        << QStringList() << false;
    QTest::newRow("YCCK JPEG, inverted as Adobe software writes it")
        << ColourFiles::cmykJpeg(inks, patch, patch, ColourFiles::cmykTables(), true, true)
        << QStringList() << false;
    const QList<QRgb> greys{qRgb(20, 20, 20), qRgb(60, 60, 60), qRgb(128, 128, 128),
                            qRgb(200, 200, 200), qRgb(250, 250, 250)};
    QTest::newRow("grey JPEG with a grey profile")
        << ColourFiles::withIccProfile(
               PictureFiles::encoded(patches(greys).convertToFormat(QImage::Format_Grayscale8),
                                     "JPG"),
               ColourFiles::greyGamma18())
        << QStringList() << true;
    // Taken as sRGB: the reference ignores the profile too.
    QTest::newRow("JPEG with a profile that does not parse")
        << jpegWithProfile(rgb, QByteArray(600, '\x42')) << QStringList{QStringLiteral("-n")}
        << false;
    QTest::newRow("JPEG with a profile cut short")
        << jpegWithProfile(rgb, ColourFiles::adobeRgbCompatible().left(300))
        << QStringList{QStringLiteral("-n")} << false;
    QTest::newRow("JPEG without a profile")
        << PictureFiles::encoded(patches(rgb), "JPG") << QStringList{QStringLiteral("-n")} << false;
}

void TestPictureColours::colours()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, jpgiccOptions);
    QFETCH(bool, grey);

    const QString path = m_dir.filePath(QStringLiteral("photo.jpg"));
    const QString referencePath = m_dir.filePath(QStringLiteral("reference.jpg"));
    QVERIFY(PictureFiles::write(path, file));
    const QString converted =
        runTool(QStringLiteral("jpgicc"),
                jpgiccOptions + QStringList{QStringLiteral("-q100"), path, referencePath});
    QVERIFY2(!converted.startsWith(QStringLiteral("<failed>")), qPrintable(converted));
    const QImage reference(referencePath);
    QVERIFY(!reference.isNull());

    PdfImage described;
    const QImage page = printed(path, &described, Look::Rendered);
    // The file's own data, at its own resolution.
    QCOMPARE(described.encoding, QStringLiteral("jpeg"));
    QCOMPARE(described.size, reference.size());
    comparePatches(page, reference, grey);
}

void TestPictureColours::comparePatches(const QImage &page, const QImage &reference, bool grey)
{
    QVERIFY2(!page.isNull(), "the picture did not reach the PDF");
    // At its own resolution, not scaled down on the way.
    QCOMPARE(page.size(), reference.size());

    QStringList report;
    for (int x = patch / 2; x < reference.width(); x += patch) {
        const QRgb want = reference.pixel(x, patch / 2);
        const QRgb got = page.pixel(x, patch / 2);
        const double error = deltaE76(want, got);
        report << QStringLiteral("(%1,%2,%3)/(%4,%5,%6) %7")
                      .arg(qRed(got))
                      .arg(qGreen(got))
                      .arg(qBlue(got))
                      .arg(qRed(want))
                      .arg(qGreen(want))
                      .arg(qBlue(want))
                      .arg(error, 0, 'f', 2);
        QVERIFY2(error <= maxDeltaE, qPrintable(report.join(QStringLiteral("; "))));
        // No tint: the profile's grey stays neutral.
        if (grey)
            QVERIFY2(qRed(got) == qGreen(got) && qGreen(got) == qBlue(got),
                     qPrintable(report.join(QStringLiteral("; "))));
    }
    qInfo("printed/reference colours, dE76: %s", qPrintable(report.join(QStringLiteral("; "))));
}

void TestPictureColours::profilesOfOtherFormats_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("iccProfile");
    QTest::addColumn<QStringList>("options"); // ImageMagick's, for writing the file

    const QByteArray tables = ColourFiles::rgbTables();
    QTest::newRow("PNG, table-based profile") << "photo.png" << tables << QStringList();
    QTest::newRow("TIFF, table-based profile") << "photo.tif" << tables << QStringList();
    QTest::newRow("lossless WebP, table-based profile")
        << "photo.webp" << tables
        << QStringList{QStringLiteral("-define"), QStringLiteral("webp:lossless=true")};
    QTest::newRow("PNG in Display P3, a matrix profile")
        << "photo.png" << ColourFiles::displayP3() << QStringList();
}

// PNG, TIFF and WebP files carrying a profile, written and converted for reference by ImageMagick:
// the profiles Qt reads itself and those it drops, which are read from the file.
void TestPictureColours::profilesOfOtherFormats()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, iccProfile);
    QFETCH(QStringList, options);

    const QList<QRgb> rgb{qRgb(40, 170, 70),  qRgb(200, 30, 40),   qRgb(30, 60, 190),
                          qRgb(230, 200, 60), qRgb(220, 170, 140), qRgb(128, 128, 128)};
    const QString plain = m_dir.filePath(QStringLiteral("plain.png"));
    const QString profile = m_dir.filePath(QStringLiteral("own.icc"));
    const QString srgb = m_dir.filePath(QStringLiteral("srgb.icc"));
    const QString path = m_dir.filePath(name);
    const QString referencePath = m_dir.filePath(QStringLiteral("reference.png"));
    QVERIFY(PictureFiles::write(plain, PictureFiles::encoded(patches(rgb), "PNG")));
    QVERIFY(PictureFiles::write(profile, iccProfile));
    QVERIFY(PictureFiles::write(srgb, ColourFiles::saved(cmsCreate_sRGBProfile())));
    // -profile on a file without one gives it the profile, with the numbers unchanged; on a file
    // with one, it converts the colours.
    for (const QStringList &arguments :
         {QStringList{plain, QStringLiteral("-profile"), profile} + options + QStringList{path},
          QStringList{path, QStringLiteral("-profile"), srgb, referencePath}}) {
        const QString made = runTool(QStringLiteral("convert"), arguments);
        QVERIFY2(!made.startsWith(QStringLiteral("<failed>")), qPrintable(made));
    }
    const QImage reference(referencePath);
    QVERIFY(!reference.isNull());
    // The profile did change the colours, so the comparison tells a converted picture.
    QVERIFY(deltaE76(reference.pixel(patch / 2, patch / 2), rgb.first()) > 2 * maxDeltaE);
    comparePatches(printed(path), reference, false);
}

void TestPictureColours::lossless_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("file");

    // Line art and small text: a grid of one-pixel lines in a few colours, lost to JPEG at once.
    QImage art(240, 160, QImage::Format_RGB32);
    art.fill(Qt::white);
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x)
            if (x % 7 == 0 || y % 5 == 0)
                art.setPixel(x, y, (x / 7 + y / 5) % 3 == 0 ? qRgb(200, 0, 0) : qRgb(0, 0, 0));
    QTest::newRow("PNG") << "art.png" << PictureFiles::encoded(art, "PNG");
    QTest::newRow("TIFF") << "art.tif" << PictureFiles::encoded(art, "TIFF");
    QTest::newRow("BMP") << "art.bmp" << PictureFiles::encoded(art, "BMP");
    QTest::newRow("PPM") << "art.ppm" << PictureFiles::encoded(art, "PPM");
    QTest::newRow("lossless WebP") << "art.webp" << PictureFiles::losslessWebp(art);
    QTest::newRow("GIF") << "art.gif" << PictureFiles::plainGif(PictureFiles::redBlue(240, 160));
}

void TestPictureColours::lossless()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, file);

    const QString path = m_dir.filePath(name);
    QVERIFY(PictureFiles::write(path, file));
    const QImage source = QImage(path).convertToFormat(QImage::Format_RGB32);
    PdfImage described;
    const QImage page = printed(path, &described);
    QVERIFY2(!page.isNull(), "the picture did not reach the PDF");
    QCOMPARE(described.encoding, QStringLiteral("image"));
    QCOMPARE(page.convertToFormat(QImage::Format_RGB32), source);
}

QTEST_MAIN(TestPictureColours)
#include "tst_picturecolours.moc"
