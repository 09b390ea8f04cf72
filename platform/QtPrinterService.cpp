#include "platform/QtPrinterService.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
constexpr int twipsUnit = 1;
constexpr double twipsPerInch = 1440;
// Qt's CUPS print engine takes the job's options as a list: name, value, name, value...
constexpr auto cupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Pictures are opaque: transparent parts print white, never what lies beneath.
QImage opaque(const QImage &picture)
{
    if (!picture.hasAlphaChannel())
        return picture;
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    return flat;
}
} // namespace

QtPrinterService::QtPrinterService(QPrinter &printer)
    : m_printer(printer)
{}

bool QtPrinterService::setDrawingSetting(int value)
{
    if (value != twipsUnit)
        return fail(QStringLiteral("Coordinate unit %1 is not supported.").arg(value));
    return true;
}

bool QtPrinterService::drawPicture(const QImage &picture, float x, float y, double width,
                                   double height)
{
    if (picture.isNull())
        return fail(QStringLiteral("The slot has no picture to print."));
    m_page.append({Drawing::Kind::Picture, QRectF(x, y, width, height), opaque(picture), {}});
    return true;
}

bool QtPrinterService::drawBox(float x1, float y1, float x2, float y2, int colour)
{
    m_page.append({Drawing::Kind::Box,
                   QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized(),
                   {},
                   QColor(QRgb(colour))});
    return true;
}

bool QtPrinterService::drawCircle(float centreX, float centreY, float radius)
{
    const QPointF centre(centreX, centreY);
    const QPointF corner(radius, radius);
    m_page.append(
        {Drawing::Kind::Circle, QRectF(centre - corner, centre + corner), {}, QColor(Qt::black)});
    return true;
}

bool QtPrinterService::endDocument()
{
    const QList<Drawing> page = std::exchange(m_page, {});
    m_error.clear();

    if (const QString reason = unavailableReason(); !reason.isEmpty())
        return fail(reason);

    // Coordinates start at the paper's corner; no margin of Qt's shifts them.
    m_printer.setFullPage(true);
    keepPrintedSize();
    QPainter painter;
    if (!painter.begin(&m_printer)) {
        if (m_printer.outputFormat() == QPrinter::PdfFormat) {
            QFile file(m_printer.outputFileName());
            file.open(QIODevice::WriteOnly);
            return fail(QStringLiteral("Cannot write \"%1\": %2")
                            .arg(QFileInfo(file).absoluteFilePath(), file.errorString()));
        }
        return fail(QStringLiteral("The printer \"%1\" could not start the page.")
                        .arg(m_printer.printerName()));
    }
    painter.scale(m_printer.logicalDpiX() / twipsPerInch, m_printer.logicalDpiY() / twipsPerInch);
    for (const Drawing &drawing : page)
        paint(painter, drawing);
    if (!painter.end())
        return fail(QStringLiteral("The printer \"%1\" could not finish the page.")
                        .arg(m_printer.printerName()));
    return true;
}

void QtPrinterService::abortDocument()
{
    m_page.clear();
}

bool QtPrinterService::fail(const QString &reason)
{
    m_error = reason;
    return false;
}

// A queue removed after the dialog would otherwise swallow the page without a word.
QString QtPrinterService::unavailableReason() const
{
    if (m_printer.outputFormat() != QPrinter::NativeFormat)
        return {};
    if (QPrinterInfo::printerInfo(m_printer.printerName()).isNull())
        return QStringLiteral("The printer \"%1\" is not available.").arg(m_printer.printerName());
    return {};
}

// A ruler on the paper must agree with the fields, so CUPS must not shrink the page to fit.
void QtPrinterService::keepPrintedSize()
{
    if (m_printer.outputFormat() != QPrinter::NativeFormat)
        return;
    QPrintEngine *engine = m_printer.printEngine();
    QStringList options = engine->property(cupsOptionsKey).toStringList();
    for (const auto &[name, value] :
         {std::pair{"fit-to-page", "false"}, {"print-scaling", "none"}}) {
        const qsizetype at = options.indexOf(QLatin1String(name));
        if (at >= 0 && at % 2 == 0 && at + 1 < options.size())
            options[at + 1] = QLatin1String(value);
        else
            options << QLatin1String(name) << QLatin1String(value);
    }
    engine->setProperty(cupsOptionsKey, options);
}

void QtPrinterService::paint(QPainter &painter, const Drawing &drawing) const
{
    switch (drawing.kind) {
    case Drawing::Kind::Picture:
        painter.drawImage(drawing.rect, drawing.picture);
        break;
    case Drawing::Kind::Box:
    case Drawing::Kind::Circle: {
        QPen pen(drawing.colour, penWidthTwips);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        if (drawing.kind == Drawing::Kind::Box)
            painter.drawRect(drawing.rect);
        else
            painter.drawEllipse(drawing.rect);
        break;
    }
    }
}
