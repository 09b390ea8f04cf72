/*
 * Checks the About window: its fixed size and tool flags, each control's place and text, its tab
 * order, that the menu opens one modeless copy, the four ways it closes, and what System Info does
 * with and without a tool recorded. init() gives each test function a fresh SettingsFolder and a
 * LoadOnDemand wrapper whose lambda builds the window only when a test first asks for it. This way
 * no test sees another's window or recorded messages. cleanup() drops the window before the
 * settings it was built from.
 */
#include "about/frmAbout.h"
#include "services/SystemInfoKeys.h"
#include "support/MainWindow.h"
#include "support/SettingsFolder.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// The version that the project declares, read from its source, so that the About window cannot
// show another one.
QString declaredVersion()
{
    // SLEEVIT_VERSION_FILE names the file that holds the version; only its first line counts, with
    // blanks and the line end trimmed.
    QFile declared(QStringLiteral(SLEEVIT_VERSION_FILE));
    // A file that cannot be opened gives an empty string, which controls_data() rejects, so the
    // title row cannot pass with no version in it.
    if (!declared.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(declared.readLine()).trimmed();
}

} // namespace

class TestAbout : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void window();
    void controls_data();
    void controls();
    void tabOrder();
    void oneModelessWindow();
    void closes_data();
    void closes();
    void systemInfoButton_data();
    void systemInfoButton();

private:
    std::unique_ptr<SettingsFolder> m_settings;
    // Built anew in init(); its lambda builds a frmAbout from the current settings folder's
    // services only once loaded() or show() needs the window.
    std::unique_ptr<LoadOnDemand<frmAbout>> m_about;
};

void TestAbout::init()
{
    m_settings = std::make_unique<SettingsFolder>();
    m_about = std::make_unique<LoadOnDemand<frmAbout>>(
        [this] { return new frmAbout(m_settings->services()); });
}

void TestAbout::cleanup()
{
    // The window goes first because it was built from m_settings' services and must not outlive
    // them.
    m_about.reset();
    m_settings.reset();
}

void TestAbout::window()
{
    // loaded() builds the window without showing it, as the visibility check below expects.
    frmAbout &about = m_about->loaded();
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    QCOMPARE(about.size(), QSize(382, 226)); // 5730 x 3390 twips
    // Equal minimum and maximum sizes leave the window no room to be resized.
    QCOMPARE(about.minimumSize(), about.maximumSize());
    QVERIFY(!(about.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(about.windowFlags() & Qt::Tool); // not in the task bar
    QCOMPARE(about.parentWidget(), nullptr);
    QVERIFY(!about.isVisible());
    // The site's address stays whole beside the System Info button.
    const QWidget *lblSite = about.findChild<QWidget *>(QStringLiteral("lblSite"));
    // Compares the label's right edge with the button's left edge, so any overlap fails even if
    // each control is in its place.
    QVERIFY(lblSite->geometry().right() <
            about.findChild<QWidget *>(QStringLiteral("cmdSysInfo"))->x());
}

void TestAbout::controls_data()
{
    QTest::addColumn<QString>("name");
    // At 15 twips a pixel, a left edge of 16 pixels stands for 240 twips.
    QTest::addColumn<QRect>("geometry"); // pixels, 15 twips each
    QTest::addColumn<QString>("text");

    QTest::newRow("picIcon") << "picIcon" << QRect(16, 16, 122, 61) << QString();
    const QString version = declaredVersion();
    QVERIFY(!version.isEmpty());
    // The title is built from the declared version, so this row follows the project's version
    // without the test being edited.
    QTest::newRow("lblTitle") << "lblTitle" << QRect(152, 40, 227, 32)
                              << QStringLiteral("W O R B s  Sleevit %1 English").arg(version);
    QTest::newRow("lblDescription")
        << "lblDescription" << QRect(16, 83, 363, 70)
        << "W O R B s  Sleevit was created to easily print CD covers and labels from W O R B s  "
           "Inlayer.  If you have comments, questions or suggestions, please send an e-mail to "
           "info@sleevit.example";
    QTest::newRow("lblSite") << "lblSite" << QRect(16, 152, 145, 33)
                             << "Official Sleevit website: https://www.sleevit.example/";
    QTest::newRow("cmdSysInfo") << "cmdSysInfo" << QRect(200, 152, 83, 26) << "&System Info...";
    QTest::newRow("cmdOK") << "cmdOK" << QRect(288, 152, 84, 26) << "OK";
    QTest::newRow("Line2") << "Line2" << QRect(16, 192, 352, 1) << QString();
    QTest::newRow("lblCopyright") << "lblCopyright" << QRect(16, 200, 233, 17)
                                  << QString::fromUtf8("© 2026 W O R B s · www.sleevit.example");
    QTest::newRow("imgWebLink") << "imgWebLink" << QRect(344, 200, 20, 20) << QString();
}

void TestAbout::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    const QWidget *control = m_about->loaded().findChild<QWidget *>(name);
    QVERIFY(control);
    // A label widens to its text where the desktop's font needs it.
    QCOMPARE(control->pos(), geometry.topLeft());
    QCOMPARE(control->height(), geometry.height());
    // Only labels may be wider than listed; buttons and other controls must match exactly.
    if (qobject_cast<const QLabel *>(control))
        QVERIFY(control->width() >= geometry.width());
    else
        QCOMPARE(control->width(), geometry.width());
    // Controls that are neither labels nor buttons, such as picIcon, Line2 and imgWebLink, have
    // their text column left unchecked.
    if (const auto *label = qobject_cast<const QLabel *>(control))
        QCOMPARE(label->text(), text);
    else if (const auto *button = qobject_cast<const QPushButton *>(control))
        QCOMPARE(button->text(), text);
}

void TestAbout::tabOrder()
{
    frmAbout &about = m_about->loaded();
    QStringList order;
    QWidget *widget = about.findChild<QWidget *>(QStringLiteral("cmdOK"));
    // Walks the focus chain once around from cmdOK back to it, keeping only widgets that Tab can
    // reach.
    do {
        if (widget->focusPolicy() & Qt::TabFocus)
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget->objectName() != QLatin1String("cmdOK"));
    QCOMPARE(order, (QStringList{QStringLiteral("cmdOK"), QStringLiteral("picIcon"),
                                 QStringLiteral("cmdSysInfo"), QStringLiteral("imgWebLink")}));
    // focusWidget() names the widget that will get focus even though the window has not been
    // shown.
    QCOMPARE(about.focusWidget(), about.findChild<QWidget *>(QStringLiteral("cmdOK")));
    QVERIFY(about.findChild<QPushButton *>(QStringLiteral("cmdOK"))->isDefault());
}

void TestAbout::oneModelessWindow()
{
    MainWindow form(*m_settings);
    form.show();
    auto *mnuAbout = form.findChild<QAction *>(QStringLiteral("mnuAbout"));
    mnuAbout->trigger();
    // Snapshot after the first trigger; the second must add no top-level window, so the open About
    // window is reused.
    const QWidgetList first = QApplication::topLevelWidgets();
    mnuAbout->trigger();
    QCOMPARE(QApplication::topLevelWidgets(), first);

    QWidget *about = nullptr;
    for (QWidget *window : first)
        if (window->objectName() == QLatin1String("frmAbout"))
            about = window;
    QVERIFY(about && about->isVisible());
    QVERIFY(!about->isModal());
    // Modeless: the main window stays enabled while About is open.
    QVERIFY(form.isEnabled());
}

void TestAbout::closes_data()
{
    QTest::addColumn<int>("key"); // 0: click OK
    QTest::newRow("OK clicked") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void TestAbout::closes()
{
    QFETCH(int, key);

    m_about->show();
    // The QPointer turns null only once the window is really deleted, which QTRY_VERIFY waits for
    // if deletion is deferred to the event loop.
    QPointer<frmAbout> about = &m_about->loaded();
    if (key == 0)
        QTest::mouseClick(about->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    else
        QTest::keyClick(about->focusWidget(), Qt::Key(key));
    // The wrapper must forget the window at once, before the object itself is gone.
    QVERIFY(!m_about->isLoaded());
    QTRY_VERIFY(about.isNull());
    QVERIFY(m_settings->messages.shown.isEmpty());
}

void TestAbout::systemInfoButton_data()
{
    QTest::addColumn<bool>("toolRecorded");
    QTest::addColumn<bool>("byEnter"); // Enter on the focused button, else a mouse click
    QTest::newRow("click, tool recorded: started") << true << false;
    QTest::newRow("click, no tool: message") << false << false;
    QTest::newRow("Enter, tool recorded: started") << true << true;
    QTest::newRow("Enter, no tool: message") << false << true;
}

void TestAbout::systemInfoButton()
{
    QFETCH(bool, toolRecorded);
    QFETCH(bool, byEnter);

    // Records a tool path under the key and value the button looks up; without it the button must
    // show a message and start nothing.
    if (toolRecorded)
        m_settings->registry.setText(Registry::Root::LocalMachine, SystemInfoKeys::toolKey,
                                     SystemInfoKeys::toolValue,
                                     QStringLiteral("/usr/bin/hardinfo"));
    m_about->show();
    auto *cmdSysInfo = m_about->loaded().findChild<QPushButton *>(QStringLiteral("cmdSysInfo"));
    if (byEnter) {
        cmdSysInfo->setFocus();
        QTest::keyClick(cmdSysInfo, Qt::Key_Return);
    } else {
        QTest::mouseClick(cmdSysInfo, Qt::LeftButton);
    }

    QCOMPARE(m_settings->processes.started.size(), toolRecorded ? 1 : 0);
    QCOMPARE(m_settings->messages.shown.size(), toolRecorded ? 0 : 1);
    if (!toolRecorded)
        QCOMPARE(m_settings->messages.shown[0].text,
                 QStringLiteral("System Information Is Unavailable At This Time"));
    // Either way the About window stays open.
    QVERIFY(m_about->isLoaded());
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
