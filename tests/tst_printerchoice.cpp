// The printer the whole program prints on, chosen through Qt's real print dialog and the
// calibration window's list, with the two queues of a private CUPS daemon.
#include "core/CalibrationStore.h"
#include "core/PrinterChoiceStore.h"
#include "core/UserTypesFile.h"
#include "platform/IniFile.h"
#include "platform/QtPrinterDialog.h"
#include "platform/QtPrinterService.h"
#include "settings/PrinterCalibrationWindow.h"
#include "support/FixedPlace.h"
#include "support/PrivateCups.h"
#include "support/RecordingMessageBox.h"
#include "support/WindowsSettingsFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {
const QString pdfEntry = QStringLiteral("Print to File (PDF)");

// Runs answer on the next modal dialog of type Dialog that opens, other than the one before.
template<typename Dialog>
void answerNextDialog(const std::function<void(Dialog *)> &answer, QWidget *before = nullptr)
{
    QTimer::singleShot(0, [answer, before] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog == before) {
            answerNextDialog(answer, before);
            return;
        }
        answer(dialog);
    });
}

// Runs inspect on the next print dialog that opens, then confirms it as it stands.
void confirmNextDialog(const std::function<void(QPrintDialog *)> &inspect)
{
    answerNextDialog<QPrintDialog>([inspect](QPrintDialog *dialog) {
        inspect(dialog);
        dialog->accept();
    });
}

struct Offered
{
    QString printer;  // the entry of the dialog's printer list
    QString fileName; // of Print to File
};

// What the print dialog offers when it opens, confirmed unchanged.
Offered showDialog(PrinterDialog &dialog)
{
    Offered offered;
    confirmNextDialog([&offered](QPrintDialog *shown) {
        if (auto *printers = shown->findChild<QComboBox *>(QStringLiteral("printers")))
            offered.printer = printers->currentText();
        if (auto *file = shown->findChild<QLineEdit *>(QStringLiteral("filename")))
            offered.fileName = file->text();
    });
    dialog.showPrinter();
    return offered;
}
} // namespace

class TestPrinterChoice : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void dialogOffersWhatWasConfirmed_data();
    void dialogOffersWhatWasConfirmed();
    void pageSettingsOfferTheConfirmedPaper_data();
    void pageSettingsOfferTheConfirmedPaper();
    void calibrationListPrintsNothing();
    void keptForTheNextRun_data();
    void keptForTheNextRun();
    void paperByName_data();
    void paperByName();

private:
    PrivateCups m_cups;
    QTemporaryDir m_dir;
};

void TestPrinterChoice::initTestCase()
{
    QVERIFY2(m_cups.start(), "the private CUPS daemon did not start");
    QVERIFY(m_dir.isValid());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestPrinterChoice::dialogOffersWhatWasConfirmed_data()
{
    QTest::addColumn<QString>("queue"); // empty: Print to File
    QTest::addColumn<int>("paper");     // a QPageSize::PageSizeId

    QTest::newRow("Print to File with its file name, on A5") << QString() << int(QPageSize::A5);
    QTest::newRow("the queue that is not the default, on A5")
        << QString::fromLatin1(PrivateCups::misalignedQueue) << int(QPageSize::A5);
    QTest::newRow("the default queue, on Letter")
        << QString::fromLatin1(PrivateCups::queue) << int(QPageSize::Letter);
}

// A choice confirmed once is what the dialog offers the next time, and confirming that again
// changes nothing; the calibration window names the same printer.
void TestPrinterChoice::dialogOffersWhatWasConfirmed()
{
    QFETCH(QString, queue);
    QFETCH(int, paper);

    QPrinter printer(QPrinter::HighResolution);
    QtPrinterDialog dialog(printer);
    const QString pdf = m_dir.filePath(QStringLiteral("cover.pdf"));
    // As the first dialog leaves the printer when the user confirms this choice.
    if (queue.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    } else {
        printer.setPrinterName(queue);
    }
    printer.setPageSize(QPageSize(QPageSize::PageSizeId(paper)));
    QVERIFY(printer.isValid());

    for (int time = 1; time <= 2; ++time) {
        const Offered offered = showDialog(dialog);
        QCOMPARE(offered.printer, queue.isEmpty() ? pdfEntry : queue);
        if (queue.isEmpty())
            QCOMPARE(offered.fileName, pdf);
        QCOMPARE(printer.outputFormat(),
                 queue.isEmpty() ? QPrinter::PdfFormat : QPrinter::NativeFormat);
        QCOMPARE(printer.outputFileName(), queue.isEmpty() ? pdf : QString());
        QCOMPARE(int(printer.pageLayout().pageSize().id()), paper);
    }

    QtPrinterService service(printer);
    QCOMPARE(service.printerName(), queue);
    IniFile ini;
    FixedPlace folder(m_dir.path());
    CalibrationStore store(ini, folder);
    RecordingMessageBox messages;
    PrinterCalibrationWindow window(dialog, service, store, messages);
    window.Form_Load();
    auto *list = window.findChild<QComboBox *>();
    QVERIFY(list);
    if (queue.isEmpty()) {
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(list->placeholderText(), pdfEntry);
    } else {
        QCOMPARE(list->currentText(), queue);
    }
}

void TestPrinterChoice::pageSettingsOfferTheConfirmedPaper_data()
{
    QTest::addColumn<QString>("chosen"); // the paper chosen in the page settings; empty: none
    QTest::addColumn<int>("paper");      // a QPageSize::PageSizeId, confirmed with the dialog

    QTest::newRow("opened and left as offered") << QString() << int(QPageSize::A5);
    QTest::newRow("Letter chosen there") << QStringLiteral("Letter") << int(QPageSize::Letter);
}

// The printer's page settings, opened from the print dialog, start from the paper confirmed last
// with that printer, not from the printer's default (Letter), and what the user chooses there is
// what prints.
void TestPrinterChoice::pageSettingsOfferTheConfirmedPaper()
{
    QFETCH(QString, chosen);
    QFETCH(int, paper);

    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(QString::fromLatin1(PrivateCups::misalignedQueue));
    printer.setPageSize(QPageSize(QPageSize::A5));
    QtPrinterDialog dialog(printer);
    QString offered;
    confirmNextDialog([&offered, chosen](QPrintDialog *shown) {
        answerNextDialog<QDialog>(
            [&offered, chosen](QDialog *pageSettings) {
                auto *papers =
                    pageSettings->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
                if (papers) {
                    offered = papers->currentText();
                    if (!chosen.isEmpty())
                        papers->setCurrentIndex(papers->findText(chosen));
                }
                pageSettings->accept();
            },
            shown);
        shown->findChild<QAbstractButton *>(QStringLiteral("properties"))->click();
    });
    QVERIFY(dialog.showPrinter());
    QVERIFY2(offered.startsWith(QLatin1String("A5")), qPrintable(offered));
    QCOMPARE(int(printer.pageLayout().pageSize().id()), paper);
}

// The calibration window lists the installed queues; picking one makes it the program's printer
// without any print dialog, and the next print dialog offers it.
void TestPrinterChoice::calibrationListPrintsNothing()
{
    const QString exact = QString::fromLatin1(PrivateCups::queue);
    const QString misaligned = QString::fromLatin1(PrivateCups::misalignedQueue);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(exact);
    QtPrinterDialog dialog(printer);
    QtPrinterService service(printer);
    IniFile ini;
    FixedPlace folder(m_dir.path());
    CalibrationStore store(ini, folder);
    QVERIFY(store.save(misaligned, {1.5, -0.5, 99, 101}).ok);
    RecordingMessageBox messages;
    PrinterCalibrationWindow window(dialog, service, store, messages);
    window.Form_Load();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    auto *list = window.findChild<QComboBox *>();
    QVERIFY(list);
    QStringList listed;
    for (int i = 0; i < list->count(); ++i)
        listed << list->itemText(i);
    QVERIFY2(listed.contains(exact) && listed.contains(misaligned), qPrintable(listed.join(u',')));
    QCOMPARE(list->currentText(), exact);

    bool dialogOpened = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this,
            [&] { dialogOpened = dialogOpened || QApplication::activeModalWidget(); });
    watch.start(0);
    // By keyboard, as a user picks from the list: Alt+P focuses it.
    QTest::keyClick(&window, Qt::Key_P, Qt::AltModifier);
    QVERIFY(list->hasFocus());
    const int steps = int(listed.indexOf(misaligned) - listed.indexOf(exact));
    for (int i = 0; i < std::abs(steps); ++i)
        QTest::keyClick(list, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    watch.stop();

    QVERIFY2(!dialogOpened, "choosing a printer opened a dialog");
    QCOMPARE(list->currentText(), misaligned);
    QCOMPARE(printer.printerName(), misaligned);
    QCOMPARE(service.printerName(), misaligned);
    const QStringList fields = [&] {
        QStringList texts;
        for (const QLineEdit *field : window.findChildren<QLineEdit *>())
            texts << field->text();
        return texts;
    }();
    QVERIFY2(fields.contains(QStringLiteral("1.50")), qPrintable(fields.join(u',')));
    QCOMPARE(showDialog(dialog).printer, misaligned);
}

namespace {
// The private daemon's other queue.
QString otherQueue(const QString &queue)
{
    const QString exact = QString::fromLatin1(PrivateCups::queue);
    return queue == exact ? QString::fromLatin1(PrivateCups::misalignedQueue) : exact;
}
} // namespace

void TestPrinterChoice::keptForTheNextRun_data()
{
    QTest::addColumn<QString>("queue");   // confirmed in the dialog; empty: Print to File
    QTest::addColumn<QByteArray>("kept"); // the section the next run finds
    QTest::addColumn<QString>("offered"); // the printer the next run offers
    QTest::addColumn<int>("paper");       // a QPageSize::PageSizeId

    const QString exact = QString::fromLatin1(PrivateCups::queue);
    const QString misaligned = QString::fromLatin1(PrivateCups::misalignedQueue);
    QTest::newRow("the queue that is not the default, on A5")
        << misaligned << "Printer=" + misaligned.toLatin1() + "\r\nPaper=A5\r\n"
        << misaligned << int(QPageSize::A5);
    // No file name is kept: the next run offers the default printer, on the paper confirmed.
    QTest::newRow("Print to File, on Letter")
        << QString() << QByteArray("Printer=\r\nPaper=Letter\r\n") << exact
        << int(QPageSize::Letter);
}

// The printer and paper confirmed are kept by name in a section of their own, beside the user
// cover types; the next run offers them, and a printer gone by then gives way to the default.
void TestPrinterChoice::keptForTheNextRun()
{
    QFETCH(QString, queue);
    QFETCH(QByteArray, kept);
    QFETCH(QString, offered);
    QFETCH(int, paper);

    QTemporaryDir folder;
    const QString iniPath = folder.filePath(UserTypesFile::fileName);
    const auto writeFile = [&iniPath](const QByteArray &bytes) {
        QFile file(iniPath);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    const auto readFile = [&iniPath] {
        QFile file(iniPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QVERIFY(writeFile(windowsSettingsFile));
    IniFile ini;
    FixedPlace place(folder.path());
    PrinterChoiceStore store(ini, place);
    {
        QPrinter printer(QPrinter::HighResolution);
        QtPrinterDialog dialog(printer, &store);
        // As the dialog leaves the printer when the user chooses this in it.
        if (queue.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(folder.filePath(QStringLiteral("cover.pdf")));
        } else {
            printer.setPrinterName(queue);
        }
        printer.setPageSize(QPageSize(QPageSize::PageSizeId(paper)));
        QCOMPARE(showDialog(dialog).printer, queue.isEmpty() ? pdfEntry : queue);
    }
    QCOMPARE(readFile(), windowsSettingsFile + "[Printer choice]\r\n" + kept);

    // The next run.
    QPrinter printer(QPrinter::HighResolution);
    QtPrinterDialog dialog(printer, &store);
    QCOMPARE(printer.printerName(), offered);
    QCOMPARE(int(printer.pageLayout().pageSize().id()), paper);
    QCOMPARE(showDialog(dialog).printer, offered);
    // A printer picked from the calibration window's list is kept the same way.
    dialog.selectPrinter(otherQueue(offered));
    QCOMPARE(store.find().printer, otherQueue(offered));

    // A printer that has gone away since: the default printer, on the paper kept.
    QVERIFY(writeFile(windowsSettingsFile + "[Printer choice]\r\nPrinter=gone\r\nPaper=A5\r\n"));
    QPrinter afterwards(QPrinter::HighResolution);
    QtPrinterDialog dialogAfterwards(afterwards, &store);
    QCOMPARE(afterwards.printerName(), QString::fromLatin1(PrivateCups::queue));
    QCOMPARE(int(afterwards.pageLayout().pageSize().id()), int(QPageSize::A5));
}

void TestPrinterChoice::paperByName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSizeF>("millimetres"); // empty: no paper
    QTest::addColumn<QString>("written");

    QTest::newRow("A4") << "A4" << QSizeF(210, 297) << "A4";
    QTest::newRow("typed in small letters") << " letter " << QSizeF(215.9, 279.4) << "Letter";
    QTest::newRow("a size of its own") << "100x150mm" << QSizeF(100, 150) << "100x150mm";
    QTest::newRow("unknown") << "Napkin" << QSizeF() << "";
    QTest::newRow("no size") << "0x150mm" << QSizeF() << "";
}

void TestPrinterChoice::paperByName()
{
    QFETCH(QString, text);
    QFETCH(QSizeF, millimetres);
    QFETCH(QString, written);

    const std::optional<QPageSize> paper = PrinterChoiceStore::paperOf(text);
    QCOMPARE(paper.has_value(), !millimetres.isEmpty());
    if (!paper)
        return;
    const QSizeF size = paper->size(QPageSize::Millimeter);
    QVERIFY2(std::abs(size.width() - millimetres.width()) < 0.1 &&
                 std::abs(size.height() - millimetres.height()) < 0.1,
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    QCOMPARE(PrinterChoiceStore::paperText(*paper), written);
}

QTEST_MAIN(TestPrinterChoice)
#include "tst_printerchoice.moc"
