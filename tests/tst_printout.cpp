// Prints real pages, to a PDF file and through a private CUPS daemon, and measures on the
// rendered page where the pictures, frames and circles landed.
#include "core/PrintJob.h"
#include "core/SlotRendering.h"
#include "platform/QtPrinterService.h"
#include "support/PageMeasure.h"
#include "support/PrivateCups.h"
#include "support/RecordingMessageBox.h"
#include "support/ScriptedPrinterDialog.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

namespace {
enum class Route { Pdf, Cups };
const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
// At 1200 dpi a pixel is 0.021 mm, well below the tolerance.
constexpr int dpi = 1200;
constexpr double toleranceMm = 0.05;

QImage solidRed()
{
    QImage red(300, 300, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    return red;
}

// A 12 cm square in slot A with its frame.
SlotInputs framedSquareInSlotA()
{
    return {QStringLiteral("12"),
            QStringLiteral("12"),
            QStringLiteral("4"),
            QStringLiteral("1"),
            solidRed(),
            true,
            false};
}
} // namespace

Q_DECLARE_METATYPE(Route)

class TestPrintout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void geometry_data();
    void geometry();
    void unwritablePdfFile();
    void queueRemovedAfterTheDialog();

private:
    void setUp(QPrinter &printer, Route route, const QString &pdf);
    QString printedPage(Route route, const QString &pdf);

    PrivateCups m_cups;
    QTemporaryDir m_dir;
};

void TestPrintout::initTestCase()
{
    QVERIFY2(m_cups.start(), "the private CUPS daemon did not start");
    QVERIFY(m_dir.isValid());
}

void TestPrintout::setUp(QPrinter &printer, Route route, const QString &pdf)
{
    if (route == Route::Pdf) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    } else {
        printer.setPrinterName(QString::fromLatin1(PrivateCups::queue));
        QCOMPARE(printer.printerName(), QString::fromLatin1(PrivateCups::queue));
        QFile::remove(m_cups.page());
    }
}

QString TestPrintout::printedPage(Route route, const QString &pdf)
{
    if (route == Route::Pdf)
        return pdf;
    if (!m_cups.waitForEmptyQueue())
        return {};
    return m_cups.page();
}

void TestPrintout::geometry_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::newRow("PDF file, A4") << Route::Pdf << QPageSize::A4;
    QTest::newRow("PDF file, Letter") << Route::Pdf << QPageSize::Letter;
    QTest::newRow("CUPS queue, A4") << Route::Cups << QPageSize::A4;
    QTest::newRow("CUPS queue, Letter") << Route::Cups << QPageSize::Letter;
}

void TestPrintout::geometry()
{
    QFETCH(Route, route);
    QFETCH(QPageSize::PageSizeId, paper);

    const QString pdf = m_dir.filePath(QStringLiteral("page.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer, route, pdf);
    printer.setPageSize(QPageSize(paper));
    QtPrinterService service(printer);
    ScriptedPrinterDialog dialog;
    RecordingMessageBox messages;

    // A: a square with its frame; B: a fractional size with its circle.
    const SlotInputs a = framedSquareInSlotA();
    const SlotInputs b{QStringLiteral("11,8"),
                       QStringLiteral("11,8"),
                       QStringLiteral("4,5"),
                       QStringLiteral("14"),
                       solidRed(),
                       false,
                       true};
    QCOMPARE(PrintJob(dialog, service, messages).run({a, b}, swedish), PrintJob::Outcome::Printed);
    QVERIFY(messages.shown.isEmpty());
    const QString page = printedPage(route, pdf);
    QVERIFY2(QFile::exists(page), "no page was printed");

    const PageMeasure measure(page, dpi);
    // The paper the user chose, not shrunk or swapped on the way.
    const QSizeF paperPoints = measure.paperPoints();
    QVERIFY2(std::abs(paperPoints.width() - QPageSize(paper).sizePoints().width()) <= 0.5 &&
                 std::abs(paperPoints.height() - QPageSize(paper).sizePoints().height()) <= 0.5,
             qPrintable(QStringLiteral("paper is %1 x %2 points")
                            .arg(paperPoints.width())
                            .arg(paperPoints.height())));
    auto px = [&](double twips) {
        return measure.pixels(twips);
    };
    QStringList report;
    auto check = [&](const QString &what, std::optional<double> measured, double nominalTwips) {
        QVERIFY2(measured, qPrintable(what + QStringLiteral(" not found")));
        const double error = measure.millimetres(*measured - px(nominalTwips));
        report << QStringLiteral("%1 %2").arg(what).arg(error, 0, 'f', 3);
        QVERIFY2(std::abs(error) <= toleranceMm,
                 qPrintable(QStringLiteral("%1 is %2 mm off").arg(what).arg(error, 0, 'f', 4)));
    };
    // Each strip crosses one side of the picture and its frame line, a tenth of the way along
    // the side, clear of the circle.
    auto side = [&](const QString &slot, const SlotGeometry &g, bool framed) {
        const double row = px(g.Y + g.H / 10);
        const double column = px(g.X + g.W / 10);
        const struct
        {
            const char *name;
            Qt::Orientation across;
            double edge, along, frame;
            bool insideAfter;
        } sides[] = {{"left", Qt::Horizontal, g.X, row, g.X - 5, true},
                     {"right", Qt::Horizontal, g.right(), row, g.right() + 5, false},
                     {"top", Qt::Vertical, g.Y, column, g.Y - 5, true},
                     {"bottom", Qt::Vertical, g.bottom(), column, g.bottom() + 5, false}};
        for (const auto &s : sides) {
            const PageMeasure::Strip strip = measure.strip(s.across, px(s.edge), s.along);
            const QString name = slot + QLatin1Char(' ') + QLatin1String(s.name);
            check(name + QStringLiteral(" edge"), strip.pictureEdge(s.insideAfter), s.edge);
            if (framed)
                check(name + QStringLiteral(" frame"), strip.lineCentre(), s.frame);
            else
                QVERIFY2(!strip.lineCentre(), qPrintable(name + QStringLiteral(": a frame")));
        }
    };

    const SlotGeometry ga = *slot_measure(a, swedish);
    side(QStringLiteral("A"), ga, true);
    const SlotGeometry gb = *slot_measure(b, swedish);
    side(QStringLiteral("B"), gb, false);

    const double cx = gb.X + gb.W / 2;
    const double cy = gb.Y + gb.H / 2;
    const double r = gb.W / 2;
    const auto left = measure.strip(Qt::Horizontal, px(cx - r), px(cy)).lineCentre();
    const auto right = measure.strip(Qt::Horizontal, px(cx + r), px(cy)).lineCentre();
    const auto top = measure.strip(Qt::Vertical, px(cy - r), px(cx)).lineCentre();
    const auto bottom = measure.strip(Qt::Vertical, px(cy + r), px(cx)).lineCentre();
    QVERIFY(left && right && top && bottom);
    check(QStringLiteral("B circle centre x"), (*left + *right) / 2, cx);
    check(QStringLiteral("B circle centre y"), (*top + *bottom) / 2, cy);
    check(QStringLiteral("B circle radius across"), (*right - *left) / 2, r);
    check(QStringLiteral("B circle radius down"), (*bottom - *top) / 2, r);

    qInfo("placement errors (mm): %s", qPrintable(report.join(QStringLiteral(", "))));
}

void TestPrintout::unwritablePdfFile()
{
    const QString pdf = m_dir.filePath(QStringLiteral("no such folder/page.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer, Route::Pdf, pdf);
    QtPrinterService service(printer);
    ScriptedPrinterDialog dialog;
    RecordingMessageBox messages;

    const SlotInputs a = framedSquareInSlotA();
    QCOMPARE(PrintJob(dialog, service, messages).run({a}, swedish),
             PrintJob::Outcome::PrinterFailed);
    QCOMPARE(messages.shown.size(), 1);
    const QString text = messages.shown.first().text;
    QVERIFY2(text.contains(pdf) && text.contains(QStringLiteral("No such file or directory")),
             qPrintable(text));
    QCOMPARE(messages.shown.first().icon, MessageBox::Icon::Warning);
    QVERIFY(!QFile::exists(pdf));
}

void TestPrintout::queueRemovedAfterTheDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer, Route::Cups, {});
    QtPrinterService service(printer);
    RecordingMessageBox messages;
    ScriptedPrinterDialog dialog;

    QVERIFY(m_cups.removeQueue());
    const SlotInputs a = framedSquareInSlotA();
    const PrintJob::Outcome outcome = PrintJob(dialog, service, messages).run({a}, swedish);
    QVERIFY(m_cups.addQueue());
    QCOMPARE(outcome, PrintJob::Outcome::PrinterFailed);
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY2(messages.shown.first().text.contains(QLatin1String(PrivateCups::queue)),
             qPrintable(messages.shown.first().text));
    // Nothing was sent: once the queue is back and idle, still no page.
    QVERIFY(m_cups.waitForEmptyQueue());
    QVERIFY(!QFile::exists(m_cups.page()));
}

QTEST_MAIN(TestPrintout)
#include "tst_printout.moc"
