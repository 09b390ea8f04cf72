#include "pictures/HeifPicture.h"
#include "pictures/PictureDecoding.h"
#include "support/BrokenPictures.h"
#include "support/ColourFiles.h"
#include "support/HeifFiles.h"

#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>

// Corrupt and truncated pictures through the picture library's decoding, which the decoder process
// runs. Each must load or fail with a reason, never crash; built with the sanitizers this also
// catches bad reads and writes.
class TestPictureCorpus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void corpus_data();
    void corpus();
    void cutOff_data();
    void cutOff();

private:
};

using namespace BrokenPictures;

namespace {
// The decoders complain about every broken file; thousands of lines would hide the result.
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// Noise compresses badly, so every format's picture data fills most of its file and each cut
// lands inside it. Red and blue only, which every format and the GIF sample can hold.
QImage noise()
{
    QImage image(64, 48, QImage::Format_RGB32);
    QRandomGenerator random(77);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, random.bounded(2) ? QColor(Qt::red) : QColor(Qt::blue));
    return image;
}

// A plain (text) PBM, PGM or PPM of the image, with no newline after its last number, as some
// programs write them.
QByteArray plainPnm(const QImage &image, char magic)
{
    QByteArray text = QByteArray("P") + magic + "\n# plain\n" + QByteArray::number(image.width()) +
                      ' ' + QByteArray::number(image.height()) + '\n';
    if (magic != '1')
        text += "255\n";
    QByteArrayList numbers;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (magic == '1')
                numbers << (colour == Qt::red ? "1" : "0");
            else if (magic == '2')
                numbers << QByteArray::number(qGray(colour.rgb()));
            else
                numbers << QByteArray::number(colour.red()) + ' ' +
                               QByteArray::number(colour.green()) + ' ' +
                               QByteArray::number(colour.blue());
        }
    }
    return text + numbers.join(' ');
}

} // namespace

void TestPictureCorpus::initTestCase()
{
    qInstallMessageHandler(quiet);
    PictureDecoding::prepare();
}

void TestPictureCorpus::cleanupTestCase()
{
    HeifPicture::release();
    qInstallMessageHandler(nullptr);
}

void TestPictureCorpus::corpus_data()
{
    QTest::addColumn<QList<QByteArray>>("files");

    const QList<QByteArray> all = seeds();
    const QStringList names{QStringLiteral("JPEG"),       QStringLiteral("JPEG with Exif"),
                            QStringLiteral("grey JPEG"),  QStringLiteral("GIF"),
                            QStringLiteral("24-bit BMP"), QStringLiteral("8-bit BMP"),
                            QStringLiteral("1-bit BMP")};
    for (int s = 0; s < all.size(); ++s) {
        const QByteArray &seed = all.at(s);
        QList<QByteArray> cut;
        for (int length = 0; length < seed.size(); ++length)
            cut << seed.left(length);
        QTest::newRow(qPrintable(names.at(s) + QStringLiteral(" cut at every length"))) << cut;

        // The same mutants on every run and machine.
        QRandomGenerator random(quint32(1000 + s));
        QList<QByteArray> flipped;
        for (int i = 0; i < 250; ++i) {
            flipped << withBytesChanged(seed, random);
        }
        QTest::newRow(qPrintable(names.at(s) + QStringLiteral(" with bytes changed"))) << flipped;
    }

    // Decoders of their own: libheif for HEIF, libjpeg and littleCMS for CMYK and profiles.
    const QImage small = PictureFiles::redBlue(24, 16);
    const QList<std::pair<QByteArray, QByteArray>> more{
        {"HEIC", HeifFiles::encoded(small, HeifFiles::Codec::Hevc)},
        {"AVIF", HeifFiles::encoded(small, HeifFiles::Codec::Av1)},
        {"CMYK JPEG", ColourFiles::cmykJpeg({{0, 255, 255, 0}, {255, 255, 0, 0}}, 12, 16,
                                            ColourFiles::cmykTables(2, 2), true)},
        {"JPEG with a profile", ColourFiles::withIccProfile(PictureFiles::encoded(small, "JPG"),
                                                            ColourFiles::adobeRgbCompatible())},
    };
    for (const auto &[name, seed] : more) {
        // About 400 cuts spread over the file.
        QList<QByteArray> cut;
        const int step = std::max(1, int(seed.size() / 400));
        for (int length = 0; length < seed.size(); length += step)
            cut << seed.left(length);
        QTest::newRow((name + " cut at 400 lengths").constData()) << cut;
        QRandomGenerator random(quint32(seed.size()));
        QList<QByteArray> flipped;
        for (int i = 0; i < 250; ++i)
            flipped << withBytesChanged(seed, random);
        QTest::newRow((name + " with bytes changed").constData()) << flipped;
    }

    // Sizes and counts in the headers that do not fit the data that follows.
    const QByteArray bmp = all.at(4);
    const QByteArray bmp8 = all.at(5);
    QTest::newRow("BMP headers lying") << QList<QByteArray>{
        setLE32(bmp, 18, 0x7fffffff),              // width
        setLE32(bmp, 22, 0x7fffffff),              // height
        setLE32(bmp, 22, 0x80000000),              // most negative height (top-down)
        setLE32(setLE32(bmp, 18, 5000), 22, 5000), // 25 megapixels of missing data
        setLE32(bmp, 18, 0),                       // no width
        setLE16(bmp, 28, 0),                       // 0 bits a pixel
        setLE16(bmp, 28, 64),                      // 64 bits a pixel
        setLE32(bmp, 30, 3),                       // bit fields without masks
        setLE32(bmp, 10, 0xfffffff0),              // data far beyond the end
        setLE32(bmp, 14, 0xffff),                  // header size beyond the file
        setLE32(bmp8, 46, 0xffffffff),             // colours used
        setLE32(bmp8, 30, 1),                      // RLE8 over plain data
        setLE32(bmp8, 30, 2),                      // RLE4 over plain data
    };
    const QByteArray gif = all.at(3);
    QTest::newRow("GIF headers lying") << QList<QByteArray>{
        setLE16(gif, 6, 0xffff),                       // screen width
        setLE16(setLE16(gif, 6, 0xffff), 8, 0xffff),   // screen size
        setLE16(setLE16(gif, 32, 0xffff), 34, 0xffff), // image size
        setLE16(gif, 28, 0xfff0),                      // image left beyond the screen
        [&] {
            QByteArray b = gif;
            b[37] = char(12);
            return b;
        }(), // LZW code size 12
        [&] {
            QByteArray b = gif;
            b[37] = char(0);
            return b;
        }(), // LZW code size 0
        [&] {
            QByteArray b = gif;
            b[10] = char(0x87);
            return b;
        }(), // table of 256 colours
    };
    const QByteArray jpeg = all.at(0);
    QTest::newRow("JPEG headers lying") << QList<QByteArray>{
        setJpegSize(jpeg, 0xffff, 0xffff),
        setJpegSize(jpeg, 0, 16),
        setJpegSize(jpeg, 24, 0),
        setJpegSize(jpeg, 4000, 4000),
    };
}

// Every format the loader reads, whole and cut short at points spread over the file: the whole
// file loads, and no cut-off one passes for a picture.
void TestPictureCorpus::cutOff_data()
{
    QTest::addColumn<QByteArray>("whole");
    QTest::addColumn<int>("percent"); // how much of the file is left; 100: all of it

    const QImage image = noise();
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    QList<std::pair<QByteArray, QByteArray>> samples; // format, whole file
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        QByteArray whole;
        if (writable.contains(format))
            whole = PictureFiles::encoded(image, format.constData());
        else if (format == "gif")
            whole = PictureFiles::plainGif(image);
        samples.append({format, whole});
    }
    samples.append({"heic", HeifFiles::encoded(image, HeifFiles::Codec::Hevc)});
    samples.append({"avif", HeifFiles::encoded(image, HeifFiles::Codec::Av1)});
    samples.append({"lossless webp", PictureFiles::losslessWebp(image)});
    for (const auto &[format, whole] : samples) {
        for (const int percent : {100, 5, 25, 50, 75, 90, 99}) {
            const QByteArray row = format + " " + QByteArray::number(percent) + "%";
            QTest::newRow(row.constData()) << whole << percent;
        }
    }
    const std::pair<const char *, char> plain[] = {
        {"plain PBM", '1'}, {"plain PGM", '2'}, {"plain PPM", '3'}};
    for (const auto &[name, magic] : plain) {
        const QByteArray whole = plainPnm(image, magic);
        for (const int percent : {100, 5, 25, 50, 75, 90, 99}) {
            const QByteArray row = QByteArray(name) + " " + QByteArray::number(percent) + "%";
            QTest::newRow(row.constData()) << whole << percent;
        }
    }
}

void TestPictureCorpus::cutOff()
{
    QFETCH(QByteArray, whole);
    QFETCH(int, percent);
    if (whole.isEmpty())
        QSKIP("no sample of this format: Qt cannot write it and the tests have none");

    const LoadedPicture result =
        PictureDecoding::decode(whole.left(whole.size() * percent / 100), QSize());
    if (percent == 100) {
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        // Icons are written at the icon sizes of their format.
        const QSize written = QImage::fromData(whole).size();
        QCOMPARE(result.picture.size(), written.isEmpty() ? noise().size() : written);
    } else {
        QVERIFY2(result.picture.isNull(), "a cut-off file passed for a picture");
        QVERIFY(!result.error.isEmpty());
    }
}

void TestPictureCorpus::corpus()
{
    QFETCH(QList<QByteArray>, files);

    for (const QByteArray &bytes : files) {
        const LoadedPicture result = PictureDecoding::decode(bytes, QSize());
        // Either a picture or a reason, never neither.
        QCOMPARE(result.picture.isNull(), !result.error.isEmpty());
    }
}

QTEST_MAIN(TestPictureCorpus)
#include "tst_picturecorpus.moc"
