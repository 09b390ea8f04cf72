// A misaligned printer made true: through a private CUPS queue that moves and scales every page by
// a known amount, the test sheet is printed, measured on the rendered page as a ruler would, typed
// into the calibration window, and slot A's front insert then lands where it was meant. The exact
// queue beside it is not moved.
#include "core/CalibrationStore.h"
#include "core/Length.h"
#include "core/PrintJob.h"
#include "core/TestSheet.h"
#include "platform/IniFile.h"
#include "platform/QtPrinterService.h"
#include "settings/PrinterCalibrationWindow.h"
#include "support/FixedPlace.h"
#include "support/PageMeasure.h"
#include "support/PrivateCups.h"
#include "support/RecordingMessageBox.h"
#include "support/ScriptedPrinterDialog.h"

#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {
constexpr int dpi = 1200;
constexpr double toleranceMm = 0.1;
const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
// Slot A's front insert: 12 cm square at 4 cm, 1 cm, with its frame.
const SlotInputs frontInsert{QStringLiteral("12"),
                             QStringLiteral("12"),
                             QStringLiteral("4"),
                             QStringLiteral("1"),
                             {},
                             true,
                             false};

double mm(double twips)
{
    return Length::fromTwips(twips).millimetres();
}

QImage solidRed()
{
    QImage red(300, 300, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    return red;
}

// Where a point meant at a millimetre position lands on paper.
using Landing = std::function<double(double)>;
} // namespace

class TestCalibratedPrint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void misalignedPrinterMadeTrue();

private:
    QString print(const QString &queue, const std::function<bool(PrinterService &)> &draw);
    void checkFrontInsert(const QString &page, const Landing &landX, const Landing &landY,
                          const QString &what);
    double ruler(const PageMeasure &measure, Qt::Orientation across, double nominalMm,
                 double alongMm);

    PrivateCups m_cups;
    QTemporaryDir m_dir;
    IniFile m_ini;
    std::unique_ptr<FixedPlace> m_folder;
    std::unique_ptr<CalibrationStore> m_store;
    // Made once the private daemon is up, so it finds the daemon's queues.
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QtPrinterService> m_service;
};

void TestCalibratedPrint::initTestCase()
{
    QVERIFY2(m_cups.start(), "the private CUPS daemon did not start");
    QVERIFY(m_dir.isValid());
    m_folder = std::make_unique<FixedPlace>(m_dir.path());
    m_store = std::make_unique<CalibrationStore>(m_ini, *m_folder);
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_service = std::make_unique<QtPrinterService>(*m_printer, m_store.get());
}

// Prints one page on the queue and returns the page that came out of CUPS.
QString TestCalibratedPrint::print(const QString &queue,
                                   const std::function<bool(PrinterService &)> &draw)
{
    m_printer->setPrinterName(queue);
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    const bool misaligned = queue == QLatin1String(PrivateCups::misalignedQueue);
    const QString page = misaligned ? m_cups.misalignedPage() : m_cups.page();
    QFile::remove(page);
    if (!draw(*m_service))
        return {};
    const bool emptied =
        misaligned ? m_cups.waitForEmptyMisalignedQueue() : m_cups.waitForEmptyQueue();
    return emptied && QFile::exists(page) ? page : QString();
}

// Every edge and frame line of slot A's front insert within the tolerance of where it should land.
void TestCalibratedPrint::checkFrontInsert(const QString &page, const Landing &landX,
                                           const Landing &landY, const QString &what)
{
    const PageMeasure measure(page, dpi);
    auto px = [&](double millimetres) {
        return millimetres / 25.4 * dpi;
    };
    const double left = mm(4 * 567), top = mm(567), side = mm(12 * 567), gap = mm(5);
    const struct
    {
        const char *name;
        Qt::Orientation across;
        double edge, frame, along;
        bool horizontal, insideAfter;
    } edges[] = {
        {"left", Qt::Horizontal, left, left - gap, top + side / 10, true, true},
        {"right", Qt::Horizontal, left + side, left + side + gap, top + side / 10, true, false},
        {"top", Qt::Vertical, top, top - gap, left + side / 10, false, true},
        {"bottom", Qt::Vertical, top + side, top + side + gap, left + side / 10, false, false},
    };
    QStringList report;
    for (const auto &e : edges) {
        const Landing &land = e.horizontal ? landX : landY;
        const Landing &alongLand = e.horizontal ? landY : landX;
        const PageMeasure::Strip strip =
            measure.strip(e.across, px(land(e.edge)), px(alongLand(e.along)));
        const std::optional<double> edge = strip.pictureEdge(e.insideAfter);
        const std::optional<double> frame = strip.lineCentre();
        QVERIFY2(
            edge && frame,
            qPrintable(
                QStringLiteral("%1: %2 edge or frame not found").arg(what, QLatin1String(e.name))));
        for (const auto &[found, meant, kind] :
             {std::tuple{*edge, e.edge, "edge"}, {*frame, e.frame, "frame"}}) {
            const double error = measure.millimetres(found) - land(meant);
            report << QStringLiteral("%1 %2 %3")
                          .arg(QLatin1String(e.name), QLatin1String(kind))
                          .arg(error, 0, 'f', 3);
            QVERIFY2(std::abs(error) <= toleranceMm,
                     qPrintable(QStringLiteral("%1: the %2 %3 is %4 mm from where it belongs")
                                    .arg(what, QLatin1String(e.name), QLatin1String(kind))
                                    .arg(error, 0, 'f', 3)));
        }
    }
    qInfo("%s, errors (mm): %s", qPrintable(what), qPrintable(report.join(QStringLiteral(", "))));
}

// A ruler laid across a mark near its meant place: the mark's centre in millimetres from the
// paper edge. The ruler is moved along the mark in tenths of a millimetre until it meets the mark
// alone, clear of the square's ticks.
double TestCalibratedPrint::ruler(const PageMeasure &measure, Qt::Orientation across,
                                  double nominalMm, double alongMm)
{
    auto px = [&](double millimetres) {
        return millimetres / 25.4 * dpi;
    };
    for (int step = 0; step < 10; ++step) {
        const auto centre =
            measure.strip(across, px(nominalMm), px(alongMm + step / 10.0), 3).lineCentre();
        if (centre)
            return measure.millimetres(*centre);
    }
    return qQNaN();
}

void TestCalibratedPrint::misalignedPrinterMadeTrue()
{
    const QString misaligned = QString::fromLatin1(PrivateCups::misalignedQueue);
    const PrivateCups::Misalignment off = m_cups.misalignment();
    QVERIFY(off.scale != 1 && off.offsetX != 0 && off.offsetY != 0);
    SlotInputs slot = frontInsert;
    slot.picture = solidRed();
    ScriptedPrinterDialog dialog;
    RecordingMessageBox messages;
    auto shown = [&] {
        QStringList texts;
        for (const RecordingMessageBox::Shown &message : messages.shown)
            texts << message.text;
        return texts.join(QStringLiteral("; "));
    };
    auto printSlot = [&](PrinterService &printer) {
        return PrintJob(dialog, printer, messages).run({slot}, swedish) ==
               PrintJob::Outcome::Printed;
    };
    const Landing exact = [](double at) {
        return at;
    };
    const Landing offX = [&](double at) {
        return at * off.scale + off.offsetX;
    };
    const Landing offY = [&](double at) {
        return at * off.scale + off.offsetY;
    };

    // Uncalibrated, the misaligned queue puts the insert off by its known amount.
    QString page = print(misaligned, printSlot);
    QVERIFY2(!page.isEmpty(), qPrintable(QStringLiteral("no page: ") + shown()));
    checkFrontInsert(page, offX, offY, QStringLiteral("uncalibrated"));
    if (QTest::currentTestFailed())
        return;

    // The test sheet, measured as a ruler would.
    page = print(misaligned, [](PrinterService &printer) {
        return PageComposition::testSheet().composeOn(printer) ==
                   PageComposition::Result::Composed &&
               printer.endDocument();
    });
    QVERIFY2(!page.isEmpty(), "no test sheet came out");
    const PageMeasure measure(page, dpi);
    using namespace TestSheet;
    const double middle = squareTop + squareSide / 2;
    const double centre = squareLeft + squareSide / 2;
    const double lineAtA = ruler(measure, Qt::Horizontal, lineA, 150);
    const double lineAtB = ruler(measure, Qt::Vertical, lineB, 100);
    const double width = ruler(measure, Qt::Horizontal, squareLeft + squareSide, middle) -
                         ruler(measure, Qt::Horizontal, squareLeft, middle);
    const double height = ruler(measure, Qt::Vertical, squareTop + squareSide, centre) -
                          ruler(measure, Qt::Vertical, squareTop, centre);
    for (double value : {lineAtA, lineAtB, width, height})
        QVERIFY2(!qIsNaN(value), "a mark of the test sheet was not found");
    qInfo("measured A %.3f, B %.3f, width %.3f, height %.3f mm", lineAtA, lineAtB, width, height);

    // Typed into the calibration window, with a decimal comma as a Swedish ruler reads.
    m_printer->setPrinterName(misaligned);
    PrinterCalibrationWindow window(dialog, *m_service, *m_store, messages);
    window.Form_Load();
    const QList<QLineEdit *> fields = window.findChildren<QLineEdit *>();
    auto field = [&](const QString &accessibleName) {
        for (QLineEdit *candidate : fields) {
            if (candidate->accessibleName() == accessibleName)
                return candidate;
        }
        return static_cast<QLineEdit *>(nullptr);
    };
    const std::pair<const char *, double> typed[] = {
        {"Measured distance from the left paper edge to line A", lineAtA},
        {"Measured distance from the top paper edge to line B", lineAtB},
        {"Measured width of the square", width},
        {"Measured height of the square", height}};
    for (const auto &[name, value] : typed) {
        QLineEdit *edit = field(QString::fromLatin1(name));
        QVERIFY2(edit, name);
        QTest::keyClicks(edit, swedish.toString(value, 'f', 2));
    }
    QPushButton *save = nullptr;
    for (QPushButton *button : window.findChildren<QPushButton *>()) {
        if (button->accessibleName() == QLatin1String("Save"))
            save = button;
    }
    QVERIFY(save);
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY2(messages.shown.isEmpty(), qPrintable(shown()));
    QVERIFY(m_store->find(misaligned));

    // Calibrated, every edge lands where it was meant.
    page = print(misaligned, printSlot);
    QVERIFY2(!page.isEmpty(), "no calibrated page came out");
    checkFrontInsert(page, exact, exact, QStringLiteral("calibrated"));

    // The exact queue keeps its own, empty, calibration.
    page = print(QString::fromLatin1(PrivateCups::queue), printSlot);
    QVERIFY2(!page.isEmpty(), "no page from the exact queue");
    checkFrontInsert(page, exact, exact, QStringLiteral("exact queue"));
}

QTEST_MAIN(TestCalibratedPrint)
#include "tst_calibratedprint.moc"
