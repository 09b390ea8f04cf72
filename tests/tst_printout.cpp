// Prints real pages, to a PDF file and through a private CUPS daemon, and measures on the
// rendered page where the pictures, frames and circles landed.
#include "core/PageComposition.h"
#include "core/PrintJob.h"
#include "core/SlotRendering.h"
#include "platform/QtPrinterService.h"
#include "support/PageMeasure.h"
#include "support/PictureFiles.h"
#include "support/PrivateCups.h"
#include "support/RecordingMessageBox.h"
#include "support/ScriptedPrinterDialog.h"
#include "support/WriteTrouble.h"

#include <QFile>
#include <QPrintEngine>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
enum class Route { Pdf, Cups };
const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
// Where Qt's print dialog leaves its job choices and the printer's own properties: a list of
// names and values on the print engine.
constexpr auto dialogOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);
// Choices of the dialog that would shrink the page or leave it out.
const QStringList sizeChanging{u"number-up"_s,   u"2"_s,    u"number-up-layout"_s, u"btlr"_s,
                               u"page-ranges"_s, u"2-3"_s,  u"page-set"_s,         u"even"_s,
                               u"fit-to-page"_s, u"true"_s, u"print-scaling"_s,    u"fit"_s};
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

// Slot A's initial square, through the print command.
// A noisy JPEG photo of about 250 kB, with its file as stored, in slot A.
SlotInputs photoInSlotA()
{
    QImage noise(400, 400, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(
                x, y,
                qRgb((x * 7919 + y * 104729) % 256, (x * y * 31) % 256, (x * 131 + y * 17) % 256));
    SlotInputs slot = framedSquareInSlotA();
    StoredJpeg jpeg;
    jpeg.fileBytes = PictureFiles::encoded(noise, "JPG");
    jpeg.width = noise.width();
    jpeg.height = noise.height();
    jpeg.components = 3;
    slot.picture = QImage::fromData(jpeg.fileBytes);
    slot.storedJpeg = jpeg;
    return slot;
}

PrintJob::Outcome printSquare(PrinterService &service, MessageBox &messages, bool photo = false)
{
    ScriptedPrinterDialog dialog;
    return PrintJob(dialog, service, messages)
        .run({photo ? photoInSlotA() : framedSquareInSlotA()}, swedish);
}

// The temporary folder, where print files are written, is the given one while this lives.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const QString &path)
        : m_old(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(path));
    }
    ~TemporaryFolder() { m_old.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", m_old); }

private:
    QByteArray m_old;
};

enum class QueueTrouble { Removed, Refusing };
} // namespace

Q_DECLARE_METATYPE(Route)
Q_DECLARE_METATYPE(QueueTrouble)

class TestPrintout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void geometry_data();
    void geometry();
    void unwritablePdfFile();
    void queueFailsAfterTheDialog_data();
    void queueFailsAfterTheDialog();
    void dialogChoicesReachTheQueue();
    void pageNotWrittenWhole_data();
    void pageNotWrittenWhole();
    void titles_data();
    void titles();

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
    QTest::addColumn<QStringList>("dialogOptions");
    QTest::addColumn<int>("copies");
    QTest::newRow("PDF file, A4") << Route::Pdf << QPageSize::A4 << QStringList() << 1;
    QTest::newRow("PDF file, Letter") << Route::Pdf << QPageSize::Letter << QStringList() << 1;
    QTest::newRow("CUPS queue, A4") << Route::Cups << QPageSize::A4 << QStringList() << 1;
    QTest::newRow("CUPS queue, Letter") << Route::Cups << QPageSize::Letter << QStringList() << 1;
    QTest::newRow("CUPS queue, 2 pages a sheet, pages 2-3, even pages, fit to page, 2 copies")
        << Route::Cups << QPageSize::A4 << sizeChanging << 2;
}

void TestPrintout::geometry()
{
    QFETCH(Route, route);
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(QStringList, dialogOptions);
    QFETCH(int, copies);

    const QString pdf = m_dir.filePath(QStringLiteral("page.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer, route, pdf);
    printer.setPageSize(QPageSize(paper));
    printer.setCopyCount(copies);
    if (!dialogOptions.isEmpty())
        printer.printEngine()->setProperty(dialogOptionsKey, dialogOptions);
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
    // Every copy is the whole page.
    QCOMPARE(measure.pageCount(), copies);
    // The paper the user chose, not shrunk or swapped on the way.
    const QSizeF paperPoints = measure.paperPoints();
    QVERIFY2(std::abs(paperPoints.width() - QPageSize(paper).sizePoints().width()) <= 0.5 &&
                 std::abs(paperPoints.height() - QPageSize(paper).sizePoints().height()) <= 0.5,
             qPrintable(QStringLiteral("paper is %1 x %2 points")
                            .arg(paperPoints.width())
                            .arg(paperPoints.height())));
    auto px = [&](Length length) {
        return measure.pixels(length.twips());
    };
    QStringList report;
    auto check = [&](const QString &what, std::optional<double> measured, Length nominal) {
        QVERIFY2(measured, qPrintable(what + QStringLiteral(" not found")));
        const double error = measure.millimetres(*measured - px(nominal));
        report << QStringLiteral("%1 %2").arg(what).arg(error, 0, 'f', 3);
        QVERIFY2(std::abs(error) <= toleranceMm,
                 qPrintable(QStringLiteral("%1 is %2 mm off").arg(what).arg(error, 0, 'f', 4)));
    };
    // Each strip crosses one side of the picture and its frame line, a tenth of the way along
    // the side, clear of the circle.
    const Length outset = Length::fromTwips(5);
    auto side = [&](const QString &slot, const SlotGeometry &g, bool framed) {
        const double row = px(g.Y + g.H / 10);
        const double column = px(g.X + g.W / 10);
        const struct
        {
            const char *name;
            Qt::Orientation across;
            Length edge;
            double along;
            Length frame;
            bool insideAfter;
        } sides[] = {{"left", Qt::Horizontal, g.X, row, g.X - outset, true},
                     {"right", Qt::Horizontal, g.right(), row, g.right() + outset, false},
                     {"top", Qt::Vertical, g.Y, column, g.Y - outset, true},
                     {"bottom", Qt::Vertical, g.bottom(), column, g.bottom() + outset, false}};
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

    const Length cx = gb.X + gb.W / 2;
    const Length cy = gb.Y + gb.H / 2;
    const Length r = gb.W / 2;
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
    RecordingMessageBox messages;

    QCOMPARE(printSquare(service, messages), PrintJob::Outcome::PrinterFailed);
    QCOMPARE(messages.shown.size(), 1);
    const QString text = messages.shown.first().text;
    QVERIFY2(text.contains(pdf) && text.contains(QStringLiteral("No such file or directory")),
             qPrintable(text));
    QCOMPARE(messages.shown.first().icon, MessageBox::Icon::Warning);
    QVERIFY(!QFile::exists(pdf));
}

// The copies and the printer's own properties go with the job; the choices that would change the
// page's size or leave it out are replaced.
void TestPrintout::dialogChoicesReachTheQueue()
{
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer, Route::Cups, {});
    printer.setCopyCount(3);
    printer.setColorMode(QPrinter::GrayScale);
    printer.printEngine()->setProperty(dialogOptionsKey,
                                       QStringList{u"InputSlot"_s, u"Tray2"_s, u"MediaType"_s,
                                                   u"Glossy"_s, u"print-quality"_s, u"5"_s} +
                                           sizeChanging);
    QtPrinterService service(printer);
    RecordingMessageBox messages;

    QCOMPARE(printSquare(service, messages), PrintJob::Outcome::Printed);
    QVERIFY(m_cups.waitForEmptyQueue());
    const QMap<QString, QString> job = m_cups.newestJobAttributes();
    const QMap<QString, QString> expected{
        {u"copies"_s, u"3"_s},           {u"print-color-mode"_s, u"monochrome"_s},
        {u"InputSlot"_s, u"Tray2"_s},    {u"MediaType"_s, u"Glossy"_s},
        {u"print-quality"_s, u"high"_s}, {u"number-up"_s, u"1"_s},
        {u"page-set"_s, u"all"_s},       {u"fit-to-page"_s, u"false"_s},
        {u"print-scaling"_s, u"none"_s}};
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QVERIFY2(job.value(it.key()) == it.value(),
                 qPrintable(it.key() + QStringLiteral(" is \"") + job.value(it.key()) +
                            QStringLiteral("\"")));
    QVERIFY2(!job.contains(QStringLiteral("page-ranges")),
             qPrintable(job.value(QStringLiteral("page-ranges"))));
}

void TestPrintout::pageNotWrittenWhole_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<bool>("photo"); // a JPEG photo, which goes in as its file's own data
    QTest::newRow("PDF file on a full filesystem") << Route::Pdf << false;
    QTest::newRow("print file in a full temporary folder") << Route::Cups << false;
    QTest::newRow("JPEG photo's PDF file on a full filesystem") << Route::Pdf << true;
    QTest::newRow("JPEG photo's print file in a full temporary folder") << Route::Cups << true;
}

// The page is bigger than the space left: the user is told why, no cut-off page is printed, and
// nothing is left behind.
void TestPrintout::pageNotWrittenWhole()
{
    QFETCH(Route, route);
    QFETCH(bool, photo);
    ISOLATE_ROW(needOf(Trouble::FullFilesystem));

    QTemporaryDir dir;
    Scene full(Trouble::FullFilesystem, dir.path());
    if (!full.apply())
        QSKIP("mounting a small filesystem needs root or a user namespace");
    const QString mount = QFileInfo(full.path()).path();
    const QString pdf = mount + QStringLiteral("/page.pdf");
    const TemporaryFolder spoolFolder(route == Route::Cups ? mount : QDir::tempPath());
    const auto before = snapshot(mount);

    QPrinter printer(QPrinter::HighResolution);
    setUp(printer, route, pdf);
    QtPrinterService service(printer);
    RecordingMessageBox messages;
    const PrintJob::Outcome outcome = printSquare(service, messages, photo);

    QCOMPARE(outcome, PrintJob::Outcome::PrinterFailed);
    QCOMPARE(messages.shown.size(), 1);
    const QString text = messages.shown.first().text;
    QVERIFY2(text.startsWith(QStringLiteral("The page was not printed.")) &&
                 text.contains(QStringLiteral("No space left on device")) && text.contains(mount),
             qPrintable(text));
    QCOMPARE(snapshot(mount), before);
    if (route == Route::Cups) {
        QVERIFY(m_cups.waitForEmptyQueue());
        QVERIFY(!QFile::exists(m_cups.page()));
    }
}

void TestPrintout::queueFailsAfterTheDialog_data()
{
    QTest::addColumn<QueueTrouble>("trouble");
    QTest::addColumn<QString>("reason"); // part of the message besides the queue's name

    QTest::newRow("queue removed") << QueueTrouble::Removed << u"is not available"_s;
    QTest::newRow("queue refuses jobs") << QueueTrouble::Refusing << u"not accepting jobs"_s;
}

// The queue chosen in the dialog fails the job: the user is told, nothing is printed, and the
// print file is gone.
void TestPrintout::queueFailsAfterTheDialog()
{
    QFETCH(QueueTrouble, trouble);
    QFETCH(QString, reason);

    QTemporaryDir temp;
    const TemporaryFolder spoolFolder(temp.path());
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer, Route::Cups, {});
    QtPrinterService service(printer);
    RecordingMessageBox messages;

    QVERIFY(trouble == QueueTrouble::Removed ? m_cups.removeQueue() : m_cups.rejectJobs());
    const PrintJob::Outcome outcome = printSquare(service, messages);
    QVERIFY(trouble == QueueTrouble::Removed ? m_cups.addQueue() : m_cups.acceptJobs());

    QCOMPARE(outcome, PrintJob::Outcome::PrinterFailed);
    QCOMPARE(messages.shown.size(), 1);
    const QString text = messages.shown.first().text;
    QVERIFY2(text.startsWith(QStringLiteral("The page was not printed.")) &&
                 text.contains(QLatin1String(PrivateCups::queue)) &&
                 text.contains(reason, Qt::CaseInsensitive),
             qPrintable(text));
    // Nothing was sent: once the queue is back and idle, still no page.
    QVERIFY(m_cups.waitForEmptyQueue());
    QVERIFY(!QFile::exists(m_cups.page()));
    QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestPrintout::titles_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<bool>("testSheet");
    QTest::addColumn<QStringList>("pictureNames"); // one per slot; empty for the placeholder
    QTest::addColumn<QString>("title");

    const QString two = u"Sleevit: front.jpg, Baksida \u00e5r 2.png"_s;
    const QStringList twoNames{u"front.jpg"_s, u"Baksida \u00e5r 2.png"_s};
    QTest::newRow("PDF file, two pictures") << Route::Pdf << false << twoNames << two;
    QTest::newRow("CUPS queue, two pictures") << Route::Cups << false << twoNames << two;
    QTest::newRow("CUPS queue, the placeholder")
        << Route::Cups << false << QStringList{QString()} << u"Sleevit: placeholder picture"_s;
    QTest::newRow("PDF file, test sheet")
        << Route::Pdf << true << QStringList() << u"Sleevit: test sheet"_s;
    QTest::newRow("CUPS queue, test sheet")
        << Route::Cups << true << QStringList() << u"Sleevit: test sheet"_s;
}

// The job in the queue and the PDF file are named after what was printed.
void TestPrintout::titles()
{
    QFETCH(Route, route);
    QFETCH(bool, testSheet);
    QFETCH(QStringList, pictureNames);
    QFETCH(QString, title);

    const QString pdf = m_dir.filePath(u"titled.pdf"_s);
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer, route, pdf);
    QtPrinterService service(printer);
    ScriptedPrinterDialog dialog;
    RecordingMessageBox messages;
    QList<SlotInputs> printSlots;
    for (const QString &name : pictureNames) {
        SlotInputs slot = framedSquareInSlotA();
        slot.pictureName = name;
        printSlots << slot;
    }
    const PageComposition page =
        testSheet ? PageComposition::testSheet() : PageComposition::fromSlots(printSlots, swedish);
    QCOMPARE(PrintJob(dialog, service, messages).run(page), PrintJob::Outcome::Printed);

    if (route == Route::Cups) {
        QVERIFY(m_cups.waitForEmptyQueue());
        QCOMPARE(m_cups.newestJobAttributes().value(u"job-name"_s), title);
        return;
    }
    QProcess pdfinfo;
    pdfinfo.start(u"pdfinfo"_s, {u"-enc"_s, u"UTF-8"_s, pdf});
    QVERIFY(pdfinfo.waitForFinished(60000) && pdfinfo.exitCode() == 0);
    const QStringList lines = QString::fromUtf8(pdfinfo.readAllStandardOutput()).split(u'\n');
    const QStringList titleLines = lines.filter(QRegularExpression(u"^Title:"_s));
    QCOMPARE(titleLines.size(), 1);
    QCOMPARE(titleLines.first().mid(6).trimmed(), title);
}

QTEST_MAIN(TestPrintout)
#include "tst_printout.moc"
