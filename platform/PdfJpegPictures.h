#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QTransform>

class QIODevice;
class QPDF;
class QPDFObjectHandle;

// The JPEG photos of one page, which go into its PDF as their files' own data (DCTDecode), never
// decoded and compressed again: the printed pixels are the photographer's, and printing costs
// little more than reading the file. Qt's PDF writer takes only pixels, so while the page is
// painted each photo is a tiny stand-in picture of its own, placed, clipped and calibrated as the
// photo would be; amend() then has qpdf put each photo's data in place of its stand-in, with its
// embedded colour profile as an ICCBased colour space and its Exif orientation as a turn.
class PdfJpegPictures
{
public:
    // A stand-in for picture when fileBytes is a JPEG that a PDF carries as it is (8-bit Huffman
    // coded, baseline or progressive, grey, colour, CMYK or YCCK) and that, turned upright, is the
    // picture's size; a null image when the picture must be painted from its pixels. A photo that
    // is drawn twice has one stand-in, and goes into the PDF once.
    QImage standInFor(const QImage &picture, const QByteArray &fileBytes);
    bool isEmpty() const { return m_jpegs.isEmpty(); }
    void clear() { m_jpegs.clear(); }

    // Writes pdf, as Qt wrote it with the stand-ins, to out with each photo's data in place of its
    // stand-in. False, with the reason in error, when qpdf cannot read or write it.
    bool amend(const QByteArray &pdf, QIODevice &out, QString *error) const;

private:
    struct Jpeg
    {
        QByteArray fileBytes;
        QImage standIn;
        int width = 0; // as stored, before the Exif orientation
        int height = 0;
        int components = 0;
        bool inverted = false; // CMYK as Adobe software writes it: 0 is full ink
        QByteArray iccProfile; // empty unless it fits the components and littleCMS reads it
        // From the stored picture's unit square to the upright picture's, in PDF's upward space.
        QTransform upright;
    };

    static QPDFObjectHandle imageOf(QPDF &document, const Jpeg &jpeg);
    static QPDFObjectHandle placedOf(QPDF &document, const Jpeg &jpeg);
    // The photo whose stand-in the PDF object is, if it is one.
    const Jpeg *standingInAt(QPDFObjectHandle object) const;

    QList<Jpeg> m_jpegs;
};
