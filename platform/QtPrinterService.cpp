#include "platform/QtPrinterService.h"

#include "core/Length.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>

#include <cerrno>

namespace {
constexpr int twipsUnit = 1;
// Qt's CUPS print engine takes the job's options as a list: name, value, name, value...
constexpr auto cupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);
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
    m_page.addPicture(picture, QRectF(x, y, width, height));
    return true;
}

bool QtPrinterService::drawBox(float x1, float y1, float x2, float y2, int colour)
{
    m_page.addBox(QPointF(x1, y1), QPointF(x2, y2), colour);
    return true;
}

bool QtPrinterService::drawCircle(float centreX, float centreY, float radius)
{
    m_page.addCircle(QPointF(centreX, centreY), radius);
    return true;
}

bool QtPrinterService::endDocument()
{
    PageRenderer page = std::exchange(m_page, {});
    m_error.clear();

    if (const QString reason = unavailableReason(); !reason.isEmpty())
        return fail(reason);

    // Coordinates start at the paper's corner; no margin of Qt's shifts them.
    m_printer.setFullPage(true);
    keepPrintedSize();
    QPainter painter;
    if (!painter.begin(&m_printer))
        return fail(cannotStartReason());
    const QSizeF paper =
        m_printer.pageLayout().fullRect(QPageLayout::Inch).size() * Length::twipsPerInch;
    page.paint(&painter, paper,
               PageRenderer::twipsToDevice(m_printer.logicalDpiX(), m_printer.logicalDpiY()));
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

// Says why the page could not start without touching the output: opening a PDF file only to
// read its error would empty a file the user may want to keep.
QString QtPrinterService::cannotStartReason() const
{
    if (m_printer.outputFormat() != QPrinter::PdfFormat)
        return QStringLiteral("The printer \"%1\" could not start the page.")
            .arg(m_printer.printerName());
    const QFileInfo file(m_printer.outputFileName());
    const QFileInfo folder(file.absolutePath());
    int reason = 0;
    if (!folder.exists())
        reason = ENOENT;
    else if (!folder.isDir())
        reason = ENOTDIR;
    else if (file.isDir())
        reason = EISDIR;
    else if (file.exists() ? !file.isWritable() : !folder.isWritable())
        reason = EACCES;
    const QString why =
        reason ? qt_error_string(reason) : QStringLiteral("the file could not be written");
    return QStringLiteral("Cannot write \"%1\": %2").arg(file.absoluteFilePath(), why);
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
