#include "app/Form1.h"
#include "platform/QtPrinterService.h"
#include "support/BrokenPictures.h"
#include "support/PictureLoads.h"
#include "support/SettingsFolder.h"
#include "widgets/PictureBox.h"

#include <QPrinter>
#include <QPushButton>
#include <QTest>

// About a hundred broken pictures chosen for slot A of the real main window and printed to a
// real PDF: each either loads and prints, or is reported by name while the slot keeps the
// picture it had and still prints.
class TestPictureFaults : public QObject
{
    Q_OBJECT
private slots:
    void brokenPicturesThroughLoadingAndPrinting();
};

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

bool isPdf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-" && file.size() > 1000;
}
} // namespace

void TestPictureFaults::brokenPicturesThroughLoadingAndPrinting()
{
    SettingsFolder settings;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QtPrinterService pdf(printer);
    Services services = settings.services();
    Services withPdf{services.messages, services.folder,     services.browser,
                     services.registry, services.processes,  services.dlgCommonDialog,
                     services.pictures, services.dlgPrinter, pdf};
    Form1 form(withPdf, settings.preferences(), settings.calibrations(), settings.pictureFits());
    auto *image1 = form.findChild<PictureBox *>(QStringLiteral("Image1"));
    auto *print = form.findChild<QPushButton *>(QStringLiteral("cmdLeftPrint"));
    QVERIFY(image1 && print);

    qInstallMessageHandler(quiet);
    int loaded = 0;
    int refused = 0;
    const auto files = BrokenPictures::sample();
    QVERIFY(files.size() >= 100);
    for (int i = 0; i < files.size(); ++i) {
        const auto &[name, bytes] = files.at(i);
        const QString path = settings.programFolder() + QStringLiteral("/broken %1.jpg").arg(i);
        QVERIFY(PictureFiles::write(path, bytes));
        const QImage before = image1->picture();
        settings.messages.shown.clear();
        settings.fileDialog.answers << path;
        QTest::mouseClick(image1, Qt::LeftButton);
        finishPictureLoads();

        if (settings.messages.shown.isEmpty()) {
            ++loaded;
            QVERIFY2(!image1->picture().isNull(), qPrintable(name));
        } else {
            ++refused;
            QCOMPARE(settings.messages.shown.size(), 1);
            QVERIFY2(
                settings.messages.shown.first().text.contains(
                    QStringLiteral("broken %1.jpg").arg(i)),
                qPrintable(name + QStringLiteral(": ") + settings.messages.shown.first().text));
            QVERIFY2(image1->picture() == before, qPrintable(name));
        }

        const QString page = settings.programFolder() + QStringLiteral("/page %1.pdf").arg(i);
        printer.setOutputFileName(page);
        const qsizetype messagesBefore = settings.messages.shown.size();
        print->click();
        QVERIFY2(settings.messages.shown.size() == messagesBefore,
                 qPrintable(name + QStringLiteral(": printing failed")));
        QVERIFY2(isPdf(page), qPrintable(name + QStringLiteral(": no page")));
        QFile::remove(page);
    }
    qInstallMessageHandler(nullptr);
    // The sample must exercise both outcomes, or it shows nothing.
    QVERIFY(loaded > 0);
    QVERIFY(refused > 0);
    qInfo("%d loaded and printed, %d refused with a message", loaded, refused);
}

QTEST_MAIN(TestPictureFaults)
#include "tst_picturefaults.moc"
