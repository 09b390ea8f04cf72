#include "core/BrowserLaunch.h"
#include "platform/DesktopBrowser.h"
#include "platform/DetachedProcessStarter.h"
#include "support/FixedFolder.h"
#include "support/RecordingMessageBox.h"
#include "support/ScriptFolder.h"

#include <QTest>

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace {
constexpr int generousWait = 20000; // ms

// Shell lines for a launcher: write its own process id and that of its parent, the shell that
// watches it, where the test finds them.
QByteArray recordProcessIds(const ScriptFolder &scripts)
{
    return "echo $$ $PPID > '" +
           QFile::encodeName(scripts.path() + QStringLiteral("/launcher.pids")) + "'\n";
}

struct LauncherIds
{
    pid_t launcher = 0;
    pid_t watcher = 0;
};

// Zero ids when the launcher did not record them in time.
LauncherIds launcherIds(const ScriptFolder &scripts)
{
    LauncherIds ids;
    const bool recorded = QTest::qWaitFor(
        [&] {
            QFile file(scripts.path() + QStringLiteral("/launcher.pids"));
            const QList<QByteArray> numbers = file.open(QIODevice::ReadOnly)
                                                  ? file.readAll().simplified().split(' ')
                                                  : QList<QByteArray>();
            if (numbers.size() != 2)
                return false;
            ids = {numbers[0].toInt(), numbers[1].toInt()};
            return true;
        },
        generousWait);
    return recorded ? ids : LauncherIds();
}

// True once the process has ended and its parent has collected how it ended; until then it still
// answers, even as a zombie.
bool ended(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Shell lines that hold the launcher until the test lets it go, so that the window being free
// while the launcher runs does not depend on how fast the machine is. A launcher held in vain
// logs "held in vain" and goes on.
QByteArray heldUntilReleased(const ScriptFolder &scripts)
{
    return "n=0; while [ ! -e '" + QFile::encodeName(scripts.path()) +
           "/released' ]; do n=$((n + 1)); if [ $n -gt 400 ]; then echo 'held in vain' >> '" +
           QFile::encodeName(scripts.logPath()) + "'; break; fi; /bin/sleep 0.05; done\n";
}

void release(const ScriptFolder &scripts)
{
    QFile released(scripts.path() + QStringLiteral("/released"));
    QVERIFY(released.open(QIODevice::WriteOnly));
}

// True once every process the test started, itself or through a detached start, has ended.
// Needs the test to be the subreaper of its descendants, and no QProcess of the test running.
bool everyChildEnded()
{
    return QTest::qWaitFor(
        [] {
            int status = 0;
            return ::waitpid(-1, &status, WNOHANG) == -1 && errno == ECHILD;
        },
        generousWait);
}
} // namespace

// The Linux browser layer against real processes: scripts named like the desktop's launchers.
class TestDesktopBrowser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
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
    void browserThatStaysOpen();
    void helpPageInAnUnusualFolder_data();
    void helpPageInAnUnusualFolder();

private:
    QByteArray m_display;
    QByteArray m_wayland;
};

// A detached program's first parent ends at once; the program then becomes the test's child, so
// that the test can wait for it to end.
void TestDesktopBrowser::initTestCase()
{
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
}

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
    QVERIFY(everyChildEnded());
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
}

// The launcher is a real process; the window is never held up while it runs, and a launcher that
// ends with a failure gives the same message as no launcher at all.
void TestDesktopBrowser::launcherEnding()
{
    QFETCH(QByteArray, ending);
    QFETCH(bool, message);

    ScriptFolder scripts;
    scripts.addProgram(QStringLiteral("xdg-open"),
                       recordProcessIds(scripts) + heldUntilReleased(scripts) + ending);
    RecordingMessageBox messages;
    DetachedProcessStarter processes;
    DesktopBrowser browser(processes);

    openAddress(QStringLiteral("https://www.sleevit.example/"), browser, messages);
    release(scripts);
    const LauncherIds ids = launcherIds(scripts);
    QVERIFY(ids.watcher > 0);
    // The starter hears of the end as it collects the watching shell.
    QVERIFY(QTest::qWaitFor([&] { return ended(ids.watcher); }, generousWait));
    QVERIFY2(!scripts.log().contains(QStringLiteral("held in vain")),
             "the window waited for the launcher");
    QCOMPARE(scripts.log(), QStringList{QStringLiteral("xdg-open <https://www.sleevit.example/>")});
    QTRY_COMPARE(messages.shown.size(), message ? 1 : 0);
    if (message) {
        QCOMPARE(messages.shown.first().text, QStringLiteral("You need Internet Explorer"));
        QCOMPARE(messages.shown.first().title, QStringLiteral("Information"));
    }
}

// A launcher that is the browser itself stays open: no message while it runs, and none when
// Sleevit ends and stops watching it; the browser goes on.
void TestDesktopBrowser::browserThatStaysOpen()
{
    ScriptFolder scripts;
    scripts.addProgram(QStringLiteral("xdg-open"),
                       recordProcessIds(scripts) + "exec /bin/sleep 60\n");
    RecordingMessageBox messages;
    LauncherIds ids;
    {
        DetachedProcessStarter processes;
        DesktopBrowser browser(processes);
        openAddress(QStringLiteral("https://www.sleevit.example/"), browser, messages);
        ids = launcherIds(scripts);
        QVERIFY(ids.launcher > 0);
        QVERIFY2(!ended(ids.launcher), "the window waited for the browser");
        QCOMPARE(messages.shown.size(), 0);
    }
    QVERIFY(ended(ids.watcher));
    QCOMPARE(messages.shown.size(), 0);
    QVERIFY(!ended(ids.launcher));
    QCOMPARE(::kill(ids.launcher, SIGTERM), 0);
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
                       recordProcessIds(scripts) +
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

    const pid_t watcher = launcherIds(scripts).watcher;
    QVERIFY(watcher > 0);
    QVERIFY(QTest::qWaitFor([&] { return ended(watcher); }, generousWait));
    QCOMPARE(scripts.log().size(), 2);
    QCOMPARE(scripts.log().at(1), QStringLiteral("opens ") + help.fileName());
    QCOMPARE(messages.shown.size(), 0);
}

QTEST_GUILESS_MAIN(TestDesktopBrowser)
#include "tst_desktopbrowser.moc"
