/*
 * Checks how the program opens web pages and its help page. It covers the help page's file address
 * built from the program folder, the steps that bring up a browser and where a failure stops them,
 * and that each click of the Help item or either web link starts its own browser or shows its own
 * message. A FakeBrowser logs each step and can fail at a chosen one, and a RecordingMessageBox
 * keeps messages instead of showing them. It also checks that the help page names every File menu
 * command, every picture menu item and every picture file ending, and that F1 and Ctrl+Q work in
 * every window.
 */
#include "app/Form1.h"
#include "app/PageView.h"
#include "core/BrowserLaunch.h"
#include "support/FakeBrowser.h"
#include "support/FixedFolder.h"
#include "support/MainWindow.h"
#include "support/RecordingMessageBox.h"
#include "support/SettingsFolder.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

// Registering Step lets it be a column type in QTest data tables; Action is registered below for
// the same reason.
Q_DECLARE_METATYPE(FakeBrowser::Step)

class TestBrowserLaunch : public QObject
{
    Q_OBJECT
public:
    // What the user clicks.
    enum class Action { HelpMenu, MainWebLink, AboutWebLink };

private slots:
    void helpPageNamesWhatTheProgramOffers();
    void helpPageAddress_data();
    void helpPageAddress();
    void stepsStopAtTheFirstFailure_data();
    void stepsStopAtTheFirstFailure();
    void everyClickOpensANewBrowser_data();
    void everyClickOpensANewBrowser();
    void noBrowserGivesOneMessagePerClick_data();
    void noBrowserGivesOneMessagePerClick();
    void keysInEveryWindow_data();
    void keysInEveryWindow();

private:
    static QWidget *aboutWindow();
    static void perform(Form1 &form, Action action);
    static void addActionRows();
};

Q_DECLARE_METATYPE(TestBrowserLaunch::Action)

void TestBrowserLaunch::helpPageAddress_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("address");

    QTest::newRow("plain folder") << "/usr/lib/sleevit"
                                  << "file:///usr/lib/sleevit/help-en.htm";
    QTest::newRow("blanks kept") << "/opt/My Apps/sleevit"
                                 << "file:///opt/My Apps/sleevit/help-en.htm";
    QTest::newRow("non-ASCII letters kept")
        << QString::fromUtf8("/home/åsa/Program/Sleevit övrigt")
        << QString::fromUtf8("file:///home/åsa/Program/Sleevit övrigt/help-en.htm");
    // Traced: "%" becomes "%25", "#" becomes "%23", "?" becomes "%3F" and the blank stays, giving
    // "/tmp/50%25 %231%3F".
    QTest::newRow("%, # and ? escaped, blanks kept") << "/tmp/50% #1?"
                                                     << "file:///tmp/50%25 %231%3F/help-en.htm";
    // An existing escape is not recognised: its "%" is escaped like any other, so "%23" becomes
    // "%2523".
    QTest::newRow("already escaped text escaped again") << "/tmp/a%23b%25"
                                                        << "file:///tmp/a%2523b%2525/help-en.htm";
    QTest::newRow("root folder gives two separators") << "/"
                                                      << "file:////help-en.htm";
    QTest::newRow("folder ending in a separator gives two") << "/opt/sleevit/"
                                                            << "file:///opt/sleevit//help-en.htm";
}

void TestBrowserLaunch::helpPageAddress()
{
    QFETCH(QString, folder);
    QFETCH(QString, address);
    // The leading "::" calls the free function, not this test slot of the same name.
    QCOMPARE(::helpPageAddress(FixedFolder(folder)), address);
}

void TestBrowserLaunch::stepsStopAtTheFirstFailure_data()
{
    QTest::addColumn<FakeBrowser::Step>("failAt");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("message");

    const QString address = QStringLiteral("https://www.sleevit.example/");
    // Steps run create, visible, navigate; a failing step is logged but no later step is, and any
    // failure gives the message.
    QTest::newRow("all steps succeed")
        << FakeBrowser::Step::None
        << QStringList{QStringLiteral("create"), QStringLiteral("visible"),
                       QStringLiteral("navigate ") + address}
        << false;
    QTest::newRow("no browser to create")
        << FakeBrowser::Step::Create << QStringList{QStringLiteral("create")} << true;
    QTest::newRow("cannot be made visible")
        << FakeBrowser::Step::Visible
        << QStringList{QStringLiteral("create"), QStringLiteral("visible")} << true;
    QTest::newRow("navigation fails")
        << FakeBrowser::Step::Navigate
        << QStringList{QStringLiteral("create"), QStringLiteral("visible"),
                       QStringLiteral("navigate ") + address}
        << true;
    // A launcher that fails only as it ends still logs all three steps, yet the click counts as
    // failed and shows the message.
    QTest::newRow("launcher ends with a failure")
        << FakeBrowser::Step::Exit
        << QStringList{QStringLiteral("create"), QStringLiteral("visible"),
                       QStringLiteral("navigate ") + address}
        << true;
}

void TestBrowserLaunch::stepsStopAtTheFirstFailure()
{
    QFETCH(FakeBrowser::Step, failAt);
    QFETCH(QStringList, steps);
    QFETCH(bool, message);

    FakeBrowser browser;
    browser.failAt = failAt;
    RecordingMessageBox messages;
    // openAddress is handed the browser and message box, so the fakes replace the real ones.
    openAddress(QStringLiteral("https://www.sleevit.example/"), browser, messages);

    QCOMPARE(browser.log, steps);
    QCOMPARE(messages.shown.size(), message ? 1 : 0);
    if (message) {
        QCOMPARE(messages.shown[0].text, QStringLiteral("You need Internet Explorer"));
        QCOMPARE(messages.shown[0].title, QStringLiteral("Information"));
        QCOMPARE(messages.shown[0].icon, MessageBox::Icon::Information);
    }
}

QWidget *TestBrowserLaunch::aboutWindow()
{
    // Finds the About window among the top-level windows by object name; null when none is open.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("frmAbout"))
            return window;
    return nullptr;
}

void TestBrowserLaunch::perform(Form1 &form, Action action)
{
    switch (action) {
    case Action::HelpMenu:
        // Triggers the action directly, without opening the menu.
        form.findChild<QAction *>(QStringLiteral("mnuHelpIE"))->trigger();
        break;
    case Action::MainWebLink:
        QTest::mouseClick(form.findChild<QWidget *>(QStringLiteral("imgWebLink")), Qt::LeftButton);
        break;
    case Action::AboutWebLink:
        // Opens About through its menu item, then clicks the link in the window aboutWindow()
        // finds.
        form.findChild<QAction *>(QStringLiteral("mnuAbout"))->trigger();
        QTest::mouseClick(aboutWindow()->findChild<QWidget *>(QStringLiteral("imgWebLink")),
                          Qt::LeftButton);
        break;
    }
}

// The help page the program opens tells of every command of the File menu and of the picture's
// context menu, by its caption, and of every file name ending the picture loader reads.
void TestBrowserLaunch::helpPageNamesWhatTheProgramOffers()
{
    // SLEEVIT_HELP_PAGE names the help page file; a failed open reports the file error.
    QFile page(QStringLiteral(SLEEVIT_HELP_PAGE));
    QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.errorString()));
    const QString help = QString::fromUtf8(page.readAll());
    SettingsFolder settings;
    MainWindow form(settings);
    const auto *file = form.findChild<QMenu *>(QStringLiteral("mnuFile"));
    QVERIFY(file);
    QStringList named;
    for (const QAction *item : file->actions()) {
        if (!item->isSeparator())
            named << QStringLiteral("File &gt; ") + item->text().remove(QLatin1Char('&'));
    }
    QVERIFY2(named.size() >= 4, qPrintable(named.join(u',')));

    auto *image1 = form.findChild<QWidget *>(QStringLiteral("Image1"));
    // A context-menu event at the picture's centre makes Image1 build its menu, which is then
    // found as its child.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, image1->rect().center(),
                                 image1->mapToGlobal(image1->rect().center()));
    QCoreApplication::sendEvent(image1, &rightClick);
    auto *pictureMenu = image1->findChild<QMenu *>(QStringLiteral("mnuPictureFit"));
    QVERIFY(pictureMenu);
    int menuItems = 0;
    for (const QAction *item : pictureMenu->actions()) {
        if (item->isSeparator())
            continue;
        // Each picture menu caption must appear HTML-escaped inside a span of class "ui".
        named << QStringLiteral("<span class=\"ui\">%1</span>")
                     .arg(item->text().remove(QLatin1Char('&')).toHtmlEscaped());
        ++menuItems;
    }
    // Closed so the open menu does not outlast the test.
    pictureMenu->close();
    QVERIFY(menuItems >= 4);

    const QStringList suffixes = settings.pictures.suffixes();
    QVERIFY2(suffixes.contains(QStringLiteral("JPG")), qPrintable(suffixes.join(u',')));
    // Each ending is looked for in lower case, so "JPG" must appear as "<code>.jpg</code>".
    for (const QString &suffix : suffixes)
        named << QStringLiteral("<code>.%1</code>").arg(suffix.toLower());

    // Collects every name the page lacks, so one failure lists them all.
    QStringList missing;
    for (const QString &name : named) {
        if (!help.contains(name))
            missing << name;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

// Shared rows; only the Help menu item leads to the help page, the two links to the web site.
void TestBrowserLaunch::addActionRows()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("helpPage");
    QTest::newRow("Help > Help") << Action::HelpMenu << true;
    QTest::newRow("web link of the main window") << Action::MainWebLink << false;
    QTest::newRow("web link of the About window") << Action::AboutWebLink << false;
}

void TestBrowserLaunch::everyClickOpensANewBrowser_data()
{
    addActionRows();
}

void TestBrowserLaunch::everyClickOpensANewBrowser()
{
    QFETCH(Action, action);
    QFETCH(bool, helpPage);

    SettingsFolder settings;
    MainWindow form(settings);
    for (int click = 0; click < 3; ++click)
        perform(form, action);

    const QString address = helpPage ? QStringLiteral("file://") + settings.programFolder() +
                                           QStringLiteral("/help-en.htm")
                                     : QStringLiteral("https://www.sleevit.example/");
    // Three creates for three clicks: each click starts a new browser rather than reusing one.
    QCOMPARE(settings.browser.log.count(QStringLiteral("create")), 3);
    QCOMPARE(settings.browser.addresses(), QStringList(3, address));
    QVERIFY(settings.messages.shown.isEmpty());
}

void TestBrowserLaunch::noBrowserGivesOneMessagePerClick_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<FakeBrowser::Step>("failAt");
    const std::pair<const char *, Action> actions[] = {
        {"Help > Help", Action::HelpMenu},
        {"web link of the main window", Action::MainWebLink},
        {"web link of the About window", Action::AboutWebLink}};
    for (const auto &[name, action] : actions) {
        // Each action is tried both with no launcher to create and with one that fails as it ends.
        QTest::addRow("%s, no launcher", name) << action << FakeBrowser::Step::Create;
        QTest::addRow("%s, launcher fails", name) << action << FakeBrowser::Step::Exit;
    }
}

void TestBrowserLaunch::noBrowserGivesOneMessagePerClick()
{
    QFETCH(Action, action);
    QFETCH(FakeBrowser::Step, failAt);

    SettingsFolder settings;
    settings.browser.failAt = failAt;
    MainWindow form(settings);
    for (int click = 1; click <= 3; ++click) {
        perform(form, action);
        // Exactly one more message per click, none held back or doubled.
        QCOMPARE(settings.messages.shown.size(), click);
        QCOMPARE(settings.messages.shown.last().text, QStringLiteral("You need Internet Explorer"));
    }
    QCOMPARE(settings.browser.log.count(QStringLiteral("create")), 3);
    // A failed browser must not be made up for by starting some other process.
    QVERIFY(settings.processes.started.isEmpty());
    // The windows go on as before.
    QVERIFY(!settings.preferences().loaded().isVisible());
    QCOMPARE(aboutWindow() != nullptr, action == Action::AboutWebLink);
}

void TestBrowserLaunch::keysInEveryWindow_data()
{
    QTest::addColumn<QString>("opens"); // the menu item that opens the window; empty: the main one
    QTest::newRow("main window, a size field focused") << QString();
    QTest::newRow("Preferences") << QStringLiteral("mnuInstallning");
    QTest::newRow("Printer Calibration") << QStringLiteral("mnuCalibration");
    QTest::newRow("Print Preview, its page focused") << QStringLiteral("mnuPreview");
    QTest::newRow("About") << QStringLiteral("mnuAbout");
}

// F1 opens the help page and Ctrl+Q exits wherever the program has the keyboard.
void TestBrowserLaunch::keysInEveryWindow()
{
    QFETCH(QString, opens);

    SettingsFolder settings;
    MainWindow form(settings);
    form.show();
    // Waiting until the window is active lets the key presses below reach it.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QWidget *window = &form;
    QWidget *focused = form.findChild<QWidget *>(QStringLiteral("txtLeftWidth"));
    if (!opens.isEmpty()) {
        form.findChild<QAction *>(opens)->trigger();
        // Takes the visible top-level window that is neither the main window nor a menu.
        for (QWidget *topLevel : QApplication::topLevelWidgets()) {
            if (topLevel != &form && topLevel->isVisible() && !qobject_cast<QMenu *>(topLevel))
                window = topLevel;
        }
        QVERIFY(window != &form);
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto *preview = qobject_cast<PrintPreviewWindow *>(window);
        // Print Preview's page view is focused by hand; other windows keep the widget they focus
        // themselves.
        focused = preview ? preview->pageView() : window->focusWidget();
    }
    QVERIFY(focused);
    focused->setFocus();

    // F1 must open exactly one help page address, whichever window has the keyboard.
    QTest::keyClick(focused, Qt::Key_F1);
    QCOMPARE(settings.browser.addresses(),
             QStringList{QStringLiteral("file://") + settings.programFolder() +
                         QStringLiteral("/help-en.htm")});
    // Ctrl+Q is counted through the main window's mnuExit action, so pressing it in another window
    // must reach that action once.
    QSignalSpy exit(form.findChild<QAction *>(QStringLiteral("mnuExit")), &QAction::triggered);
    QTest::keyClick(focused, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(exit.size(), 1);
    window->close();
}

QTEST_MAIN(TestBrowserLaunch)
#include "tst_browserlaunch.moc"
