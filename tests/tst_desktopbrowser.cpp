#include "core/BrowserLaunch.h"
#include "platform/DesktopBrowser.h"
#include "platform/DetachedProcessStarter.h"
#include "support/FixedFolder.h"
#include "support/RecordingMessageBox.h"
#include "support/ScriptFolder.h"

#include <QElapsedTimer>
#include <QTest>

// The Linux browser layer against real processes: scripts named like the desktop's launchers.
class TestDesktopBrowser : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void launcherOrder_data();
    void launcherOrder();
    void threeNavigationsStartThreeBrowsers();
    void addressPassedUnchanged();
    void outputGoesNowhere();
    void noDisplayCannotBeMadeVisible();
    void starterFailures_data();
    void starterFailures();
    void launcherEnding_data();
    void launcherEnding();
    void helpPageInAnUnusualFolder_data();
    void helpPageInAnUnusualFolder();

private:
    QByteArray m_display;
    QByteArray m_wayland;
};

void TestDesktopBrowser::init()
{
    m_display = qgetenv("DISPLAY");
    m_wayland = qgetenv("WAYLAND_DISPLAY");
    qputenv("DISPLAY", ":99");
}

void TestDesktopBrowser::cleanup()
{
    for (const auto &[name, value] :
         {std::pair("DISPLAY", m_display), {"WAYLAND_DISPLAY", m_wayland}})
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
}

void TestDesktopBrowser::launcherOrder_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("used"); // empty: no browser can be created

    QTest::newRow("all three: the desktop's choice")
        << QStringList{QStringLiteral("sensible-browser"), QStringLiteral("x-www-browser"),
                       QStringLiteral("xdg-open")}
        << "xdg-open";
    QTest::newRow("no xdg-open: the system's choice")
        << QStringList{QStringLiteral("sensible-browser"), QStringLiteral("x-www-browser")}
        << "x-www-browser";
    QTest::newRow("only sensible-browser")
        << QStringList{QStringLiteral("sensible-browser")} << "sensible-browser";
    QTest::newRow("none") << QStringList{} << QString();
    QTest::newRow("other programs only")
        << QStringList{QStringLiteral("firefox"), QStringLiteral("www-browser")} << QString();
}

void TestDesktopBrowser::launcherOrder()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, used);

    ScriptFolder scripts;
    for (const QString &name : installed)
        scripts.addProgram(name);
    DetachedProcessStarter processes;
    DesktopBrowser browser(processes);

    const std::unique_ptr<BrowserWindow> window = browser.create();
    QCOMPARE(window != nullptr, !used.isEmpty());
    if (!window)
        return;
    QVERIFY(window->makeVisible());
    QVERIFY(window->navigate(QStringLiteral("https://www.sleevit.example/"), {}));
    QTRY_COMPARE(scripts.log(),
                 QStringList{used + QStringLiteral(" <https://www.sleevit.example/>")});
}

void TestDesktopBrowser::threeNavigationsStartThreeBrowsers()
{
    ScriptFolder scripts;
    scripts.addProgram(QStringLiteral("xdg-open"));
    DetachedProcessStarter processes;
    DesktopBrowser browser(processes);

    for (int click = 0; click < 3; ++click) {
        const std::unique_ptr<BrowserWindow> window = browser.create();
        QVERIFY(window && window->makeVisible());
        QVERIFY(window->navigate(QStringLiteral("file:///opt/sleevit/help-en.htm"), {}));
    }
    QTRY_COMPARE(scripts.log(),
                 QStringList(3, QStringLiteral("xdg-open <file:///opt/sleevit/help-en.htm>")));
}

void TestDesktopBrowser::addressPassedUnchanged()
{
    ScriptFolder scripts;
    scripts.addProgram(QStringLiteral("xdg-open"));
    DetachedProcessStarter processes;
    DesktopBrowser browser(processes);

    const QString address = QString::fromUtf8("file:///opt/My Apps/Åsa's \"x\" $HOME/help-en.htm");
    QVERIFY(browser.create()->navigate(address, {}));
    QTRY_COMPARE(scripts.log(),
                 QStringList{QStringLiteral("xdg-open <") + address + QStringLiteral(">")});
}

void TestDesktopBrowser::outputGoesNowhere()
{
    ScriptFolder scripts;
    // Records where its input and output lead, then writes to both output streams.
    scripts.addProgram(QStringLiteral("xdg-open"),
                       "echo \"$(/usr/bin/readlink /proc/$$/fd/0) $(/usr/bin/readlink "
                       "/proc/$$/fd/1) $(/usr/bin/readlink /proc/$$/fd/2)\" >> '" +
                           QFile::encodeName(scripts.logPath()) +
                           "'\necho noise; echo noise >&2\n");
    DetachedProcessStarter processes;
    DesktopBrowser browser(processes);

    QVERIFY(browser.create()->navigate(QStringLiteral("x"), {}));
    QTRY_COMPARE(scripts.log(), (QStringList{QStringLiteral("xdg-open <x>"),
                                             QStringLiteral("/dev/null /dev/null /dev/null")}));
}

void TestDesktopBrowser::noDisplayCannotBeMadeVisible()
{
    ScriptFolder scripts;
    scripts.addProgram(QStringLiteral("xdg-open"));
    DetachedProcessStarter processes;
    DesktopBrowser browser(processes);
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");

    const std::unique_ptr<BrowserWindow> window = browser.create();
    QVERIFY(window);
    QVERIFY(!window->makeVisible());
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    QVERIFY(window->makeVisible());
}

void TestDesktopBrowser::starterFailures_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("no program given") << QString();
    QTest::newRow("no such program") << "sleevit-test-no-such-program";
    QTest::newRow("not executable") << "not-executable";
    QTest::newRow("a folder") << ".";
}

void TestDesktopBrowser::starterFailures()
{
    QFETCH(QString, program);

    ScriptFolder scripts;
    scripts.addProgram(QStringLiteral("not-executable"), QByteArray(), false);
    DetachedProcessStarter processes;
    const QString path = program.isEmpty() || program.startsWith(QStringLiteral("sleevit-test"))
                             ? program
                             : scripts.path() + QStringLiteral("/") + program;
    QVERIFY(!processes.start(path, {}));
    QTest::qWait(100);
    QVERIFY(scripts.log().isEmpty());
}

void TestDesktopBrowser::launcherEnding_data()
{
    QTest::addColumn<QByteArray>("ending"); // shell lines the launcher runs after logging
    QTest::addColumn<bool>("message");

    QTest::newRow("hands over and succeeds") << QByteArray("exit 0\n") << false;
    QTest::newRow("finds no browser")
        << QByteArray("echo 'no method available' >&2; exit 3\n") << true;
    QTest::newRow("fails after a while") << QByteArray("/bin/sleep 1; exit 4\n") << true;
    QTest::newRow("dies of a signal") << QByteArray("kill -TERM $$\n") << true;
    QTest::newRow("is the browser and stays open") << QByteArray("exec /bin/sleep 30\n") << false;
}

// The launcher is a real process; the window is never held up while it runs, and a launcher that
// ends with a failure gives the same message as no launcher at all.
void TestDesktopBrowser::launcherEnding()
{
    QFETCH(QByteArray, ending);
    QFETCH(bool, message);

    ScriptFolder scripts;
    scripts.addProgram(QStringLiteral("xdg-open"), ending);
    RecordingMessageBox messages;
    DetachedProcessStarter processes;
    DesktopBrowser browser(processes);

    QElapsedTimer clock;
    clock.start();
    openAddress(QStringLiteral("https://www.sleevit.example/"), browser, messages);
    QVERIFY2(clock.elapsed() < 500, "the window waited for the launcher");
    QTRY_COMPARE(scripts.log().size(), 1);
    if (message) {
        QTRY_COMPARE_WITH_TIMEOUT(messages.shown.size(), 1, 5000);
        QCOMPARE(messages.shown.first().text, QStringLiteral("You need Internet Explorer"));
        QCOMPARE(messages.shown.first().title, QStringLiteral("Information"));
    } else {
        QTest::qWait(1500);
        QCOMPARE(messages.shown.size(), 0);
    }
}

void TestDesktopBrowser::helpPageInAnUnusualFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("blank, \u00e5 and #") << QString::fromUtf8("Omslag #2 f\u00f6r \u00e5r");
    QTest::newRow("question mark") << QStringLiteral("Why? Covers");
    QTest::newRow("per cent, also before digits") << QStringLiteral("100% %41 sure");
    QTest::newRow("all at once") << QString::fromUtf8("\u00e5 #1 ?x 50%");
}

// A launcher that reads the address as a browser does (escapes decoded, "#" starting the
// fragment, "?" the query) and fails unless it leads to an existing file.
void TestDesktopBrowser::helpPageInAnUnusualFolder()
{
    QFETCH(QString, folder);

    ScriptFolder scripts;
    scripts.addProgram(QStringLiteral("xdg-open"),
                       "exec /usr/bin/python3 - \"$1\" <<'EOF'\n"
                       "import os, sys, urllib.parse\n"
                       "path = urllib.parse.unquote(urllib.parse.urlsplit(sys.argv[1]).path)\n"
                       "with open('" +
                           QFile::encodeName(scripts.logPath()) +
                           "', 'a', encoding='utf-8') as log:\n"
                           "    log.write('opens ' + path + '\\n')\n"
                           "sys.exit(0 if os.path.isfile(path) else 4)\n"
                           "EOF\n");
    QTemporaryDir parent;
    const QString programFolder = parent.filePath(folder);
    QVERIFY(QDir().mkpath(programFolder));
    QFile help(programFolder + QStringLiteral("/help-en.htm"));
    QVERIFY(help.open(QIODevice::WriteOnly));
    help.close();

    RecordingMessageBox messages;
    DetachedProcessStarter processes;
    DesktopBrowser browser(processes);
    openAddress(helpPageAddress(FixedFolder(programFolder)), browser, messages);

    QTRY_COMPARE(scripts.log().size(), 2);
    QCOMPARE(scripts.log().at(1), QStringLiteral("opens ") + help.fileName());
    QTest::qWait(300);
    QCOMPARE(messages.shown.size(), 0);
}

QTEST_GUILESS_MAIN(TestDesktopBrowser)
#include "tst_desktopbrowser.moc"
