#include "core/PrintJob.h"
#include "support/RecordingMessageBox.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedPrinterDialog.h"

#include <QTest>

Q_DECLARE_METATYPE(PrintJob::Outcome)

namespace {
SlotInputs slotA()
{
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    return {QStringLiteral("12"),
            QStringLiteral("12"),
            QStringLiteral("4"),
            QStringLiteral("1"),
            red,
            true,
            false};
}
SlotInputs slotB()
{
    QImage blue(8, 8, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    return {QStringLiteral("12"),
            QStringLiteral("12"),
            QStringLiteral("4"),
            QStringLiteral("15"),
            blue,
            true,
            false};
}
const QStringList drawnA{QStringLiteral("setting 1"), QStringLiteral("picture 2268 567 6804 6804"),
                         QStringLiteral("box 2263 562 9077 7376 colour 0")};
const QStringList drawnB{QStringLiteral("setting 1"), QStringLiteral("picture 2268 8505 6804 6804"),
                         QStringLiteral("box 2263 8500 9077 15314 colour 0")};
} // namespace

class TestPrintJob : public QObject
{
    Q_OBJECT
private slots:
    void run_data();
    void run();
    void dialogIsSetUpBeforeItShows();
    void slotBCoversSlotAWhereTheyOverlap();
    void compositionDecidesCalibration_data();
    void compositionDecidesCalibration();
};

void TestPrintJob::run_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QList<SlotInputs>>("printSlots");
    QTest::addColumn<int>("failAt"); // printer operation that fails, -1 none
    QTest::addColumn<PrintJob::Outcome>("outcome");
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<bool>("warned");

    SlotInputs notNumberB = slotB();
    notNumberB.height = QStringLiteral("x");

    QTest::newRow("Print (A)") << true << QList<SlotInputs>{slotA()} << -1
                               << PrintJob::Outcome::Printed
                               << drawnA + QStringList{QStringLiteral("end")} << false;
    QTest::newRow("Print (A+B): A then B on one page")
        << true << QList<SlotInputs>{slotA(), slotB()} << -1 << PrintJob::Outcome::Printed
        << drawnA + drawnB + QStringList{QStringLiteral("end")} << false;
    QTest::newRow("cancel: nothing drawn, nothing shown")
        << false << QList<SlotInputs>{slotA(), slotB()} << -1 << PrintJob::Outcome::Cancelled
        << QStringList{} << false;
    QTest::newRow("non-numeric field in B prints nothing at all")
        << true << QList<SlotInputs>{slotA(), notNumberB} << -1 << PrintJob::Outcome::NotANumber
        << QStringList{} << false;
    QTest::newRow("printer fails at B's picture: page dropped, user told")
        << true << QList<SlotInputs>{slotA(), slotB()} << 4 << PrintJob::Outcome::PrinterFailed
        << drawnA + QStringList{QStringLiteral("setting 1"),
                                QStringLiteral("picture 2268 8505 6804 6804 FAILED"),
                                QStringLiteral("abort")}
        << true;
    QTest::newRow("printer fails at the end of the page")
        << true << QList<SlotInputs>{slotA()} << 3 << PrintJob::Outcome::PrinterFailed
        << drawnA + QStringList{QStringLiteral("end FAILED"), QStringLiteral("abort")} << true;
}

void TestPrintJob::run()
{
    QFETCH(bool, confirm);
    QFETCH(QList<SlotInputs>, printSlots);
    QFETCH(int, failAt);
    QFETCH(PrintJob::Outcome, outcome);
    QFETCH(QStringList, operations);
    QFETCH(bool, warned);

    ScriptedPrinterDialog dialog;
    dialog.confirm = confirm;
    RecordingPrinter printer;
    printer.failAt = failAt;
    RecordingMessageBox messages;

    QCOMPARE(PrintJob(dialog, printer, messages).run(printSlots, QLocale(QLocale::Swedish)),
             outcome);
    QCOMPARE(dialog.shown, 1);
    QCOMPARE(printer.operations, operations);
    QCOMPARE(messages.shown.size(), warned ? 1 : 0);
    if (warned) {
        QCOMPARE(messages.shown.first().title, QStringLiteral("Print"));
        QCOMPARE(messages.shown.first().icon, MessageBox::Icon::Warning);
        QVERIFY2(messages.shown.first().text.contains(printer.errorString()),
                 qPrintable(messages.shown.first().text));
    }
}

void TestPrintJob::dialogIsSetUpBeforeItShows()
{
    ScriptedPrinterDialog dialog;
    dialog.confirm = false;
    RecordingPrinter printer;
    RecordingMessageBox messages;
    PrintJob(dialog, printer, messages).run({slotA()});
    QCOMPARE(dialog.title, QStringLiteral("Print"));
    QVERIFY(dialog.cancelError);
}

void TestPrintJob::slotBCoversSlotAWhereTheyOverlap()
{
    SlotInputs sameAsA = slotB();
    sameAsA.y = slotA().y;
    ScriptedPrinterDialog dialog;
    RecordingPrinter printer;
    RecordingMessageBox messages;
    PrintJob(dialog, printer, messages).run({slotA(), sameAsA});
    // Same rectangle; B's picture comes after A's frame, so it is painted over it.
    QCOMPARE(printer.pictures, (QList<QImage>{slotA().picture, sameAsA.picture}));
    QCOMPARE(printer.operations.indexOf(QStringLiteral("box 2263 562 9077 7376 colour 0")), 2);
    QCOMPARE(printer.operations.lastIndexOf(QStringLiteral("picture 2268 567 6804 6804")), 4);
}

void TestPrintJob::compositionDecidesCalibration_data()
{
    QTest::addColumn<bool>("testSheet");
    QTest::addColumn<int>("failAt");
    QTest::addColumn<bool>("calibrated");
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<QString>("message");

    QTest::newRow("slots go through the calibration")
        << false << -1 << true << drawnA + QStringList{QStringLiteral("end")} << QString();
    QTest::newRow("the test sheet measures the printer as it is")
        << true << -1 << false << QStringList{QStringLiteral("test sheet"), QStringLiteral("end")}
        << QString();
    QTest::newRow("a failed test sheet is dropped and told")
        << true << 0 << false
        << QStringList{QStringLiteral("test sheet FAILED"), QStringLiteral("abort")}
        << QStringLiteral("The test sheet was not printed.\n\nthe test printer failed");
}

void TestPrintJob::compositionDecidesCalibration()
{
    QFETCH(bool, testSheet);
    QFETCH(int, failAt);
    QFETCH(bool, calibrated);
    QFETCH(QStringList, operations);
    QFETCH(QString, message);

    ScriptedPrinterDialog dialog;
    RecordingPrinter printer;
    printer.failAt = failAt;
    // Left the other way by an earlier page, so only the composition can set it right.
    printer.pageCalibrated = !calibrated;
    RecordingMessageBox messages;
    PrintJob job(dialog, printer, messages, QStringLiteral("Printer Calibration"));

    job.run(testSheet ? PageComposition::testSheet()
                      : PageComposition::fromSlots({slotA()}, QLocale(QLocale::Swedish)));
    QCOMPARE(printer.pageCalibrated, calibrated);
    QCOMPARE(printer.operations, operations);
    QCOMPARE(messages.shown.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(messages.shown.first().text, message);
        QCOMPARE(messages.shown.first().title, QStringLiteral("Printer Calibration"));
    }
}

QTEST_GUILESS_MAIN(TestPrintJob)
#include "tst_printjob.moc"
