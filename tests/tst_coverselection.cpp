/*
 * Drives the main window with key and wheel input, as a user does, against a settings folder made
 * for each test. Each test checks what a pick in either cover list writes into that slot's width,
 * height, X and Y fields and its Ram and Cirkel boxes. It also checks whether slot B is taken out
 * of use and how large the slot's preview becomes. Settings rows are written with userType before
 * the window is built, except where a test rewrites the file on purpose. slotOf reads a slot back
 * and slotBIs checks slot B as a whole. pickEntry makes exactly one pick, so a stray second pick
 * or a missing one fails at once.
 */
#include "app/Form1.h"
#include "support/MainWindow.h"
#include "support/SettingsFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

// Picking cover types from the two lists with the keyboard, as a user does.
class TestCoverSelection : public QObject
{
    Q_OBJECT
private slots:
    // Fixes the default locale, so the form's number handling does not depend on the machine the
    // tests run on.
    void initTestCase();
    void pick_data();
    void pick();
    void doubleFrontTakesSlotBOutOfUseAndBackReturnsIt();
    void noUserTwinOfTheDoubleFront_data();
    void noUserTwinOfTheDoubleFront();
    void typingIsNotAPick_data();
    void typingIsNotAPick();
    void unsavedEditsOfTheOpenPreferencesAreUsed();
    void unloadedStoreIsLoadedHiddenFromTheFile();
    void pickingAgainOverwritesManualEdits();
    void wheelPicksOnlyWithTheFocus_data();
    void wheelPicksOnlyWithTheFocus();

private:
    // One slot's four fields as text and its two check boxes, read at one moment for comparing
    // before and after.
    struct Slot
    {
        QString width, height, x, y;
        bool ram, cirkel;
    };
    static Slot slotOf(const Form1 &form, const QString &suffix);
    static void pickEntry(QComboBox *list, int index);
};

namespace {
// Every control of slot B that must be disabled while slot B is out of use and enabled while it is
// in use.
const QStringList slotBControls{QStringLiteral("cboRight"),      QStringLiteral("cmdBothPrint"),
                                QStringLiteral("cmdRightPrint"), QStringLiteral("txtRightHeight"),
                                QStringLiteral("txtRightWidth"), QStringLiteral("txtRightX"),
                                QStringLiteral("txtRightY"),     QStringLiteral("chkRamRight"),
                                QStringLiteral("chkCirkelRight")};
// Slot B's pictures, hidden while slot B is out of use.
const QStringList slotBPictures{QStringLiteral("Image2"), QStringLiteral("Line3")};

enum class SlotB { InUse, OutOfUse };

// Slot B is wholly in the given state: its controls enabled and its pictures shown when in use,
// all disabled and hidden when not.
bool slotBIs(const Form1 &form, SlotB state)
{
    const bool inUse = state == SlotB::InUse;
    for (const QString &name : slotBControls) {
        // A single control in the wrong state fails the whole check.
        if (form.findChild<QWidget *>(name)->isEnabled() != inUse)
            return false;
    }
    for (const QString &name : slotBPictures) {
        // isHidden is used rather than isVisible, so the check also holds in tests that never show
        // the form.
        if (form.findChild<QWidget *>(name)->isHidden() == inUse)
            return false;
    }
    return true;
}

// One user cover type row of the settings file.
QByteArray userType(int n, const QByteArray &name, const QByteArray &height,
                    const QByteArray &width, const QByteArray &xa, const QByteArray &ya,
                    const QByteArray &xb, const QByteArray &yb, int ram, int cirkel)
{
    // Each key carries the entry number n, and each row ends with CRLF; callers put the
    // "[Sleevit]" header in front.
    const QByteArray i = QByteArray::number(n);
    // Height comes before width both here and in the parameters, while the tests list fields width
    // first, so userType(3, "Sleevit Back", "13", "14", ...) gives width 14 and height 13.
    return "CoverTyp" + i + "=" + name + "\r\nCoverHeight" + i + "=" + height + "\r\nCoverWidth" +
           i + "=" + width + "\r\nCoverXA" + i + "=" + xa + "\r\nCoverYA" + i + "=" + ya +
           "\r\nCoverXB" + i + "=" + xb + "\r\nCoverYB" + i + "=" + yb + "\r\nCoverRam" + i + "=" +
           QByteArray::number(ram) + "\r\nCoverCirkel" + i + "=" + QByteArray::number(cirkel) +
           "\r\n";
}
} // namespace

void TestCoverSelection::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

TestCoverSelection::Slot TestCoverSelection::slotOf(const Form1 &form, const QString &suffix)
{
    // Builds names such as "txtLeftWidth" or "txtRightY" from the slot suffix and the role.
    auto text = [&](const QString &role) {
        return form.findChild<QLineEdit *>(QStringLiteral("txt") + suffix + role)->text();
    };
    return {text(QStringLiteral("Width")),
            text(QStringLiteral("Height")),
            text(QStringLiteral("X")),
            text(QStringLiteral("Y")),
            form.findChild<QCheckBox *>(QStringLiteral("chkRam") + suffix)->isChecked(),
            form.findChild<QCheckBox *>(QStringLiteral("chkCirkel") + suffix)->isChecked()};
}

// One Down key on the list, from the entry above: exactly one pick of entry index.
void TestCoverSelection::pickEntry(QComboBox *list, int index)
{
    // Setting the index from code emits no activated signal, and the spy starts after it, so only
    // the Down key is counted. For index 0 the list starts with no current entry (-1).
    list->setCurrentIndex(index - 1);
    QSignalSpy picks(list, &QComboBox::activated);
    QTest::keyClick(list, Qt::Key_Down);
    // One activated signal is one pick; zero or two would mean the key did not act as a single
    // choice.
    QCOMPARE(picks.count(), 1);
    QCOMPARE(list->currentIndex(), index);
}

void TestCoverSelection::pick_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("suffix");     // the slot: "Left" or "Right"
    QTest::addColumn<int>("index");          // entry of the slot's list
    QTest::addColumn<QStringList>("fields"); // width, height, X, Y
    QTest::addColumn<bool>("ram");
    QTest::addColumn<bool>("cirkel");
    QTest::addColumn<bool>("slotBInUse");
    // At 15 pixels a centimetre, 12 cm gives 180, 11,8 cm gives 177, and the double front's 12 by
    // 24 gives 180 by 360.
    QTest::addColumn<QSize>("preview"); // pixels, 15 a cm

    // An empty setting means no settings file is written at all.
    const QByteArray none;
    // User entry 3 takes the built-in back's name with its own values: width 14, height 13, slot A
    // at 2,3, slot B at 5,16, Ram off and Cirkel on.
    const QByteArray backTwin =
        "[Sleevit]\r\n" + userType(3, "Sleevit Back", "13", "14", "2", "3", "5", "16", 0, 1);
    // No names at all: the five user entries are equal, and the last row decides.
    const QByteArray unnamed = "[Sleevit]\r\n" +
                               userType(1, "", "5", "5", "5", "5", "5", "5", 1, 1) +
                               userType(5, "", "7", "8", "2", "3", "6", "17", 0, 1);
    // X 45, Y "abc", X(B) -2 and an empty Y(B) show how the form treats values out of range or not
    // numbers.
    const QByteArray outOfRange =
        "[Sleevit]\r\n" + userType(1, "Mini", "10", "10", "45", "abc", "-2", "", 1, 0);
    // Width "1,2345" and X "0,0001" are each one character longer than a field keeps.
    const QByteArray longValues =
        "[Sleevit]\r\n" + userType(4, "Wide", "10", "1,2345", "0,0001", "3", "4", "5", 1, 1);

    QTest::newRow("Sleevit Front in slot A")
        << none << "Left" << 0
        << QStringList{QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("4"),
                       QStringLiteral("1")}
        << true << false << true << QSize(180, 180);
    QTest::newRow("Sleevit Front in slot B")
        << none << "Right" << 0
        << QStringList{QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("4"),
                       QStringLiteral("15")}
        << true << false << true << QSize(180, 180);
    QTest::newRow("Sleevit CD in slot A")
        << none << "Left" << 3
        << QStringList{QStringLiteral("11,8"), QStringLiteral("11,8"), QStringLiteral("4"),
                       QStringLiteral("1")}
        << false << true << true << QSize(177, 177);
    QTest::newRow("Sleevit CD in slot B")
        << none << "Right" << 2
        << QStringList{QStringLiteral("11,8"), QStringLiteral("11,8"), QStringLiteral("4"),
                       QStringLiteral("15")}
        << false << true << true << QSize(177, 177);
    QTest::newRow("Sleevit Back in slot A")
        << none << "Left" << 2
        << QStringList{QStringLiteral("15"), QStringLiteral("11,8"), QStringLiteral("4"),
                       QStringLiteral("1")}
        << true << false << true << QSize(225, 177);
    QTest::newRow("Sleevit Double Front in slot A")
        << none << "Left" << 1
        << QStringList{QStringLiteral("12"), QStringLiteral("24"), QStringLiteral("4"),
                       QStringLiteral("1")}
        << true << false << false << QSize(180, 360);
    // Picking the built-in back at list index 2 still yields the user entry's values, because a
    // user entry of the same name decides.
    QTest::newRow("built-in Sleevit Back picked, its user twin wins")
        << backTwin << "Left" << 2
        << QStringList{QStringLiteral("14"), QStringLiteral("13"), QStringLiteral("2"),
                       QStringLiteral("3")}
        << false << true << true << QSize(210, 195);
    // User entry 3 sits after the four built-ins and user entries 1 and 2, so at index 6 in slot
    // A; slot B lists three built-ins, so it is index 5 there.
    QTest::newRow("user Sleevit Back picked in slot A")
        << backTwin << "Left" << 6
        << QStringList{QStringLiteral("14"), QStringLiteral("13"), QStringLiteral("2"),
                       QStringLiteral("3")}
        << false << true << true << QSize(210, 195);
    QTest::newRow("user Sleevit Back picked in slot B")
        << backTwin << "Right" << 5
        << QStringList{QStringLiteral("14"), QStringLiteral("13"), QStringLiteral("5"),
                       QStringLiteral("16")}
        << false << true << true << QSize(210, 195);
    // Entries 1 and 5 are both unnamed; the first empty entry (index 4 in A, 3 in B) still takes
    // row 5's values, width 8 and height 7, which gives a preview of 120 by 105.
    QTest::newRow("no names: first empty entry gives the last row in slot A")
        << unnamed << "Left" << 4
        << QStringList{QStringLiteral("8"), QStringLiteral("7"), QStringLiteral("2"),
                       QStringLiteral("3")}
        << false << true << true << QSize(120, 105);
    QTest::newRow("no names: first empty entry gives the last row in slot B")
        << unnamed << "Right" << 3
        << QStringList{QStringLiteral("8"), QStringLiteral("7"), QStringLiteral("6"),
                       QStringLiteral("17")}
        << false << true << true << QSize(120, 105);
    // Index 8 in slot A is user entry 5; with no file its empty values become 12, 12, 1, 1 with
    // both boxes off.
    QTest::newRow("no settings file: empty user values give the defaults")
        << none << "Left" << 8
        << QStringList{QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("1"),
                       QStringLiteral("1")}
        << false << false << true << QSize(180, 180);
    QTest::newRow("user X 45 arrives as 30, Y abc as 1")
        << outOfRange << "Left" << 4
        << QStringList{QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("30"),
                       QStringLiteral("1")}
        << true << false << true << QSize(150, 150);
    QTest::newRow("user X(B) -2 stays, empty Y(B) gives 1")
        << outOfRange << "Right" << 3
        << QStringList{QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("-2"),
                       QStringLiteral("1")}
        << true << false << true << QSize(150, 150);
    // Cut to "1,234", the width gives 15 × 1,234 ≈ 18.5, shown as 19 pixels; the height of 10
    // gives 150.
    QTest::newRow("user values longer than a field are cut to five characters")
        << longValues << "Left" << 7
        << QStringList{QStringLiteral("1,234"), QStringLiteral("10"), QStringLiteral("0,000"),
                       QStringLiteral("3")}
        << true << true << true << QSize(19, 150);
}

void TestCoverSelection::pick()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, suffix);
    QFETCH(int, index);
    QFETCH(QStringList, fields);
    QFETCH(bool, ram);
    QFETCH(bool, cirkel);
    QFETCH(bool, slotBInUse);
    QFETCH(QSize, preview);

    // A fresh folder per test row keeps one row's settings file from reaching the next.
    SettingsFolder settings;
    if (!ini.isEmpty())
        settings.write(ini);
    MainWindow form(settings);
    // Start from other values and the opposite states, so every value is seen to be set.
    for (const char *role : {"Width", "Height", "X", "Y"})
        form.findChild<QLineEdit *>(QStringLiteral("txt") + suffix + QLatin1String(role))
            ->setText(QStringLiteral("29"));
    // Every box is flipped first, then the picked slot's boxes are set to the opposite of what the
    // pick must give.
    for (auto *box : form.findChildren<QCheckBox *>())
        box->setChecked(!box->isChecked());
    for (auto *box : form.findChildren<QCheckBox *>(
             QRegularExpression(QStringLiteral("^chk.*") + suffix + QStringLiteral("$"))))
        box->setChecked(!(box->objectName().startsWith(QStringLiteral("chkRam")) ? ram : cirkel));

    pickEntry(form.findChild<QComboBox *>(QStringLiteral("cbo") + suffix), index);
    // A failed QCOMPARE inside pickEntry only leaves the helper, so the test stops here itself.
    if (QTest::currentTestFailed())
        return;

    const Slot slot = slotOf(form, suffix);
    QCOMPARE((QStringList{slot.width, slot.height, slot.x, slot.y}), fields);
    QCOMPARE(slot.ram, ram);
    QCOMPARE(slot.cirkel, cirkel);
    QVERIFY(slotBIs(form, slotBInUse ? SlotB::InUse : SlotB::OutOfUse));

    // The preview follows the width and height the fields ended with.
    QCOMPARE(form.findChild<QWidget *>(suffix == QLatin1String("Left") ? QStringLiteral("Image1")
                                                                       : QStringLiteral("Image2"))
                 ->size(),
             preview);
}

void TestCoverSelection::doubleFrontTakesSlotBOutOfUseAndBackReturnsIt()
{
    SettingsFolder settings;
    MainWindow form(settings);
    auto *cboLeft = form.findChild<QComboBox *>(QStringLiteral("cboLeft"));
    // Slot B is given its own X and Ram state, to see that going out of use and back keeps them.
    form.findChild<QLineEdit *>(QStringLiteral("txtRightX"))->setText(QStringLiteral("7"));
    form.findChild<QCheckBox *>(QStringLiteral("chkRamRight"))->setChecked(false);
    const Slot before = slotOf(form, QStringLiteral("Right"));

    // Index 1 in slot A is the double front.
    pickEntry(cboLeft, 1);
    QVERIFY(slotBIs(form, SlotB::OutOfUse));
    // Slot A stays usable: its line is still shown and its print button stays enabled. isVisibleTo
    // is used because the form is not shown.
    QVERIFY(form.findChild<QWidget *>(QStringLiteral("Line1"))->isVisibleTo(&form));
    QVERIFY(form.findChild<QWidget *>(QStringLiteral("cmdLeftPrint"))->isEnabled());

    // Index 2, the back, brings slot B back into use with its earlier edits and does not reset
    // them.
    pickEntry(cboLeft, 2);
    QVERIFY(slotBIs(form, SlotB::InUse));
    const Slot after = slotOf(form, QStringLiteral("Right"));
    // The built-in width, height and Y are unchanged, and X still holds the 7 typed before.
    QCOMPARE((QStringList{after.width, after.height, after.x, after.y}),
             (QStringList{before.width, before.height, QStringLiteral("7"), before.y}));
    QCOMPARE(after.ram, false);
}

void TestCoverSelection::noUserTwinOfTheDoubleFront_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("fields"); // width, height, X, Y
    QTest::addColumn<bool>("slotBInUse");
    QTest::newRow("the user entry picked") << 5
                                           << QStringList{QStringLiteral("8"), QStringLiteral("9"),
                                                          QStringLiteral("7"), QStringLiteral("6")}
                                           << true;
    QTest::newRow("the built-in entry picked")
        << 1
        << QStringList{QStringLiteral("12"), QStringLiteral("24"), QStringLiteral("4"),
                       QStringLiteral("1")}
        << false;
}

// "Sleevit Double Front" has 20 characters; neither the settings file nor the Preferences window
// keeps more than 19, so no user type can take the double front's name and its slot B rule.
void TestCoverSelection::noUserTwinOfTheDoubleFront()
{
    QFETCH(int, index);
    QFETCH(QStringList, fields);
    QFETCH(bool, slotBInUse);

    SettingsFolder settings;
    // User entry 2 starts unnamed, with width 8, height 9, X 7 and Y 6.
    settings.write("[Sleevit]\r\n" + userType(2, "", "9", "8", "7", "6", "5", "4", 0, 1));
    QLineEdit *name = settings.preferences().loaded().txtCoverTyp(2);
    // The name is typed into the loaded Preferences field, which stops after 19 characters.
    QTest::keyClicks(name, QStringLiteral("Sleevit Double Front"));
    QCOMPARE(name->text(), QStringLiteral("Sleevit Double Fron"));
    MainWindow form(settings);

    // Index 5 in slot A is user entry 2, after the four built-ins and user entry 1; index 1 is the
    // built-in double front.
    pickEntry(form.findChild<QComboBox *>(QStringLiteral("cboLeft")), index);

    const Slot slot = slotOf(form, QStringLiteral("Left"));
    QCOMPARE((QStringList{slot.width, slot.height, slot.x, slot.y}), fields);
    QVERIFY(slotBIs(form, slotBInUse ? SlotB::InUse : SlotB::OutOfUse));
}

void TestCoverSelection::typingIsNotAPick_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key"); // pressed after the text

    QTest::newRow("an entry's name, then Enter") << "Sleevit CD" << int(Qt::Key_Return);
    QTest::newRow("an entry's name, then keypad Enter") << "Sleevit CD" << int(Qt::Key_Enter);
    QTest::newRow("the double front's name, then Enter")
        << "Sleevit Double Front" << int(Qt::Key_Return);
    QTest::newRow("no entry's name, then Enter") << "Sleevit" << int(Qt::Key_Return);
    QTest::newRow("an entry's name, then Tab away") << "Sleevit CD" << int(Qt::Key_Tab);
}

void TestCoverSelection::typingIsNotAPick()
{
    QFETCH(QString, typed);
    QFETCH(int, key);

    SettingsFolder settings;
    MainWindow form(settings);
    // The window is shown and exposed, so focus and keys such as Tab behave as they do for a user.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *cboLeft = form.findChild<QComboBox *>(QStringLiteral("cboLeft"));
    cboLeft->setFocus();
    const Slot before = slotOf(form, QStringLiteral("Left"));
    QSignalSpy picks(cboLeft, &QComboBox::activated);

    // Ctrl+A selects the list's current text, so the typed text replaces it instead of being
    // appended.
    QTest::keyClick(cboLeft, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(cboLeft, typed);
    QTest::keyClick(cboLeft, Qt::Key(key));

    // The list keeps the typed text as it is, even when it equals an entry's name.
    QCOMPARE(cboLeft->currentText(), typed);
    QCOMPARE(picks.count(), 0);
    const Slot after = slotOf(form, QStringLiteral("Left"));
    // All six values go into one list, so a failure shows every field and box at once; the boxes
    // are compared as "1" or "0".
    QCOMPARE((QStringList{after.width, after.height, after.x, after.y,
                          after.ram ? QStringLiteral("1") : QStringLiteral("0"),
                          after.cirkel ? QStringLiteral("1") : QStringLiteral("0")}),
             (QStringList{before.width, before.height, before.x, before.y,
                          before.ram ? QStringLiteral("1") : QStringLiteral("0"),
                          before.cirkel ? QStringLiteral("1") : QStringLiteral("0")}));
    // Even typing the double front's name leaves slot B in use, since no pick took place.
    QVERIFY(slotBIs(form, SlotB::InUse));
}

void TestCoverSelection::unsavedEditsOfTheOpenPreferencesAreUsed()
{
    SettingsFolder settings;
    settings.write("[Sleevit]\r\n" + userType(1, "Mini", "10", "10", "2", "3", "4", "5", 1, 0));
    MainWindow form(settings);
    // The Preferences window is open while the pick happens.
    settings.preferences().show();
    frmInstallning &store = settings.preferences().loaded();
    // Typed into the open window, not saved.
    store.txtCoverXA(1)->selectAll();
    QTest::keyClicks(store.txtCoverXA(1), QStringLiteral("9"));
    store.chkCoverCirkel(1)->setChecked(true);

    // Index 4 in slot A is user entry 1.
    pickEntry(form.findChild<QComboBox *>(QStringLiteral("cboLeft")), 4);

    const Slot slot = slotOf(form, QStringLiteral("Left"));
    QCOMPARE(slot.x, QStringLiteral("9"));
    QVERIFY(slot.cirkel);
    // Using the unsaved values leaves the Preferences window open.
    QVERIFY(store.isVisible());
}

void TestCoverSelection::unloadedStoreIsLoadedHiddenFromTheFile()
{
    SettingsFolder settings;
    settings.write("[Sleevit]\r\n" + userType(2, "Mini", "10", "10", "2", "3", "4", "5", 1, 0));
    MainWindow form(settings);
    // Unloading the store means the pick must load it again.
    settings.preferences().loaded().unload();
    QVERIFY(!settings.preferences().isLoaded());
    // Saved meanwhile under a new name: the list keeps the old one, the values are the new ones.
    settings.write("[Sleevit]\r\n" + userType(2, "Maxi", "20", "21", "6", "7", "8", "9", 0, 1));

    // Slot B lists three built-ins, so its index 4 is user entry 2.
    pickEntry(form.findChild<QComboBox *>(QStringLiteral("cboRight")), 4);

    // The pick loads the store from the rewritten file without showing it.
    QVERIFY(settings.preferences().isLoaded());
    QVERIFY(!settings.preferences().loaded().isVisible());
    const Slot slot = slotOf(form, QStringLiteral("Right"));
    // Width 21, height 20 and X(B) 8, Y(B) 9 are the rewritten row's values, not the first row's.
    QCOMPARE((QStringList{slot.width, slot.height, slot.x, slot.y}),
             (QStringList{QStringLiteral("21"), QStringLiteral("20"), QStringLiteral("8"),
                          QStringLiteral("9")}));
    QVERIFY(!slot.ram);
    QVERIFY(slot.cirkel);
}

void TestCoverSelection::pickingAgainOverwritesManualEdits()
{
    SettingsFolder settings;
    MainWindow form(settings);
    auto *cboRight = form.findChild<QComboBox *>(QStringLiteral("cboRight"));
    // Index 2 in slot B is the CD.
    pickEntry(cboRight, 2);
    auto *width = form.findChild<QLineEdit *>(QStringLiteral("txtRightWidth"));
    width->selectAll();
    // The width is overwritten by hand with 3 and the Cirkel box unchecked, to see that the same
    // pick again resets both.
    QTest::keyClicks(width, QStringLiteral("3"));
    form.findChild<QCheckBox *>(QStringLiteral("chkCirkelRight"))->setChecked(false);

    // pickEntry first steps back one entry, so picking the CD again is a real pick, not a list
    // left unchanged.
    pickEntry(cboRight, 2);

    QCOMPARE(width->text(), QStringLiteral("11,8"));
    QVERIFY(form.findChild<QCheckBox *>(QStringLiteral("chkCirkelRight"))->isChecked());
}

void TestCoverSelection::wheelPicksOnlyWithTheFocus_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("focus"); // the control holding the keyboard focus
    QTest::addColumn<bool>("picks");

    QTest::newRow("slot A's list, focus in a field") << "cboLeft"
                                                     << "txtLeftX" << false;
    QTest::newRow("slot A's list, focus on a print button") << "cboLeft"
                                                            << "cmdLeftPrint" << false;
    QTest::newRow("slot B's list, focus on slot A's list") << "cboRight"
                                                           << "cboLeft" << false;
    QTest::newRow("slot A's list with the focus") << "cboLeft"
                                                  << "cboLeft" << true;
    QTest::newRow("slot B's list with the focus") << "cboRight"
                                                  << "cboRight" << true;
}

// Turning the wheel down over a list: without the focus it picks nothing and leaves the focus
// where it was; with the focus it picks the next entry, as lists do.
void TestCoverSelection::wheelPicksOnlyWithTheFocus()
{
    QFETCH(QString, list);
    QFETCH(QString, focus);
    QFETCH(bool, picks);

    SettingsFolder settings;
    MainWindow form(settings);
    form.show();
    // The window must be active, because the test moves keyboard focus.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *combo = form.findChild<QComboBox *>(list);
    const QString suffix =
        list == QLatin1String("cboLeft") ? QStringLiteral("Left") : QStringLiteral("Right");
    QWidget *focused = form.findChild<QWidget *>(focus);
    focused->setFocus();
    // Focus may arrive late, so the test waits for it before sending the wheel.
    QVERIFY(QTest::qWaitFor([focused] { return focused->hasFocus(); }));
    // Start on the entry above "Sleevit CD", so that one turn down would pick it.
    combo->setCurrentIndex(combo->findText(QStringLiteral("Sleevit CD")) - 1);
    const int before = combo->currentIndex();
    const Slot values = slotOf(form, suffix);
    QSignalSpy picked(combo, &QComboBox::activated);

    const QPoint at = combo->rect().center();
    // A vertical delta of -120 is one notch turned down.
    QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &wheel);

    // With or without a pick, the wheel must not move the focus to the list.
    QVERIFY(focused->hasFocus());
    const Slot after = slotOf(form, suffix);
    if (picks) {
        QCOMPARE(picked.count(), 1);
        // With the focus on the list, one notch lands on the CD and writes its values: 11,8 by
        // 11,8 with Cirkel on.
        QCOMPARE(combo->currentText(), QStringLiteral("Sleevit CD"));
        QCOMPARE((QStringList{after.width, after.height}),
                 (QStringList{QStringLiteral("11,8"), QStringLiteral("11,8")}));
        QVERIFY(after.cirkel);
        return;
    }
    // Without the focus, nothing changes: no pick, the same entry, the same fields and boxes, and
    // slot B still in use.
    QCOMPARE(picked.count(), 0);
    QCOMPARE(combo->currentIndex(), before);
    QCOMPARE((QStringList{after.width, after.height, after.x, after.y}),
             (QStringList{values.width, values.height, values.x, values.y}));
    QCOMPARE(after.ram, values.ram);
    QCOMPARE(after.cirkel, values.cirkel);
    QVERIFY(slotBIs(form, SlotB::InUse));
}

QTEST_MAIN(TestCoverSelection)
#include "tst_coverselection.moc"
