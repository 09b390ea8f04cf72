// The Printer Calibration window with its store on real files: what the user types, what is
// saved, and what the user is told when it cannot be.
#include "core/CalibrationStore.h"
#include "platform/IniFile.h"
#include "settings/PrinterCalibrationWindow.h"
#include "support/FixedPlace.h"
#include "support/RecordingMessageBox.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedPrinterDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QString printerName = QStringLiteral("Office");

struct Window
{
    explicit Window(const QString &folderPath)
        : folder(folderPath)
        , store(ini, folder)
        , window(dialog, printer, store, messages)
    {
        window.Form_Load();
    }

    QLineEdit *field(const QString &accessibleNameStart) const
    {
        for (QLineEdit *edit : window.findChildren<QLineEdit *>()) {
            if (edit->accessibleName().startsWith(accessibleNameStart))
                return edit;
        }
        return nullptr;
    }
    QPushButton *button(const QString &accessibleName) const
    {
        for (QPushButton *candidate : window.findChildren<QPushButton *>()) {
            if (candidate->accessibleName() == accessibleName)
                return candidate;
        }
        return nullptr;
    }
    QString texts() const
    {
        QStringList all;
        for (QLabel *label : window.findChildren<QLabel *>())
            all << label->text();
        return all.join(QLatin1Char('\n'));
    }
    void type(const QString &accessibleNameStart, const QString &text)
    {
        QLineEdit *edit = field(accessibleNameStart);
        QVERIFY2(edit, qPrintable(accessibleNameStart));
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    IniFile ini;
    FixedPlace folder;
    CalibrationStore store;
    ScriptedPrinterDialog dialog;
    RecordingPrinter printer;
    RecordingMessageBox messages;
    PrinterCalibrationWindow window;
};
} // namespace

class TestCalibrationWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void typedValues_data();
    void typedValues();
    void measurementsGiveTheValues();
    void failedSaveKeepsEverything();
    void resetRemovesTheCalibration();
    void pdfIsNeverCalibrated();
    void testSheetIsPrinted();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCalibrationWindow::initTestCase()
{
    // The window shows its values in the user's number format; these tests read them with a point.
    QLocale::setDefault(QLocale::c());
}

void TestCalibrationWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestCalibrationWindow::typedValues_data()
{
    QTest::addColumn<QStringList>("typed"); // X offset, Y offset, X scale, Y scale
    QTest::addColumn<QString>("complaint"); // empty: saved
    QTest::addColumn<QString>("saved");     // the printer's value in the settings file
    QTest::newRow("comma and point") << QStringList{u"1,3"_s, u"-0.8"_s, u"99,5"_s, u"100"_s}
                                     << QString() << u"1.3,-0.8,99.5,100"_s;
    QTest::newRow("at the limits")
        << QStringList{u"20"_s, u"-20"_s, u"90"_s, u"110"_s} << QString() << u"20,-20,90,110"_s;
    QTest::newRow("offset too large") << QStringList{u"20,5"_s, u"0"_s, u"100"_s, u"100"_s}
                                      << QStringLiteral("The X offset of 20.50 mm") << QString();
    QTest::newRow("scale too small") << QStringList{u"0"_s, u"0"_s, u"100"_s, u"89"_s}
                                     << QStringLiteral("The Y scale of 89.00 %") << QString();
    QTest::newRow("not a number") << QStringList{u"0"_s, u"one"_s, u"100"_s, u"100"_s}
                                  << QStringLiteral("\"one\" is not a number") << QString();
    QTest::newRow("empty") << QStringList{u"0"_s, u"0"_s, u""_s, u"100"_s}
                           << QStringLiteral("\"\" is not a number") << QString();
}

void TestCalibrationWindow::typedValues()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, complaint);
    QFETCH(QString, saved);

    Window w(m_dir->path());
    w.printer.name = printerName;
    w.window.Form_Load();
    const char *names[] = {"X offset", "Y offset", "X scale", "Y scale"};
    for (int i = 0; i < 4; ++i)
        w.type(QString::fromLatin1(names[i]), typed.at(i));
    QTest::mouseClick(w.button(QStringLiteral("Save")), Qt::LeftButton);

    if (complaint.isEmpty()) {
        QVERIFY(w.messages.shown.isEmpty());
        const std::optional<PrinterCalibration> found = w.store.find(printerName);
        QVERIFY(found);
        QCOMPARE(found->toIniValue(), saved);
        QVERIFY2(w.texts().contains(QStringLiteral("Saved for Office")), qPrintable(w.texts()));
    } else {
        QCOMPARE(w.messages.shown.size(), 1);
        QVERIFY2(w.messages.shown.first().text.startsWith(complaint),
                 qPrintable(w.messages.shown.first().text));
        QVERIFY(!w.store.find(printerName));
    }
}

void TestCalibrationWindow::measurementsGiveTheValues()
{
    Window w(m_dir->path());
    w.type(QStringLiteral("Measured distance from the left"), QStringLiteral("21,2"));
    w.type(QStringLiteral("Measured distance from the top"), QStringLiteral("19.1"));
    w.type(QStringLiteral("Measured width"), QStringLiteral("99,5"));
    // Three of four typed: nothing computed yet.
    QCOMPARE(w.field(QStringLiteral("X offset"))->text(), QStringLiteral("0.00"));
    w.type(QStringLiteral("Measured height"), QStringLiteral("101"));
    QCOMPARE(w.field(QStringLiteral("X offset"))->text(), QStringLiteral("1.30"));
    QCOMPARE(w.field(QStringLiteral("Y offset"))->text(), QStringLiteral("-1.10"));
    QCOMPARE(w.field(QStringLiteral("X scale"))->text(), QStringLiteral("99.500"));
    QCOMPARE(w.field(QStringLiteral("Y scale"))->text(), QStringLiteral("101.000"));
}

void TestCalibrationWindow::failedSaveKeepsEverything()
{
    Window w(m_dir->filePath(QStringLiteral("no such folder")));
    w.type(QStringLiteral("X offset"), QStringLiteral("1"));
    QTest::mouseClick(w.button(QStringLiteral("Save")), Qt::LeftButton);
    QCOMPARE(w.messages.shown.size(), 1);
    const QString text = w.messages.shown.first().text;
    QVERIFY2(text.startsWith(QStringLiteral("The calibration was not saved.")) &&
                 text.contains(QStringLiteral("no such folder/Sleevit.ini")),
             qPrintable(text));
    QCOMPARE(w.messages.shown.first().icon, MessageBox::Icon::Warning);
    QCOMPARE(w.field(QStringLiteral("X offset"))->text(), QStringLiteral("1"));
}

void TestCalibrationWindow::resetRemovesTheCalibration()
{
    Window w(m_dir->path());
    QVERIFY(w.store.save(QStringLiteral("test printer"), {2, 3, 101, 99}).ok);
    QVERIFY(w.store.save(QStringLiteral("other"), {1, 1, 100, 100}).ok);
    w.window.Form_Load();
    QCOMPARE(w.field(QStringLiteral("X offset"))->text(), QStringLiteral("2.00"));
    QTest::mouseClick(w.button(QStringLiteral("Reset")), Qt::LeftButton);
    QVERIFY(!w.store.find(QStringLiteral("test printer")));
    QVERIFY(w.store.find(QStringLiteral("other")));
    QCOMPARE(w.field(QStringLiteral("X offset"))->text(), QStringLiteral("0.00"));
    QCOMPARE(w.field(QStringLiteral("X scale"))->text(), QStringLiteral("100.000"));
}

void TestCalibrationWindow::pdfIsNeverCalibrated()
{
    Window w(m_dir->path());
    w.printer.name.clear(); // what the printer service says for a PDF file
    w.window.Form_Load();
    QVERIFY2(w.texts().contains(QStringLiteral("Print to File (PDF) is exact by definition and "
                                               "can never be calibrated")),
             qPrintable(w.texts()));
    QVERIFY(!w.button(QStringLiteral("Save"))->isEnabled());
    QVERIFY(!w.button(QStringLiteral("Reset"))->isEnabled());
    QVERIFY(!w.field(QStringLiteral("X offset"))->isEnabled());
}

void TestCalibrationWindow::testSheetIsPrinted()
{
    Window w(m_dir->path());
    QTest::mouseClick(w.button(QStringLiteral("Print test sheet")), Qt::LeftButton);
    QCOMPARE(w.dialog.shown, 1);
    QCOMPARE(w.printer.operations, (QStringList{u"test sheet"_s, u"end"_s}));
    // Cancel in the dialog prints nothing.
    w.dialog.confirm = false;
    QTest::mouseClick(w.button(QStringLiteral("Print test sheet")), Qt::LeftButton);
    QCOMPARE(w.printer.operations.size(), 2);
    // A printer failure is told, with its reason.
    w.dialog.confirm = true;
    w.printer.failAt = 3;
    QTest::mouseClick(w.button(QStringLiteral("Print test sheet")), Qt::LeftButton);
    QCOMPARE(w.messages.shown.size(), 1);
    QVERIFY(w.messages.shown.first().text.contains(QStringLiteral("the test printer failed")));
}

QTEST_MAIN(TestCalibrationWindow)
#include "tst_calibrationwindow.moc"
