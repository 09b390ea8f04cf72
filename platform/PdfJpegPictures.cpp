#include "platform/PdfJpegPictures.h"

#include <QBuffer>
#include <QIODevice>
#include <QImageReader>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>

#include <jpeglib.h>
#include <lcms2.h>
#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace {
// The stand-ins' pixels: this signature, then one pixel that numbers the stand-in. Not grey, so
// that Qt keeps them as RGB samples.
constexpr QRgb signature[] = {0x534c45, 0x455649, 0x54a5a5, 0x17e0c3, 0xd23b91};
constexpr int signatureLength = int(std::size(signature));

QImage makeStandIn(qsizetype number)
{
    QImage standIn(signatureLength + 1, 1, QImage::Format_RGB32);
    for (int i = 0; i < signatureLength; ++i)
        standIn.setPixel(i, 0, signature[i]);
    standIn.setPixel(signatureLength, 0, qRgb(int(number & 0xff), int(number >> 8 & 0xff), 0x5a));
    return standIn;
}

// The samples of a stand-in as Qt writes them into the PDF: 8-bit RGB.
std::string samplesOf(const QImage &standIn)
{
    std::string samples;
    for (int x = 0; x < standIn.width(); ++x) {
        const QRgb pixel = standIn.pixel(x, 0);
        samples += char(qRed(pixel));
        samples += char(qGreen(pixel));
        samples += char(qBlue(pixel));
    }
    return samples;
}

// libjpeg reports a fatal error by calling error_exit, which must not return.
struct HeaderReading
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf failed{};
};

void failReading(j_common_ptr info)
{
    std::longjmp(static_cast<HeaderReading *>(info->client_data)->failed, 1);
}

void ignoreMessage(j_common_ptr, int) {}

struct Header
{
    int width = 0;
    int height = 0;
    int components = 0;
    bool inverted = false;
    QByteArray iccProfile;
};

// What libjpeg reads before the first scan; empty for data that is no JPEG or one that a PDF's
// DCTDecode does not take (12-bit samples, arithmetic coding, other numbers of components).
std::optional<Header> readHeader(const QByteArray &fileBytes)
{
    // On the heap: after a longjmp only memory, not the locals, is sure to hold its values.
    const auto reading = std::make_unique<HeaderReading>();
    jpeg_decompress_struct &info = reading->info;
    info.err = jpeg_std_error(&reading->errors);
    reading->errors.error_exit = failReading;
    reading->errors.emit_message = ignoreMessage;
    info.client_data = reading.get();
    if (setjmp(reading->failed)) {
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(fileBytes.constData()),
                 static_cast<unsigned long>(fileBytes.size()));
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xffff);
    jpeg_read_header(&info, TRUE);
    std::optional<Header> header;
    const int components = info.num_components;
    if (info.data_precision == 8 && !info.arith_code &&
        (components == 1 || components == 3 || components == 4)) {
        header = Header{int(info.image_width), int(info.image_height), components,
                        components == 4 && info.saw_Adobe_marker, QByteArray()};
        JOCTET *profile = nullptr;
        unsigned int length = 0;
        if (jpeg_read_icc_profile(&info, &profile, &length)) {
            header->iccProfile = QByteArray(reinterpret_cast<const char *>(profile), length);
            free(profile);
        }
    }
    jpeg_destroy_decompress(&info);
    return header;
}

// Whether a PDF reader can take the profile for pictures of these components: the loader takes a
// picture whose profile littleCMS cannot read as plain sRGB, and so does the PDF.
bool fits(const QByteArray &iccProfile, int components)
{
    if (iccProfile.isEmpty())
        return false;
    const cmsHPROFILE profile =
        cmsOpenProfileFromMem(iccProfile.constData(), cmsUInt32Number(iccProfile.size()));
    if (!profile)
        return false;
    const cmsColorSpaceSignature space = cmsGetColorSpace(profile);
    cmsCloseProfile(profile);
    return (components == 1 && space == cmsSigGrayData) ||
           (components == 3 && space == cmsSigRgbData) ||
           (components == 4 && space == cmsSigCmykData);
}

// The Exif orientation's turn as the loader applies it (mirrored, then turned a quarter
// clockwise), from the stored picture's unit square to the upright picture's, both in PDF's
// space, which runs upwards.
QTransform uprightTurn(QImageIOHandler::Transformations orientation)
{
    const QTransform upwards(1, 0, 0, -1, 0, 1);
    QTransform downwards;
    if (orientation.testFlag(QImageIOHandler::TransformationMirror))
        downwards *= QTransform(-1, 0, 0, 1, 1, 0);
    if (orientation.testFlag(QImageIOHandler::TransformationFlip))
        downwards *= QTransform(1, 0, 0, -1, 0, 1);
    if (orientation.testFlag(QImageIOHandler::TransformationRotate90))
        downwards *= QTransform(0, 1, -1, 0, 1, 0);
    return upwards * downwards * upwards;
}

QImageIOHandler::Transformations orientationOf(const QByteArray &fileBytes)
{
    QBuffer buffer;
    buffer.setData(fileBytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoTransform(true);
    return reader.transformation();
}

// qpdf writes the amended PDF straight into the output.
class DevicePipeline final : public Pipeline
{
public:
    explicit DevicePipeline(QIODevice &out)
        : Pipeline("Sleevit page", nullptr)
        , m_out(out)
    {}

    void write(unsigned char const *data, size_t length) override
    {
        if (m_out.write(reinterpret_cast<const char *>(data), qint64(length)) != qint64(length))
            throw std::runtime_error(m_out.errorString().toStdString());
    }
    void finish() override {}

private:
    QIODevice &m_out;
};

QPDFObjectHandle name(const char *text)
{
    return QPDFObjectHandle::newName(text);
}

QPDFObjectHandle integer(int value)
{
    return QPDFObjectHandle::newInteger(value);
}
} // namespace

QImage PdfJpegPictures::standInFor(const QImage &picture, const QByteArray &fileBytes)
{
    // A built-in picture has no file.
    if (fileBytes.isEmpty())
        return {};
    for (const Jpeg &jpeg : std::as_const(m_jpegs)) {
        if (jpeg.fileBytes == fileBytes)
            return jpeg.standIn;
    }
    const std::optional<Header> header = readHeader(fileBytes);
    if (!header)
        return {};
    const QImageIOHandler::Transformations orientation = orientationOf(fileBytes);
    const QSize stored(header->width, header->height);
    const QSize upright = orientation.testFlag(QImageIOHandler::TransformationRotate90)
                              ? stored.transposed()
                              : stored;
    // Not the picture that was loaded from these bytes: its pixels print.
    if (upright != picture.size())
        return {};
    Jpeg jpeg{fileBytes,
              makeStandIn(m_jpegs.size()),
              header->width,
              header->height,
              header->components,
              header->inverted,
              fits(header->iccProfile, header->components) ? header->iccProfile : QByteArray(),
              uprightTurn(orientation)};
    m_jpegs.append(jpeg);
    return jpeg.standIn;
}

// The photo's data as it is, in its own colours: the profile it carries, or the device's colours.
QPDFObjectHandle PdfJpegPictures::imageOf(QPDF &document, const Jpeg &jpeg)
{
    // Kept by m_jpegs until the PDF is written: no copy.
    const auto data = std::make_shared<Buffer>(
        reinterpret_cast<unsigned char *>(const_cast<char *>(jpeg.fileBytes.constData())),
        size_t(jpeg.fileBytes.size()));
    QPDFObjectHandle image = document.newStream();
    QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
    dict.replaceKey("/Type", name("/XObject"));
    dict.replaceKey("/Subtype", name("/Image"));
    dict.replaceKey("/Width", integer(jpeg.width));
    dict.replaceKey("/Height", integer(jpeg.height));
    dict.replaceKey("/BitsPerComponent", integer(8));
    const char *device = jpeg.components == 1   ? "/DeviceGray"
                         : jpeg.components == 3 ? "/DeviceRGB"
                                                : "/DeviceCMYK";
    if (jpeg.iccProfile.isEmpty()) {
        dict.replaceKey("/ColorSpace", name(device));
    } else {
        QPDFObjectHandle profile = document.newStream(jpeg.iccProfile.toStdString());
        profile.getDict().replaceKey("/N", integer(jpeg.components));
        profile.getDict().replaceKey("/Alternate", name(device));
        dict.replaceKey("/ColorSpace", QPDFObjectHandle::newArray({name("/ICCBased"), profile}));
    }
    if (jpeg.inverted) {
        std::vector<QPDFObjectHandle> decode;
        for (int i = 0; i < jpeg.components; ++i) {
            decode.push_back(integer(1));
            decode.push_back(integer(0));
        }
        dict.replaceKey("/Decode", QPDFObjectHandle::newArray(decode));
    }
    image.replaceDict(dict);
    image.replaceStreamData(data, name("/DCTDecode"), QPDFObjectHandle::newNull());
    return image;
}

// The photo as stored, turned upright within the unit square where its stand-in was drawn.
QPDFObjectHandle PdfJpegPictures::placedOf(QPDF &document, const Jpeg &jpeg)
{
    const QTransform &t = jpeg.upright;
    QPDFObjectHandle placed =
        document.newStream(QStringLiteral("q %1 %2 %3 %4 %5 %6 cm /Photo Do Q")
                               .arg(qRound(t.m11()))
                               .arg(qRound(t.m12()))
                               .arg(qRound(t.m21()))
                               .arg(qRound(t.m22()))
                               .arg(qRound(t.dx()))
                               .arg(qRound(t.dy()))
                               .toStdString());
    QPDFObjectHandle dict = placed.getDict();
    dict.replaceKey("/Type", name("/XObject"));
    dict.replaceKey("/Subtype", name("/Form"));
    dict.replaceKey("/BBox",
                    QPDFObjectHandle::newArray({integer(0), integer(0), integer(1), integer(1)}));
    QPDFObjectHandle photo = QPDFObjectHandle::newDictionary();
    photo.replaceKey("/Photo", imageOf(document, jpeg));
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", photo);
    dict.replaceKey("/Resources", resources);
    return placed;
}

const PdfJpegPictures::Jpeg *PdfJpegPictures::standingInAt(QPDFObjectHandle object) const
{
    if (!object.isStream() || !object.getDict().getKey("/Subtype").isNameAndEquals("/Image") ||
        object.getDict().getKey("/Height").getIntValueAsInt() != 1)
        return nullptr;
    const std::shared_ptr<Buffer> samples = object.getStreamData(qpdf_dl_generalized);
    const std::string found(reinterpret_cast<const char *>(samples->getBuffer()),
                            samples->getSize());
    for (const Jpeg &jpeg : m_jpegs) {
        if (found == samplesOf(jpeg.standIn))
            return &jpeg;
    }
    return nullptr;
}

bool PdfJpegPictures::amend(const QByteArray &pdf, QIODevice &out, QString *error) const
{
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        document.processMemoryFile("page", pdf.constData(), size_t(pdf.size()));
        std::set<const Jpeg *> placed;
        for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(document).getAllPages()) {
            QPDFObjectHandle xObjects = page.getAttribute("/Resources", false).getKey("/XObject");
            if (!xObjects.isDictionary())
                continue;
            for (const std::string &key : xObjects.getKeys()) {
                if (const Jpeg *jpeg = standingInAt(xObjects.getKey(key))) {
                    xObjects.replaceKey(key, placedOf(document, *jpeg));
                    placed.insert(jpeg);
                }
            }
        }
        // Qt writes every picture drawn, even off the paper: a stand-in it did not write would
        // mean the page is not what was drawn.
        if (qsizetype(placed.size()) != m_jpegs.size()) {
            *error = QStringLiteral("A photo could not be put on the page.");
            return false;
        }
        DevicePipeline pipeline(out);
        QPDFWriter writer(document);
        writer.setOutputPipeline(&pipeline);
        // Qt's streams go as they are; only the new, plain ones are compressed.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setCompressStreams(true);
        writer.write();
    } catch (const std::exception &e) {
        *error = QString::fromStdString(e.what());
        return false;
    }
    return true;
}
