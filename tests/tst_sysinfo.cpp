/*
 * Tests SysInfoLauncher, which reads a program path through a registry interface and starts it
 * through a process starter, reporting through a message box when it cannot. Most slots inject
 * FakeRegistry, RecordingProcessStarter and RecordingMessageBox. This lets each value type, byte
 * length and lookup outcome be set up, and what was started or shown be inspected afterwards. Many
 * slots also require openKeyCount to be zero after the call, on success, failure and exception
 * alike. The last slots use SystemToolRegistry instead, backed by programs placed in a
 * ScriptFolder, and one of them also uses DetachedProcessStarter to check a real launch.
 */
#include "core/SysInfoLauncher.h"
#include "platform/DetachedProcessStarter.h"
#include "platform/SystemToolRegistry.h"
#include "services/SystemInfoKeys.h"
#include "support/FakeRegistry.h"
#include "support/RecordingMessageBox.h"
#include "support/RecordingProcessStarter.h"
#include "support/ScriptFolder.h"

#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <sys/stat.h>

// Registers the enum so it can serve as a QTest column type.
Q_DECLARE_METATYPE(Registry::ValueType)

namespace {
// Values that are not the system-information keys are stored here, under LocalMachine.
const QString testKey = QStringLiteral("SOFTWARE\\Sleevit\\Test");
constexpr auto machine = Registry::Root::LocalMachine;
using Type = Registry::ValueType;

// Serializes a 32-bit number low byte first, the layout used for Number values; for example,
// 0x12345678 gives bytes 78 56 34 12.
QByteArray littleEndian(quint32 number)
{
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes += char((number >> (8 * i)) & 0xff);
    return bytes;
}
} // namespace

class TestSysInfo : public QObject
{
    Q_OBJECT
private slots:
    void getKeyValue_data();
    void getKeyValue();
    void getKeyValueNotFound_data();
    void getKeyValueNotFound();
    void zeroLengthValueFails();
    void namesIgnoreCase();
    void startSysInfo_data();
    void startSysInfo();
    void ordinaryFile_data();
    void ordinaryFile();
    void systemRegistryFindsTool_data();
    void systemRegistryFindsTool();
    void startsRealTool();
};

void TestSysInfo::getKeyValue_data()
{
    QTest::addColumn<Type>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("before"); // KeyVal on entry
    // Expected KeyVal after a call that returns true.
    QTest::addColumn<QString>("after");

    // 18 bytes including the final NUL; the NUL is dropped and "old" is replaced, not appended to.
    QTest::newRow("text with its terminator")
        << Type::Text << QByteArray("/usr/bin/hardinfo\0", 18) << "old"
        << "/usr/bin/hardinfo";
    QTest::newRow("text without a terminator")
        << Type::Text << QByteArray("/usr/bin/hardinfo") << ""
        << "/usr/bin/hardinfo";
    // 1023 characters plus NUL is exactly 1024 bytes and fits.
    QTest::newRow("text of exactly 1024 bytes with its terminator")
        << Type::Text << QByteArray(1023, 'a') + '\0' << "" << QString(1023, u'a');
    // 1024 bytes without a terminator are also accepted, so the limit is 1024 bytes of data; 1025
    // fails in getKeyValueNotFound.
    QTest::newRow("text of exactly 1024 bytes without a terminator")
        << Type::Text << QByteArray(1024, 'b') << "" << QString(1024, u'b');
    // A lone NUL gives an empty string, which still replaces "old".
    QTest::newRow("one byte: only the terminator") << Type::Text << QByteArray(1, '\0') << "old"
                                                   << "";
    QTest::newRow("one byte without a terminator") << Type::Text << QByteArray("x") << ""
                                                   << "x";
    // Only the final NUL is stripped; the inner one stays, giving five characters.
    QTest::newRow("text with a NUL inside keeps it")
        << Type::Text << QByteArray("ab\0cd\0", 6) << "" << QString::fromLatin1("ab\0cd", 5);
    // The bytes are decoded as UTF-8, so \xc3\x85 becomes a single character.
    QTest::newRow("UTF-8 text") << Type::Text << QByteArray("/opt/\xc3\x85sa/tool\0", 15) << ""
                                << QString::fromUtf8("/opt/Åsa/tool");
    // Bytes 78 56 34 12 must print as 12345678: most significant byte first, two uppercase hex
    // digits per byte, after "&h".
    QTest::newRow("number: hex digits, most significant byte first")
        << Type::Number << littleEndian(0x12345678) << ""
        << "&h12345678";
    QTest::newRow("number: two digits for every byte")
        << Type::Number << littleEndian(0x0A0B0C01) << ""
        << "&h0A0B0C01";
    // For 5, only six digits remain, giving &h000005 rather than &h00000005.
    QTest::newRow("number with a zero top byte loses it in the cut")
        << Type::Number << littleEndian(5) << ""
        << "&h000005";
    // The result is "&h", then KeyVal on entry, then the digits, so "x" lands after &h.
    QTest::newRow("number appended to the text on entry")
        << Type::Number << littleEndian(0xFF000001) << "x"
        << "&hxFF000001";
    // For ExpandableText, Bytes and MultiText, the call still returns true but KeyVal keeps its
    // entry value.
    QTest::newRow("expandable text leaves KeyVal as it was")
        << Type::ExpandableText << QByteArray("%PATH%\0", 7) << "old"
        << "old";
    QTest::newRow("raw bytes leave KeyVal as it was")
        << Type::Bytes << QByteArray("\x01\x02", 2) << ""
        << "";
    QTest::newRow("multi-text leaves KeyVal as it was")
        << Type::MultiText << QByteArray("a\0b\0\0", 5) << "old"
        << "old";
}

void TestSysInfo::getKeyValue()
{
    QFETCH(Type, type);
    QFETCH(QByteArray, data);
    QFETCH(QString, before);
    QFETCH(QString, after);

    FakeRegistry registry;
    registry.setValue(machine, testKey, QStringLiteral("Value"), type, data);
    RecordingProcessStarter processes;
    RecordingMessageBox messages;
    SysInfoLauncher launcher(registry, processes, messages);

    QString KeyVal = before;
    QVERIFY(launcher.GetKeyValue(machine, testKey, QStringLiteral("Value"), KeyVal));
    QCOMPARE(KeyVal, after);
    // Every key opened during the lookup must be closed again.
    QCOMPARE(registry.openKeyCount(), 0);
}

void TestSysInfo::getKeyValueNotFound_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("valueName");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("readOnly");

    // The same valid 18-byte text is used in every row, so only the key, the value name or
    // read-only status decides the failure.
    const QByteArray text("/usr/bin/hardinfo\0", 18);
    QTest::newRow("no such key") << "SOFTWARE\\Other"
                                 << "Value" << text << false;
    QTest::newRow("no such value") << testKey << "Other" << text << false;
    // 1024 'c's plus NUL is 1025 bytes, one more than fits.
    QTest::newRow("text longer than the buffer")
        << testKey << "Value" << QByteArray(1024, 'c') + '\0' << false;
    // A key marked read-only in the fake must also make the lookup fail.
    QTest::newRow("a key the user may not write to") << testKey << "Value" << text << true;
}

void TestSysInfo::getKeyValueNotFound()
{
    QFETCH(QString, key);
    QFETCH(QString, valueName);
    QFETCH(QByteArray, data);
    QFETCH(bool, readOnly);

    FakeRegistry registry;
    registry.setValue(machine, testKey, QStringLiteral("Value"), Type::Text, data);
    if (readOnly)
        registry.setReadOnly(machine, testKey);
    RecordingProcessStarter processes;
    RecordingMessageBox messages;
    SysInfoLauncher launcher(registry, processes, messages);

    // On failure KeyVal is cleared from "old" to a null string and no message is shown; reporting
    // is left to StartSysInfo.
    QString KeyVal = QStringLiteral("old");
    QVERIFY(!launcher.GetKeyValue(machine, key, valueName, KeyVal));
    QCOMPARE(KeyVal, QString());
    QCOMPARE(registry.openKeyCount(), 0);
    QVERIFY(messages.shown.isEmpty());
}

void TestSysInfo::zeroLengthValueFails()
{
    FakeRegistry registry;
    // A zero-length value is not a plain false: GetKeyValue must throw RegistryValueError, yet
    // still close the key.
    registry.setValue(machine, testKey, QStringLiteral("Value"), Type::Text, QByteArray());
    RecordingProcessStarter processes;
    RecordingMessageBox messages;
    SysInfoLauncher launcher(registry, processes, messages);

    QString KeyVal;
    QVERIFY_THROWS_EXCEPTION(
        RegistryValueError,
        launcher.GetKeyValue(machine, testKey, QStringLiteral("Value"), KeyVal));
    QCOMPARE(registry.openKeyCount(), 0);
    QVERIFY(messages.shown.isEmpty());
}

void TestSysInfo::namesIgnoreCase()
{
    FakeRegistry registry;
    registry.setText(machine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                     QStringLiteral("Path"), QStringLiteral("/usr/bin/hardinfo"));
    RecordingProcessStarter processes;
    RecordingMessageBox messages;
    SysInfoLauncher launcher(registry, processes, messages);

    QString KeyVal;
    // The key is stored in mixed case and looked up upper-cased, and it must still match.
    QVERIFY(launcher.GetKeyValue(machine, SystemInfoKeys::toolKey.toUpper(),
                                 SystemInfoKeys::toolValue, KeyVal));
    QCOMPARE(KeyVal, QStringLiteral("/usr/bin/hardinfo"));
}

// The two lookups: each row stores what the registry holds and what the tool folder holds.
// "<dir>" in a value stands for a temporary folder made by the test.
void TestSysInfo::startSysInfo_data()
{
    QTest::addColumn<std::optional<QByteArray>>("first");  // PATH under ...\MSINFO
    QTest::addColumn<std::optional<QByteArray>>("second"); // MSINFO under ...\Shared Tools Location
    QTest::addColumn<Type>("type");                        // of both values
    QTest::addColumn<QString>("inFolder"); // what <dir>/MSINFO32.EXE is: file, folder or nothing
    QTest::addColumn<bool>("launchWorks");
    QTest::addColumn<QString>("started"); // empty: the message instead

    using Data = std::optional<QByteArray>;
    // An empty optional means the value is not stored at all, unlike a zero-length value.
    const Data none;
    // Appends the NUL terminator that stored text values carry.
    const auto text = [](const char *value) {
        return Data(QByteArray(value) + '\0');
    };

    // The first value is launched directly, with no check that anything exists at that path.
    QTest::newRow("only the first: started as it stands, no file test")
        << text("/nowhere/tool") << none << Type::Text << "" << true << "/nowhere/tool";
    QTest::newRow("both: the first wins") << text("/usr/bin/hardinfo") << text("<dir>")
                                          << Type::Text << "file" << true << "/usr/bin/hardinfo";
    // A failed launch ends in the message; with no second value there is nothing else to try.
    QTest::newRow("only the first, the launch fails")
        << text("/nowhere/tool") << none << Type::Text << "" << false << "";
    // From the second value, the folder plus "/MSINFO32.EXE" is launched only when that path is an
    // ordinary file.
    QTest::newRow("only the second, the folder holds the tool")
        << none << text("<dir>") << Type::Text << "file" << true << "<dir>/MSINFO32.EXE";
    // A trailing separator is not trimmed, giving a doubled slash in the launched path.
    QTest::newRow("only the second, the folder ends in a separator")
        << none << text("<dir>/") << Type::Text << "file" << true << "<dir>//MSINFO32.EXE";
    QTest::newRow("only the second, the folder lacks the tool")
        << none << text("<dir>") << Type::Text << "" << true << "";
    // A folder named MSINFO32.EXE does not count as the tool.
    QTest::newRow("only the second, MSINFO32.EXE is a folder")
        << none << text("<dir>") << Type::Text << "folder" << true << "";
    QTest::newRow("only the second, the launch fails")
        << none << text("<dir>") << Type::Text << "file" << false << "";
    QTest::newRow("neither") << none << none << Type::Text << "file" << true << "";
    // StartSysInfo must not let the zero-length failure escape; it shows the message and never
    // falls back to the second value.
    QTest::newRow("first of zero length")
        << Data(QByteArray()) << text("<dir>") << Type::Text << "file" << true << "";
    QTest::newRow("second of zero length")
        << none << Data(QByteArray()) << Type::Text << "file" << true << "";
    // Raw bytes leave the path empty; even with launches succeeding, the result is the message.
    QTest::newRow("first as raw bytes: the empty path cannot be started")
        << text("/usr/bin/hardinfo") << none << Type::Bytes << "" << true << "";
    // A Number value is launched by its "&h..." text.
    QTest::newRow("first as a number: started by its text")
        << Data(littleEndian(0x12345678)) << none << Type::Number << "" << true << "&h12345678";
}

void TestSysInfo::startSysInfo()
{
    QFETCH(std::optional<QByteArray>, first);
    QFETCH(std::optional<QByteArray>, second);
    QFETCH(Type, type);
    QFETCH(QString, inFolder);
    QFETCH(bool, launchWorks);
    QFETCH(QString, started);

    QTemporaryDir dir;
    // Encoded the way file names are, so the path can be written into byte values.
    const QByteArray dirBytes = QFile::encodeName(dir.path());
    const QString tool = dir.filePath(QStringLiteral("MSINFO32.EXE"));
    // "file" creates an empty file, "folder" creates a directory with the tool's name, and
    // anything else leaves the path empty.
    if (inFolder == QLatin1String("file")) {
        QFile file(tool);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (inFolder == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(tool));
    }

    FakeRegistry registry;
    using namespace SystemInfoKeys;
    // <dir> is replaced in a copy, and both values share the row's type.
    if (first)
        registry.setValue(machine, toolKey, toolValue, type,
                          QByteArray(*first).replace("<dir>", dirBytes));
    if (second)
        registry.setValue(machine, folderKey, folderValue, type,
                          QByteArray(*second).replace("<dir>", dirBytes));
    RecordingProcessStarter processes;
    // Makes the recording starter report success or failure for this row.
    processes.succeed = launchWorks;
    RecordingMessageBox messages;
    SysInfoLauncher(registry, processes, messages).StartSysInfo();

    QCOMPARE(registry.openKeyCount(), 0);
    // An empty expected program means the failure path: exactly one message with fixed text, a
    // null title and no icon.
    if (started.isEmpty()) {
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].text,
                 QStringLiteral("System Information Is Unavailable At This Time"));
        QCOMPARE(messages.shown[0].title, QString()); // the application's title, Sleevit
        QCOMPARE(messages.shown[0].icon, MessageBox::Icon::None);
        // A failed launch attempt is still recorded, so one entry is allowed.
        QVERIFY(processes.started.size() <= 1); // at most the launch that failed
    } else {
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(processes.started.size(), 1);
        // Compared after substituting the real temporary path; no arguments are passed.
        QCOMPARE(processes.started[0].program,
                 QString(started).replace(QStringLiteral("<dir>"), dir.path()));
        QCOMPARE(processes.started[0].arguments, QStringList());
    }
}

void TestSysInfo::ordinaryFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ordinary");
    QTest::newRow("regular file") << "MSINFO32.EXE" << true;
    QTest::newRow("hidden file") << ".MSINFO32.EXE" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("nothing there") << "missing" << false;
    QTest::newRow("named pipe") << "pipe" << false;
    // Links are followed: a link to a regular file counts and a dangling one does not, while a
    // hidden regular file does not count.
    QTest::newRow("link to a regular file") << "link" << true;
    QTest::newRow("link to nothing") << "dangling" << false;
}

void TestSysInfo::ordinaryFile()
{
    QFETCH(QString, name);
    QFETCH(bool, ordinary);

    QTemporaryDir dir;
    for (const char *file : {"MSINFO32.EXE", ".MSINFO32.EXE"}) {
        QFile created(dir.filePath(QString::fromLatin1(file)));
        QVERIFY(created.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // mkfifo returns 0 on success; the pipe gives a non-regular entry that exists.
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("MSINFO32.EXE")),
                        dir.filePath(QStringLiteral("link"))));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("missing")),
                        dir.filePath(QStringLiteral("dangling"))));

    // Static, so no launcher or registry is needed.
    QCOMPARE(SysInfoLauncher::isOrdinaryFile(dir.filePath(name)), ordinary);
}

void TestSysInfo::systemRegistryFindsTool_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("found"); // empty: the first lookup finds nothing

    QTest::newRow("hardinfo") << QStringList{QStringLiteral("hardinfo")} << "hardinfo";
    QTest::newRow("kinfocenter") << QStringList{QStringLiteral("kinfocenter")} << "kinfocenter";
    // hardinfo must win whatever order the programs are installed in.
    QTest::newRow("hardinfo before kinfocenter")
        << QStringList{QStringLiteral("kinfocenter"), QStringLiteral("hardinfo")} << "hardinfo";
    // A folder holding only xdg-open counts as having no tool.
    QTest::newRow("no tool") << QStringList{QStringLiteral("xdg-open")} << QString();
}

void TestSysInfo::systemRegistryFindsTool()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, found);

    ScriptFolder scripts;
    for (const QString &name : installed)
        scripts.addProgram(name);
    SystemToolRegistry registry;
    RecordingProcessStarter processes;
    RecordingMessageBox messages;
    SysInfoLauncher launcher(registry, processes, messages);

    using namespace SystemInfoKeys;
    QString KeyVal;
    // The return value must be true exactly when a tool is expected, and the path is the script
    // folder, "/" and the program name.
    QCOMPARE(launcher.GetKeyValue(machine, toolKey, toolValue, KeyVal), !found.isEmpty());
    QCOMPARE(KeyVal, found.isEmpty() ? QString() : scripts.path() + QStringLiteral("/") + found);
    // Nothing else is answered.
    QVERIFY(!launcher.GetKeyValue(machine, folderKey, folderValue, KeyVal));
    QVERIFY(!launcher.GetKeyValue(machine, toolKey, QStringLiteral("Other"), KeyVal));
}

void TestSysInfo::startsRealTool()
{
    ScriptFolder scripts;
    SystemToolRegistry registry;
    DetachedProcessStarter processes;
    RecordingMessageBox messages;
    SysInfoLauncher launcher(registry, processes, messages);

    // Installed while the program runs: each press looks again.
    launcher.StartSysInfo();
    QCOMPARE(messages.shown.size(), 1);
    scripts.addProgram(QStringLiteral("kinfocenter"));
    launcher.StartSysInfo();
    // Polls, because a detached process runs on its own; it waits until the folder's log lists
    // kinfocenter.
    QTRY_COMPARE(scripts.log(), QStringList{QStringLiteral("kinfocenter")});
    // The count stays at one, so the successful second call shows nothing.
    QCOMPARE(messages.shown.size(), 1);
}

// Uses a QCoreApplication, because no widgets are needed.
QTEST_GUILESS_MAIN(TestSysInfo)
#include "tst_sysinfo.moc"
