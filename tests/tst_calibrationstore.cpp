// Printer calibrations kept in Sleevit.ini beside the user cover types, through the real INI file
// service, on files written by the program's Windows versions.
#include "core/CalibrationStore.h"
#include "core/PictureFitStore.h"
#include "platform/IniFile.h"
#include "platform/ProgramOrUserFolder.h"
#include "support/FixedPlace.h"
#include "support/IsolatedRow.h"
#include "support/SettingsFolder.h"
#include "support/WindowsSettingsFile.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {
const PrinterCalibration shifted{1.3, -0.8, 99.5, 99.5};
const PrinterCalibration stretched{-2, 0.5, 101, 100.25};
} // namespace

class TestCalibrationStore : public QObject
{
    Q_OBJECT
private slots:
    void keepsEveryOtherByte();
    void removeKeepsEveryOtherByte();
    void printersKeepTheirOwn();
    void printerNames_data();
    void printerNames();
    void preferencesSaveKeepsCalibrations();
    void failedSave();
    void readOnlyProgramFolderKeepsThemPerUser();
};

void TestCalibrationStore::keepsEveryOtherByte()
{
    SettingsFolder folder;
    folder.write(windowsSettingsFile);
    IniFile ini;
    FixedPlace program(folder.programFolder());
    CalibrationStore store(ini, program);

    QVERIFY(!store.find(QStringLiteral("Office")));
    QVERIFY(store.save(QStringLiteral("Office"), shifted).ok);
    QCOMPARE(folder.read(), windowsSettingsFile + "[Printers]\r\nOffice=1.3,-0.8,99.5,99.5\r\n");
    QCOMPARE(store.find(QStringLiteral("Office")), shifted);

    // The section once there, a second save changes it in place and nothing else.
    QVERIFY(store.save(QStringLiteral("Office"), stretched).ok);
    QCOMPARE(folder.read(), windowsSettingsFile + "[Printers]\r\nOffice=-2,0.5,101,100.25\r\n");

    QVERIFY(store.remove(QStringLiteral("Office")).ok);
    QCOMPARE(folder.read(), windowsSettingsFile + "[Printers]\r\n");
    QVERIFY(!store.find(QStringLiteral("Office")));
}

// Reset takes out the printer's line alone, whatever case and blanks it was written with.
void TestCalibrationStore::removeKeepsEveryOtherByte()
{
    const QByteArray head = "[Printers]\r\n"
                            "  Laser = 1.3,-0.8,99.5,99.5 \r\n"
                            "; measured in May\r\n";
    const QByteArray office = "OFFICE =1,1,100,100\r\n";
    const QByteArray tail = "Sk\xe4rm=\r\n\r\n";
    SettingsFolder folder;
    folder.write(head + office + tail + windowsSettingsFile);
    IniFile ini;
    FixedPlace program(folder.programFolder());
    CalibrationStore store(ini, program);

    QVERIFY(store.find(QStringLiteral("office")));
    QVERIFY(store.remove(QStringLiteral("office")).ok);
    QCOMPARE(folder.read(), head + tail + windowsSettingsFile);
    QVERIFY(!store.find(QStringLiteral("office")));
    QCOMPARE(store.find(QStringLiteral("Laser")), shifted);

    // A printer without a calibration has nothing to take out.
    QVERIFY(store.remove(QStringLiteral("office")).ok);
    QCOMPARE(folder.read(), head + tail + windowsSettingsFile);
}

void TestCalibrationStore::printersKeepTheirOwn()
{
    SettingsFolder folder;
    IniFile ini;
    FixedPlace program(folder.programFolder());
    CalibrationStore store(ini, program);

    QVERIFY(store.save(QStringLiteral("first"), shifted).ok);
    QVERIFY(store.save(QStringLiteral("second"), stretched).ok);
    QCOMPARE(store.find(QStringLiteral("first")), shifted);
    QCOMPARE(store.find(QStringLiteral("second")), stretched);
    QVERIFY2(!store.find(QStringLiteral("third")), "a calibration of another printer applied");
    // Print systems treat names regardless of case, so does the store.
    QCOMPARE(store.find(QStringLiteral("FIRST")), shifted);

    QVERIFY(store.save(QStringLiteral("First"), stretched).ok);
    QVERIFY(store.remove(QStringLiteral("second")).ok);
    QCOMPARE(store.find(QStringLiteral("first")), stretched);
    QVERIFY(!store.find(QStringLiteral("second")));
    QCOMPARE(folder.read(), QByteArray("[Printers]\nFirst=-2,0.5,101,100.25\n"));
}

void TestCalibrationStore::printerNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::newRow("plain queue") << "Office_Laser-2"
                                 << "Office_Laser-2";
    QTest::newRow("blank inside") << "HP LaserJet 4"
                                  << "HP LaserJet 4";
    QTest::newRow("blanks at the ends") << " edge "
                                        << "%20edge%20";
    QTest::newRow("equals sign") << "a=b"
                                 << "a%3Db";
    QTest::newRow("comment and section marks") << ";[x]"
                                               << "%3B%5Bx%5D";
    QTest::newRow("quotes") << "\"q'"
                            << "%22q%27";
    QTest::newRow("per cent") << "100%"
                              << "100%25";
    QTest::newRow("letter outside ASCII") << QStringLiteral("Skrivare \u00e5") << "Skrivare %C3%A5";
}

void TestCalibrationStore::printerNames()
{
    QFETCH(QString, name);
    QFETCH(QString, key);

    QCOMPARE(CalibrationStore::keyFor(name), key);
    SettingsFolder folder;
    folder.write(windowsSettingsFile);
    IniFile ini;
    FixedPlace program(folder.programFolder());
    CalibrationStore store(ini, program);
    QVERIFY(store.save(name, shifted).ok);
    QCOMPARE(store.find(name), shifted);
    const QList<IniEntry> entries = ini.readSection(folder.iniPath(), CalibrationStore::section);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().key, key);
}

void TestCalibrationStore::preferencesSaveKeepsCalibrations()
{
    SettingsFolder folder;
    folder.write(windowsSettingsFile);
    IniFile ini;
    FixedPlace program(folder.programFolder());
    QVERIFY(CalibrationStore(ini, program).save(QStringLiteral("Office"), shifted).ok);
    const QByteArray calibrated = folder.read();

    frmInstallning &preferences = folder.preferences().loaded();
    preferences.txtCoverHeight(1)->setText(QStringLiteral("13"));
    QVERIFY(preferences.ini_out().ok);

    const QByteArray saved = folder.read();
    const QByteArray printers = "[Printers]\r\nOffice=1.3,-0.8,99.5,99.5\r\n";
    QVERIFY(calibrated.endsWith(printers));
    QVERIFY2(saved.endsWith(printers), saved.constData());
    QVERIFY(saved.contains("CoverHeight1=13\r\n"));
    QCOMPARE(CalibrationStore(ini, program).find(QStringLiteral("Office")), shifted);
}

void TestCalibrationStore::failedSave()
{
    SettingsFolder folder;
    IniFile ini;
    // A program folder that does not exist: nothing can be written there.
    FixedPlace program(folder.programFolder() + QStringLiteral("/missing"));
    const IniWriteResult result = CalibrationStore(ini, program).save(QStringLiteral("x"), shifted);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(QStringLiteral("missing/Sleevit.ini")),
             qPrintable(result.error));
}

// An installed program's folder cannot be written: calibrations and the slots' picture fits go to
// the user's own copy of the settings file, as the cover types do, and the program folder's file
// stays the packager's.
void TestCalibrationStore::readOnlyProgramFolderKeepsThemPerUser()
{
    ISOLATE_ROW(RowNeed::OrdinaryUser);
    SettingsFolder folder;
    folder.write(windowsSettingsFile);
    QTemporaryDir home;
    const QString programFolder = folder.programFolder();
    const QString userFolder = home.filePath(QStringLiteral("sleevit"));
    QFile::setPermissions(folder.iniPath(), QFileDevice::ReadOwner);
    QFile::setPermissions(programFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const auto unlock = qScopeGuard([&] {
        QFile::setPermissions(programFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
    });
    if (QFileInfo(programFolder).isWritable())
        QSKIP("Permissions do not stop this user");

    IniFile ini;
    const FixedFolder program(programFolder);
    const ProgramOrUserFolder place(program, userFolder);
    CalibrationStore store(ini, place);
    QVERIFY(store.save(QStringLiteral("Office"), shifted).ok);
    PictureFitStore fits(ini, place);
    const PictureFit filled{PictureFit::Mode::Fill, QPointF(0.25, 0.5)};
    QVERIFY(fits.save(CoverSlot::A, filled).ok);

    QCOMPARE(folder.read(), windowsSettingsFile);
    QFile userFile(userFolder + QStringLiteral("/Sleevit.ini"));
    QVERIFY(userFile.open(QIODevice::ReadOnly));
    QCOMPARE(userFile.readAll(), windowsSettingsFile + "[Printers]\r\nOffice=1.3,-0.8,99.5,99.5\r\n"
                                                       "[Picture fit]\r\nSlotA=Fill,0.25,0.5\r\n");
    QCOMPARE(store.find(QStringLiteral("Office")), shifted);
    QCOMPARE(fits.find(CoverSlot::A), filled);
}

QTEST_MAIN(TestCalibrationStore)
#include "tst_calibrationstore.moc"
