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

    const QString a = QStringLiteral("picture 2268 567 6804 6804");
    const QString frameA = QStringLiteral("box 2263 562 9077 7376 colour 0");
    const QString b = QStringLiteral("picture 2268 8505 6804 6804");
    const QString frameB = QStringLiteral("box 2263 8500 9077 15314 colour 0");
    QTest::newRow("Print (A) with the initial values")
        << "cmdLeftPrint"
        << ""
        << "" << QStringList{QStringLiteral("setting 1"), a, frameA, QStringLiteral("end")};
    QTest::newRow("Print (B) without frame")
        << "cmdRightPrint"
        << "chkRamRight"
        << "" << QStringList{QStringLiteral("setting 1"), b, QStringLiteral("end")};
    QTest::newRow("Print (A+B) with the initial values")
        << "cmdBothPrint"
        << ""
        << "" << QStringList{QStringLiteral("setting 1"), a, frameA,
                             QStringLiteral("setting 1"), b, frameB,
                             QStringLiteral("end")};
    QTest::newRow("Print (A) with circle")
        << "cmdLeftPrint"
        << "chkRamLeft"
        << "chkCirkelLeft"
        << QStringList{QStringLiteral("setting 1"), a, QStringLiteral("circle 5670 3969 3402"),
                       QStringLiteral("end")};
}

void TestPrintCommands::buttons()
{
    QFETCH(QString, button);
    QFETCH(QString, uncheck);
    QFETCH(QString, check);
    QFETCH(QStringList, operations);

    SettingsFolder settings;
    Form1 form(settings.services(), settings.preferences(), settings.calibrations());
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
