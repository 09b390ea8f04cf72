#include "app/Form1.h"
#include "support/SettingsFolder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The three buttons print their slots from the main window's controls.
class TestPrintCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden)); }
    void buttons_data();
    void buttons();
};

void TestPrintCommands::buttons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("uncheck"); // a check box cleared first, or empty
    QTest::addColumn<QString>("check");   // a check box set first, or empty
    QTest::addColumn<QStringList>("operations");

    const QString a = "picture 2268 567 6804 6804";
    const QString frameA = "box 2263 562 9077 7376 colour 0";
    const QString b = "picture 2268 8505 6804 6804";
    const QString frameB = "box 2263 8500 9077 15314 colour 0";
    QTest::newRow("Print (A) with the initial values")
        << "cmdLeftPrint"
        << ""
        << "" << QStringList{"setting 1", a, frameA, "end"};
    QTest::newRow("Print (B) without frame") << "cmdRightPrint"
                                             << "chkRamRight"
                                             << "" << QStringList{"setting 1", b, "end"};
    QTest::newRow("Print (A+B) with the initial values")
        << "cmdBothPrint"
        << ""
        << "" << QStringList{"setting 1", a, frameA, "setting 1", b, frameB, "end"};
    QTest::newRow("Print (A) with circle")
        << "cmdLeftPrint"
        << "chkRamLeft"
        << "chkCirkelLeft" << QStringList{"setting 1", a, "circle 5670 3969 3402", "end"};
}

void TestPrintCommands::buttons()
{
    QFETCH(QString, button);
    QFETCH(QString, uncheck);
    QFETCH(QString, check);
    QFETCH(QStringList, operations);

    SettingsFolder settings;
    Form1 form(settings.services(), settings.preferences());
    if (!uncheck.isEmpty())
        form.findChild<QCheckBox *>(uncheck)->setChecked(false);
    if (!check.isEmpty())
        form.findChild<QCheckBox *>(check)->setChecked(true);

    QTest::mouseClick(form.findChild<QPushButton *>(button), Qt::LeftButton);

    QCOMPARE(settings.dlgPrinter.shown, 1);
    QCOMPARE(settings.printer.operations, operations);
    // What prints is the slot's own full-size picture, never the preview.
    const QImage placeholder(QStringLiteral(":/placeholder.jpg"));
    for (const QImage &picture : settings.printer.pictures)
        QCOMPARE(picture, placeholder);
    QVERIFY(settings.messages.shown.isEmpty());
}

QTEST_MAIN(TestPrintCommands)
#include "tst_printcommands.moc"
