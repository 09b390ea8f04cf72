#include "platform/QtPrinterService.h"

#include "core/CalibrationStore.h"
#include "core/Length.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>

#include <cerrno>

namespace {
// Qt's CUPS print engine takes the job's options as a list: name, value, name, value...
constexpr auto cupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);
} // namespace

QtPrinterService::QtPrinterService(QPrinter &printer, const CalibrationStore *calibrations)
    : m_printer(printer)
    , m_calibrations(calibrations)
{}

bool QtPrinterService::setDrawingSetting(int value)
{
    return m_page.setDrawingSetting(value);
}

bool QtPrinterService::drawPicture(const QImage &picture, float x, float y, double width,
                                   double height)
{
    return m_page.drawPicture(picture, x, y, width, height);
}

bool QtPrinterService::drawBox(float x1, float y1, float x2, float y2, int colour)
{
    return m_page.drawBox(x1, y1, x2, y2, colour);
}

bool QtPrinterService::drawCircle(float centreX, float centreY, float radius)
{
    return m_page.drawCircle(centreX, centreY, radius);
}

bool QtPrinterService::drawTestSheet()
{
    return m_page.drawTestSheet();
}

QString QtPrinterService::errorString() const
{
    return m_error.isEmpty() ? m_page.errorString() : m_error;
}

QString QtPrinterService::printerName() const
{
    return m_printer.outputFormat() == QPrinter::NativeFormat ? m_printer.printerName() : QString();
}

QPageLayout QtPrinterService::pageLayout() const
{
    return m_printer.pageLayout();
}

QTransform QtPrinterService::calibration() const
{
    const QString name = printerName();
    if (!m_calibrations || name.isEmpty())
        return {};
    const std::optional<PrinterCalibration> found = m_calibrations->find(name);
    return found ? found->correction() : QTransform();
}

bool QtPrinterService::endDocument()
{
    const PageRenderer page = m_page.takePage();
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
    const QTransform exact =
        PageRenderer::twipsToDevice(m_printer.logicalDpiX(), m_printer.logicalDpiY());
    // The test sheet measures the printer as it is, so it is never corrected.
    page.paint(&painter, paper, page.hasTestSheet() ? exact : calibration() * exact);
    if (!painter.end())
        return fail(QStringLiteral("The printer \"%1\" could not finish the page.")
                        .arg(m_printer.printerName()));
    return true;
}

void QtPrinterService::abortDocument()
{
    m_page.abortDocument();
    m_error.clear();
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
