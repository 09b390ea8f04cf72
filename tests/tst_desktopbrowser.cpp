#include "platform/DesktopBrowser.h"
#include "platform/DetachedProcessStarter.h"
#include "support/ScriptFolder.h"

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
    QVERIFY(window->navigate(QStringLiteral("https://www.sleevit.example/")));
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
        QVERIFY(window->navigate(QStringLiteral("file:///opt/sleevit/help-en.htm")));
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
    QVERIFY(browser.create()->navigate(address));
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

    QVERIFY(browser.create()->navigate(QStringLiteral("x")));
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

QTEST_GUILESS_MAIN(TestDesktopBrowser)
#include "tst_desktopbrowser.moc"
