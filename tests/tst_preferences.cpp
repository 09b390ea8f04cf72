#include "core/UserTypesFile.h"
#include "support/MainWindow.h"
#include "support/SettingsFolder.h"
#include "support/TypedKeys.h"
#include "support/WriteTrouble.h"
#include "widgets/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTestEventList>

namespace {

const QString savedMessage =
    QStringLiteral("The changes will be visible the next time you start Sleevit!");

const char *const stems[] = {"CoverTyp", "CoverHeight", "CoverWidth", "CoverXA",    "CoverYA",
                             "CoverXB",  "CoverYB",     "CoverRam",   "CoverCirkel"};

// The 45 keys in the order a save writes them.
QStringList allKeys()
{
    QStringList keys;
    for (int n = 1; n <= frmInstallning::rowCount; ++n)
        for (const char *stem : stems)
            keys << QString::fromLatin1(stem) + QString::number(n);
    return keys;
}

// The "key=value" lines of the [Sleevit] section of an INI text, in file order.
QStringList sectionEntries(const QByteArray &ini)
{
    QStringList entries;
    bool inSection = false;
    for (QString line : QString::fromLatin1(ini).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inSection = line == QLatin1String("[Sleevit]");
        else if (inSection && !line.isEmpty())
            entries << line;
    }
    return entries;
}

QPushButton *button(frmInstallning &window, const char *name)
{
    return window.findChild<QPushButton *>(QString::fromLatin1(name));
}

void press(frmInstallning &window, const char *name)
{
    QPushButton *found = button(window, name);
    QVERIFY(found);
    QTest::mouseClick(found, Qt::LeftButton);
}

// Replaces a field's text by typing, as a user would: select all, then the keys.
void retype(QLineEdit *field, const QString &text)
{
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// Types text one character (code point) per key, as a keyboard or an input method delivers an
// emoji: QTest::keyClicks would send only Latin-1.
void typeCharacters(QLineEdit *field, const QString &text)
{
    for (const char32_t codePoint : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString::fromUcs4(&codePoint, 1),
                            Qt::NoModifier);
}

// The Preferences window over a settings path in a folder of its own with one trouble in the way.
struct TroubledSettings
{
    explicit TroubledSettings(Trouble trouble)
        : scene(trouble, dir.path())
        , folder(QFileInfo(scene.path()).path())
    {}

    QTemporaryDir dir;
    Scene scene;
    FixedFolder folder;
    IniFile ini;
    RecordingMessageBox messages;
    // Where a save goes when the program folder is read-only.
    ProgramOrUserFolder place{folder, dir.filePath(QStringLiteral("user"))};
    LoadOnDemand<frmInstallning> preferences{[this] {
        return new frmInstallning(ini, place, messages);
    }};
};

enum class Discard { CancelButton, EscapeKey, TitleBarClose };

// How the user is done with a height or width field.
enum class Done { Tab, Enter, SaveWithoutLeaving };

} // namespace

Q_DECLARE_METATYPE(Discard)
Q_DECLARE_METATYPE(Done)

class TestPreferences : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void windowLayout();
    void tabOrder();
    void sizeRuleWhileTyping_data();
    void sizeRuleWhileTyping();
    void sizeRuleWithTheFocus_data();
    void sizeRuleWithTheFocus();
    void untouchedSizeFieldsStayAsTheyAre();
    void cleanup() { initTestCase(); }
    void readLengths_data();
    void readLengths();
    void ini_in_data();
    void ini_in();
    void textFieldsKeepWhatIsTyped();
    void textLimitCountsCharacters_data();
    void textLimitCountsCharacters();
    void emojiNameSavedWhole();
    void saveWritesWholeSection();
    void discardWithoutWriting_data();
    void discardWithoutWriting();
    void saveFailureKeepsWindowAndFile_data();
    void saveFailureKeepsWindowAndFile();
    void readOnlyProgramFolderSavesForTheUser_data();
    void readOnlyProgramFolderSavesForTheUser();
    void saveInReadOnlyFolderWritesFileInPlace();
    void installedProgramSavesForTheUser();
    void preferencesCommand();
    void unsavedEditIsWhatPickingGives();
    void savedNameStaysOldInLists();
};

void TestPreferences::initTestCase()
{
    // Heights like "11,8" are typed with the Swedish decimal comma.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
}

void TestPreferences::windowLayout()
{
    SettingsFolder settings;
    frmInstallning &window = settings.preferences().loaded();
    QCOMPARE(window.windowTitle(), QStringLiteral("Preferences"));
    QCOMPARE(window.size(), Twips::size(8010, 2805));
    QVERIFY(window.windowFlags().testFlag(Qt::Tool));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(window.geometry().center(),
             QGuiApplication::primaryScreen()->availableGeometry().center());
    QCOMPARE(window.txtCoverXA(3)->geometry(), Twips::rect(4080, 1200, 495, 285));
    QCOMPARE(window.chkCoverCirkel(5)->geometry(), Twips::rect(7440, 1920, 200, 200));
    QCOMPARE(button(window, "cmdOK")->text(), QStringLiteral("&Save"));
    QCOMPARE(button(window, "cmdOK")->geometry(), Twips::rect(5640, 2400, 975, 255));
    QCOMPARE(button(window, "cmdAvbryt")->text(), QStringLiteral("&Cancel"));
    QCOMPARE(button(window, "cmdAvbryt")->geometry(), Twips::rect(6720, 2400, 975, 255));
    const auto *label1 = window.findChild<QLabel *>(QStringLiteral("Label1"));
    QVERIFY(label1);
    QCOMPARE(label1->text(), QStringLiteral("Cover type:"));
    QVERIFY(!label1->autoFillBackground());
}

void TestPreferences::tabOrder()
{
    SettingsFolder settings;
    frmInstallning &window = settings.preferences().loaded();
    QStringList expected;
    for (const QString &key : allKeys())
        expected << (key.startsWith(QLatin1String("CoverRam")) ||
                             key.startsWith(QLatin1String("CoverCirkel"))
                         ? QStringLiteral("chk")
                         : QStringLiteral("txt")) +
                        key;
    expected << QStringLiteral("cmdOK") << QStringLiteral("cmdAvbryt");

    QStringList chain;
    QWidget *widget = window.txtCoverTyp(1);
    for (int i = 0; i < expected.size(); ++i) {
        chain << widget->objectName();
        widget = widget->nextInFocusChain();
    }
    QCOMPARE(chain, expected);
}

void TestPreferences::sizeRuleWhileTyping_data()
{
    QTest::addColumn<bool>("width"); // else the height field
    QTest::addColumn<QTestEventList>("typing");
    QTest::addColumn<QString>("expected");

    auto replacedBy = [](const QString &text) {
        QTestEventList events;
        events.addKeyClick(Qt::Key_A, Qt::ControlModifier);
        events.addKeyClicks(text);
        return events;
    };
    QTestEventList minusInFront;
    minusInFront.addKeyClick(Qt::Key_A, Qt::ControlModifier);
    minusInFront.addKeyClicks(QStringLiteral("5"));
    minusInFront.addKeyClick(Qt::Key_Home);
    minusInFront.addKeyClicks(QStringLiteral("-"));
    QTestEventList lastCharacterDeleted;
    lastCharacterDeleted.addKeyClick(Qt::Key_End);
    lastCharacterDeleted.addKeyClick(Qt::Key_Backspace);

    QTest::newRow("width 35 is cut to 30") << true << replacedBy(QStringLiteral("35")) << "30";
    QTest::newRow("width 30 stays") << true << replacedBy(QStringLiteral("30")) << "30";
    QTest::newRow("width 11,8 stays") << true << replacedBy(QStringLiteral("11,8")) << "11,8";
    QTest::newRow("width 30,5 is cut to 30") << true << replacedBy(QStringLiteral("30,5")) << "30";
    QTest::newRow("height 35 is cut to 30") << false << replacedBy(QStringLiteral("35")) << "30";
    QTest::newRow("height -5 stays") << false << minusInFront << "-5";
    QTest::newRow("height emptied becomes 0") << false << lastCharacterDeleted << "0";
    QTest::newRow("height lone minus becomes 0") << false << replacedBy(QStringLiteral("-")) << "0";
    QTest::newRow("height letters become 0") << false << replacedBy(QStringLiteral("x")) << "0";
}

void TestPreferences::sizeRuleWhileTyping()
{
    QFETCH(bool, width);
    QFETCH(QTestEventList, typing);
    QFETCH(QString, expected);

    SettingsFolder settings;
    settings.write("[Sleevit]\nCoverHeight2=7\nCoverWidth2=7\n");
    settings.preferences().show();
    frmInstallning &window = settings.preferences().loaded();
    QLineEdit *field = width ? window.txtCoverWidth(2) : window.txtCoverHeight(2);
    QCOMPARE(field->text(), QStringLiteral("7"));

    typing.simulate(field);
    QCOMPARE(field->text(), expected);
}

void TestPreferences::sizeRuleWithTheFocus_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("width"); // else the height field
    QTest::addColumn<QTestEventList>("typing");
    QTest::addColumn<QString>("typed"); // while the field still has the focus
    QTest::addColumn<Done>("done");
    QTest::addColumn<QString>("expected"); // in the field, or saved

    using TypedKeys::fromEnd;
    using TypedKeys::replacing;
    for (const char *locale : {"sv_SE", "en_US", "de_CH", "C"}) {
        auto row = [locale](const char *name) -> QTestData & {
            return QTest::addRow("%s: %s", locale, name) << QString::fromLatin1(locale);
        };
        row("height -5 typed") << false << replacing("-5") << "-5" << Done::Tab << "-5";
        row("width ,5 typed") << true << replacing(",5") << ",5" << Done::Enter << ",5";
        row("width 7, End, Backspace, 5") << true << fromEnd(1, "5") << "5" << Done::Tab << "5";
        row("height emptied becomes 0 when left")
            << false << fromEnd(1, "") << "" << Done::Tab << "0";
        row("width lone minus becomes 0 on Enter")
            << true << replacing("-") << "-" << Done::Enter << "0";
        row("height minus and comma saved as 0")
            << false << replacing("-,") << "-," << Done::SaveWithoutLeaving << "0";
        row("width emptied saved as 0")
            << true << fromEnd(1, "") << "" << Done::SaveWithoutLeaving << "0";
        row("width 35 is cut to 30 at once")
            << true << replacing("35") << "30" << Done::Tab << "30";
        row("height letter becomes 0 at once")
            << false << replacing("x") << "0" << Done::Tab << "0";
    }
}

// Typed key by key into the field that has the keyboard focus; then the user leaves it, presses
// Enter, or saves with the keyboard while still in it.
void TestPreferences::sizeRuleWithTheFocus()
{
    QFETCH(QString, locale);
    QFETCH(bool, width);
    QFETCH(QTestEventList, typing);
    QFETCH(QString, typed);
    QFETCH(Done, done);
    QFETCH(QString, expected);

    QLocale::setDefault(QLocale(locale));
    SettingsFolder settings;
    settings.write("[Sleevit]\nCoverHeight2=7\nCoverWidth2=7\n");
    settings.preferences().show();
    frmInstallning &window = settings.preferences().loaded();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QLineEdit *field = width ? window.txtCoverWidth(2) : window.txtCoverHeight(2);
    field->setFocus();
    QVERIFY(field->hasFocus());

    typing.simulate(field);
    QCOMPARE(field->text(), typed);

    switch (done) {
    case Done::Tab:
        QTest::keyClick(field, Qt::Key_Tab);
        QVERIFY(!field->hasFocus());
        QCOMPARE(field->text(), expected);
        break;
    case Done::Enter:
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(field->text(), expected);
        break;
    case Done::SaveWithoutLeaving: {
        button(window, "cmdOK")->click();
        const QString key =
            width ? QStringLiteral("CoverWidth2=") : QStringLiteral("CoverHeight2=");
        QVERIFY(sectionEntries(settings.read()).contains(key + expected));
        break;
    }
    }
}

// Height and width keys missing from the file load as empty fields. The focus passes through the
// whole grid by Tab, with Enter in every field on the way; no key changed a text, so Save writes
// the empty texts back and picking the type keeps its empty height.
void TestPreferences::untouchedSizeFieldsStayAsTheyAre()
{
    SettingsFolder settings;
    settings.write("[Sleevit]\nCoverTyp2=Empty sizes\nCoverWidth3=7\n");
    settings.preferences().show();
    frmInstallning &window = settings.preferences().loaded();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(window.txtCoverHeight(2)->text(), QString());

    window.txtCoverTyp(1)->setFocus();
    for (int step = 0; step < 45; ++step) {
        QWidget *focused = QApplication::focusWidget();
        if (qobject_cast<QLineEdit *>(focused))
            QTest::keyClick(focused, Qt::Key_Return);
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    QVERIFY(button(window, "cmdOK")->hasFocus());
    QCOMPARE(window.txtCoverHeight(2)->text(), QString());
    QCOMPARE(window.coverType(2).CoverHeight, QString());

    // Save while the focus stays in an untouched empty field, as Alt+S does.
    window.txtCoverWidth(2)->setFocus();
    button(window, "cmdOK")->click();
    const QStringList entries = sectionEntries(settings.read());
    for (const char *expected : {"CoverHeight2=", "CoverWidth2=", "CoverHeight3=", "CoverWidth3=7"})
        QVERIFY2(entries.contains(QString::fromLatin1(expected)), qPrintable(entries.join(u' ')));
}

void TestPreferences::readLengths_data()
{
    QTest::addColumn<int>("column"); // 0 to 8: name, height, ..., frame, circle
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("read");

    QTest::newRow("name of 25 characters reads as 19")
        << 0 << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXY") << "ABCDEFGHIJKLMNOPQRS";
    QTest::newRow("position of 20 characters reads as 19")
        << 4 << QByteArray("12345678901234567890") << "1234567890123456789";
    QTest::newRow("frame value of 12 characters reads as 9")
        << 7 << QByteArray("1x3456789012") << "1x3456789";
    QTest::newRow("circle value of 10 characters reads as 9")
        << 8 << QByteArray("0123456789") << "012345678";
    QTest::newRow("circle value of 9 characters reads whole")
        << 8 << QByteArray("012345678") << "012345678";
}

// A text is read with room for 19 characters, a frame or circle value with room for 9.
void TestPreferences::readLengths()
{
    QFETCH(int, column);
    QFETCH(QByteArray, stored);
    QFETCH(QString, read);

    SettingsFolder settings;
    const QString key = UserTypesFile::key(column, 2);
    settings.write("[Sleevit]\n" + key.toLatin1() + '=' + stored + '\n');
    QCOMPARE(UserTypesFile::read(IniFile(), settings.iniPath(), column, 2), read);
}

void TestPreferences::ini_in_data()
{
    QTest::addColumn<QByteArray>("ini"); // empty: no settings file
    QTest::addColumn<int>("n");
    QTest::addColumn<QStringList>("texts"); // the seven text fields of row n
    QTest::addColumn<bool>("ram");
    QTest::addColumn<bool>("cirkel");

    const QStringList empty(7);
    QTest::newRow("no settings file") << QByteArray() << 1 << empty << false << false;
    QTest::newRow("missing keys") << QByteArray("[Sleevit]\nCoverTyp2=Mini\n") << 1 << empty
                                  << false << false;
    QTest::newRow("a full row")
        << QByteArray("[Sleevit]\r\nCoverTyp4=DVD\r\nCoverHeight4=18,4\r\nCoverWidth4=13,5\r\n"
                      "CoverXA4=2\r\nCoverYA4=1\r\nCoverXB4=2\r\nCoverYB4=15\r\n"
                      "CoverRam4=1\r\nCoverCirkel4=1\r\n")
        << 4 << QStringList{QStringLiteral("DVD"), QStringLiteral("18,4"), QStringLiteral("13,5"),
                            QStringLiteral("2"),   QStringLiteral("1"),    QStringLiteral("2"),
                            QStringLiteral("15")}
        << true << true;
    QTest::newRow("entries in another order")
        << QByteArray("[Sleevit]\nCoverCirkel4=1\nCoverYB4=15\nCoverTyp4=DVD\nCoverHeight4=18\n")
        << 4 << QStringList{QStringLiteral("DVD"), QStringLiteral("18"), QStringLiteral(""),
                            QStringLiteral(""),    QStringLiteral(""),   QStringLiteral(""),
                            QStringLiteral("15")}
        << false << true;
    QTest::newRow("25-character name is cut to 19")
        << QByteArray("[Sleevit]\nCoverTyp3=ABCDEFGHIJKLMNOPQRSTUVWXY\n") << 3
        << QStringList{QStringLiteral("ABCDEFGHIJKLMNOPQRS"),
                       QStringLiteral(""),
                       QStringLiteral(""),
                       QStringLiteral(""),
                       QStringLiteral(""),
                       QStringLiteral(""),
                       QStringLiteral("")}
        << false << false;
    QTest::newRow("height 45 shows as 30, not-a-number width as 0")
        << QByteArray("[Sleevit]\nCoverHeight3=45\nCoverWidth3=abc\n") << 3
        << QStringList{QStringLiteral(""), QStringLiteral("30"), QStringLiteral("0"),
                       QStringLiteral(""), QStringLiteral(""),   QStringLiteral(""),
                       QStringLiteral("")}
        << false << false;
    QTest::newRow("positions are taken unchanged")
        << QByteArray("[Sleevit]\nCoverXA5=abc\nCoverYA5=99\nCoverXB5=-3\nCoverYB5=1.5\n") << 5
        << QStringList{QStringLiteral(""),    QStringLiteral(""),   QStringLiteral(""),
                       QStringLiteral("abc"), QStringLiteral("99"), QStringLiteral("-3"),
                       QStringLiteral("1.5")}
        << false << false;
    QTest::newRow("check values other than 0 and 1 leave the boxes clear")
        << QByteArray("[Sleevit]\nCoverRam2=yes\nCoverCirkel2=2\n") << 2 << empty << false << false;
    QTest::newRow("check value 1 sets, 0 clears")
        << QByteArray("[Sleevit]\nCoverRam2=1\nCoverCirkel2=0\n") << 2 << empty << true << false;
}

void TestPreferences::ini_in()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, n);
    QFETCH(QStringList, texts);
    QFETCH(bool, ram);
    QFETCH(bool, cirkel);

    SettingsFolder settings;
    if (!ini.isEmpty())
        settings.write(ini);
    const CoverType type = settings.preferences().loaded().coverType(n);
    QCOMPARE((QStringList{type.CoverTyp, type.CoverHeight, type.CoverWidth, type.CoverXA,
                          type.CoverYA, type.CoverXB, type.CoverYB}),
             texts);
    QCOMPARE(type.CoverRam, ram ? 1 : 0);
    QCOMPARE(type.CoverCirkel, cirkel ? 1 : 0);
    // Loading never writes: the file keeps its text until the next save.
    QCOMPARE(settings.read(), ini);
}

void TestPreferences::textFieldsKeepWhatIsTyped()
{
    SettingsFolder settings;
    settings.preferences().show();
    frmInstallning &window = settings.preferences().loaded();
    QTest::keyClicks(window.txtCoverTyp(1), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
    QCOMPARE(window.txtCoverTyp(1)->text(), QStringLiteral("ABCDEFGHIJKLMNOPQRS"));
    press(window, "cmdOK");
    QCOMPARE(settings.preferences().loaded().txtCoverTyp(1)->text(),
             QStringLiteral("ABCDEFGHIJKLMNOPQRS"));
}

void TestPreferences::textLimitCountsCharacters_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pasted"); // else typed key by key
    QTest::addColumn<QString>("after");

    const QString emoji = QStringLiteral("😀");
    const QString twenty = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    QTest::newRow("20 emoji typed")
        << QString() << 0 << emoji.repeated(20) << false << emoji.repeated(19);
    QTest::newRow("25 emoji pasted")
        << QString() << 0 << emoji.repeated(25) << true << emoji.repeated(19);
    QTest::newRow("emoji typed after 18 letters")
        << twenty.first(18) << 18 << emoji + emoji << false << twenty.first(18) + emoji;
    QTest::newRow("letters pasted after 18 emoji")
        << emoji.repeated(18) << 36 << QStringLiteral("xyz") << true
        << emoji.repeated(18) + QLatin1Char('x');
    QTest::newRow("paste in the middle keeps the end")
        << twenty.first(17) << 1 << QStringLiteral("xyz") << true
        << QStringLiteral("AxyBCDEFGHIJKLMNOPQ");
    QTest::newRow("pair pasted into the last place is not split")
        << twenty.first(18) << 0 << emoji + emoji << true << emoji + twenty.first(18);
}

void TestPreferences::textLimitCountsCharacters()
{
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    QFETCH(bool, pasted);
    QFETCH(QString, after);

    SettingsFolder settings;
    settings.preferences().show();
    frmInstallning &window = settings.preferences().loaded();
    // Every text field has the same limit: the name, a position and a size field with letters.
    for (QLineEdit *field : {window.txtCoverTyp(1), window.txtCoverYB(5)}) {
        field->setText(before);
        field->setCursorPosition(cursor);
        if (pasted)
            field->insert(typed);
        else
            typeCharacters(field, typed);
        QCOMPARE(field->text(), after);
    }
}

void TestPreferences::emojiNameSavedWhole()
{
    const QString nineteen = QStringLiteral("😀").repeated(19);
    SettingsFolder settings;
    settings.write("[Sleevit]\nCoverTyp1=" + nineteen.toUtf8() +
                   "\nCoverTyp2=" + QStringLiteral("🎵").repeated(25).toUtf8() + "\n");
    settings.preferences().show();
    frmInstallning &window = settings.preferences().loaded();
    QCOMPARE(window.txtCoverTyp(1)->text(), nineteen);
    QCOMPARE(window.txtCoverTyp(2)->text(), QStringLiteral("🎵").repeated(19));

    press(window, "cmdOK");

    const QStringList entries = sectionEntries(settings.read());
    QVERIFY(
        entries.contains(QStringLiteral("CoverTyp1=") + QString::fromLatin1(nineteen.toUtf8())));
    QVERIFY(entries.contains(QStringLiteral("CoverTyp2=") +
                             QString::fromLatin1(QStringLiteral("🎵").repeated(19).toUtf8())));
}

void TestPreferences::saveWritesWholeSection()
{
    const QByteArray before("; kept\r\n[Other]\r\nA=1\r\n\r\n");
    const QByteArray after("[Third]\r\nB = two ; not a comment here\r\n");
    SettingsFolder settings;
    settings.write(before +
                   "[Sleevit]\r\nCoverCirkel5=1\r\nHandAdded=yes\r\nCoverTyp1=Mini\r\n"
                   "CoverHeight2=10\r\n" +
                   after);
    settings.preferences().show();
    QPointer<frmInstallning> window = &settings.preferences().loaded();
    retype(window->txtCoverTyp(1), QStringLiteral("Maxi"));
    retype(window->txtCoverHeight(2), QStringLiteral("12,5"));
    QTest::mouseClick(window->chkCoverRam(3), Qt::LeftButton);
    retype(window->txtCoverXA(4), QStringLiteral("not a number"));

    bool closedAtMessage = false;
    settings.messages.whenShown = [&] {
        closedAtMessage = !settings.preferences().isLoaded() && (!window || !window->isVisible());
    };
    press(*window, "cmdOK");

    QCOMPARE(settings.messages.shown.size(), 1);
    QCOMPARE(settings.messages.shown[0].text, savedMessage);
    QCOMPARE(settings.messages.shown[0].title, QStringLiteral("Information"));
    QCOMPARE(settings.messages.shown[0].icon, MessageBox::Icon::Information);
    QVERIFY(closedAtMessage);

    const QByteArray file = settings.read();
    QVERIFY2(file.startsWith(before), file.constData());
    QVERIFY2(file.endsWith(after), file.constData());
    QStringList entries = sectionEntries(file);
    // A line that is no entry of ours stays, after the 45 entries.
    QCOMPARE(entries.size(), 46);
    QCOMPARE(entries.takeLast(), QStringLiteral("HandAdded=yes"));
    QStringList keys;
    for (const QString &entry : entries)
        keys << entry.section(QLatin1Char('='), 0, 0);
    QCOMPARE(keys, allKeys());
    for (const char *expected :
         {"CoverTyp1=Maxi", "CoverHeight2=12,5", "CoverWidth2=", "CoverRam3=1", "CoverCirkel3=0",
          "CoverXA4=not a number", "CoverTyp5=", "CoverCirkel5=1"})
        QVERIFY2(entries.contains(QString::fromLatin1(expected)), expected);

    // The next read loads the window again, from the file just written.
    QVERIFY(!settings.preferences().isLoaded());
    frmInstallning &reloaded = settings.preferences().loaded();
    QCOMPARE(reloaded.txtCoverTyp(1)->text(), QStringLiteral("Maxi"));
    QCOMPARE(reloaded.txtCoverHeight(2)->text(), QStringLiteral("12,5"));
    QVERIFY(reloaded.chkCoverRam(3)->isChecked());
}

void TestPreferences::discardWithoutWriting_data()
{
    QTest::addColumn<Discard>("discard");
    QTest::newRow("Cancel button") << Discard::CancelButton;
    QTest::newRow("Esc in a text field") << Discard::EscapeKey;
    QTest::newRow("closed by the title bar") << Discard::TitleBarClose;
}

void TestPreferences::discardWithoutWriting()
{
    QFETCH(Discard, discard);

    const QByteArray ini("[Sleevit]\nCoverTyp1=Mini\nCoverHeight1=10\nCoverRam1=1\n");
    SettingsFolder settings;
    settings.write(ini);
    settings.preferences().show();
    frmInstallning &window = settings.preferences().loaded();
    retype(window.txtCoverTyp(1), QStringLiteral("Edited"));
    retype(window.txtCoverHeight(1), QStringLiteral("20"));
    QTest::mouseClick(window.chkCoverRam(1), Qt::LeftButton);
    QVERIFY(!window.chkCoverRam(1)->isChecked());

    switch (discard) {
    case Discard::CancelButton:
        press(window, "cmdAvbryt");
        break;
    case Discard::EscapeKey:
        QTest::keyClick(window.txtCoverHeight(1), Qt::Key_Escape);
        break;
    case Discard::TitleBarClose:
        window.close();
        break;
    }

    QVERIFY(!settings.preferences().isLoaded());
    QVERIFY(settings.messages.shown.isEmpty());
    QCOMPARE(settings.read(), ini);
    const CoverType type = settings.preferences().loaded().coverType(1);
    QCOMPARE(type.CoverTyp, QStringLiteral("Mini"));
    QCOMPARE(type.CoverHeight, QStringLiteral("10"));
    QCOMPARE(type.CoverRam, 1);
}

void TestPreferences::saveFailureKeepsWindowAndFile_data()
{
    QTest::addColumn<Trouble>("trouble");
    QTest::newRow("directory at the file's path") << Trouble::DirectoryAtPath;
    QTest::newRow("disk full while writing") << Trouble::FileSizeLimit;
    QTest::newRow("disk full while writing in place")
        << Trouble::WritableFileInReadOnlyFolderDiskFull;
    QTest::newRow("small filesystem full") << Trouble::FullFilesystem;
}

void TestPreferences::saveFailureKeepsWindowAndFile()
{
    QFETCH(Trouble, trouble);
    ISOLATE_ROW(needOf(trouble));

    TroubledSettings settings(trouble);
    QVERIFY(settings.dir.isValid());
    settings.preferences.show();
    frmInstallning *window = &settings.preferences.loaded();
    QCOMPARE(window->settingsFilePath(), settings.scene.path());
    retype(window->txtCoverTyp(2), QStringLiteral("Unsaved"));
    retype(window->txtCoverHeight(2), QStringLiteral("11,8"));

    const QMap<QString, QByteArray> before = snapshot(settings.dir.path());
    if (!settings.scene.apply())
        QSKIP("This user cannot set up that trouble, or permissions do not stop it");
    press(*window, "cmdOK");
    settings.scene.lift();

    QCOMPARE(snapshot(settings.dir.path()), before);
    QVERIFY(settings.preferences.isLoaded());
    QCOMPARE(&settings.preferences.loaded(), window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->txtCoverTyp(2)->text(), QStringLiteral("Unsaved"));
    QCOMPARE(window->txtCoverHeight(2)->text(), QStringLiteral("11,8"));

    QCOMPARE(settings.messages.shown.size(), 1);
    const RecordingMessageBox::Shown &shown = settings.messages.shown[0];
    QCOMPARE(shown.icon, MessageBox::Icon::Warning);
    const QString nativePath = QDir::toNativeSeparators(settings.scene.path());
    const qsizetype at = shown.text.indexOf(nativePath);
    QVERIFY2(at >= 0, qPrintable(shown.text));
    const QString reason = shown.text.sliced(at + nativePath.size());
    QVERIFY2(reason.startsWith(QStringLiteral(": ")) && reason.size() > 2, qPrintable(shown.text));
}

void TestPreferences::readOnlyProgramFolderSavesForTheUser_data()
{
    QTest::addColumn<Trouble>("trouble"); // what makes the program folder read-only
    QTest::addColumn<QString>("blocked"); // what stops the user's save: "", "folder" or "file"

    QTest::newRow("read-only folder") << Trouble::ReadOnlyFolder << "";
    QTest::newRow("read-only folder without the file") << Trouble::ReadOnlyFolderNoFile << "";
    QTest::newRow("read-only folder, file this user cannot read")
        << Trouble::ReadOnlyFolderUnreadableFile << "";
    QTest::newRow("read-only filesystem") << Trouble::ReadOnlyFilesystem << "";
    QTest::newRow("read-only folder, user folder cannot be made")
        << Trouble::ReadOnlyFolder << "folder";
    QTest::newRow("read-only filesystem, user folder cannot be made")
        << Trouble::ReadOnlyFilesystem << "folder";
    QTest::newRow("read-only filesystem, user file cannot be written")
        << Trouble::ReadOnlyFilesystem << "file";
}

void TestPreferences::readOnlyProgramFolderSavesForTheUser()
{
    QFETCH(Trouble, trouble);
    QFETCH(QString, blocked);
    ISOLATE_ROW(needOf(trouble));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Scene scene(trouble, dir.path());
    const QString programFolder = QFileInfo(scene.path()).path();
    const QByteArray defaults = readFile(scene.path());
    const QString userFolder = dir.filePath(QStringLiteral("config/sleevit"));
    const QString userFile = userFolder + QStringLiteral("/Sleevit.ini");
    // A regular file where the user's configuration folder should be stops it being made; a
    // folder where the user's file should be stops that being written (whoever runs the test).
    if (blocked == QLatin1String("folder"))
        QVERIFY(writeFile(dir.filePath(QStringLiteral("config")), "not a folder"));
    if (blocked == QLatin1String("file"))
        QVERIFY(QDir().mkpath(userFile));
    FixedFolder folder(programFolder);
    const ProgramOrUserFolder place(folder, userFolder);
    IniFile ini;
    RecordingMessageBox messages;
    LoadOnDemand<frmInstallning> preferences(
        [&] { return new frmInstallning(ini, place, messages); });
    // Taken before the trouble, which may keep this user from reading the file.
    const QMap<QString, QByteArray> programFiles = snapshot(programFolder);
    if (!scene.apply())
        QSKIP("This user cannot make that folder read-only");

    // Until the user saves, the program folder's file, if any, holds the settings; one this user
    // cannot read reads as the built-in defaults, which the user's own file then starts from.
    const bool hasDefaults = QFileInfo(scene.path()).isReadable();
    preferences.show();
    frmInstallning *window = &preferences.loaded();
    QCOMPARE(window->settingsFilePath(), scene.path());
    QCOMPARE(window->txtCoverTyp(1)->text(), hasDefaults ? QStringLiteral("old") : QString());
    retype(window->txtCoverTyp(1), QStringLiteral("Mine"));
    press(*window, "cmdOK");

    QCOMPARE(messages.shown.size(), 1);
    if (!blocked.isEmpty()) {
        QCOMPARE(messages.shown[0].icon, MessageBox::Icon::Warning);
        const QString failedPath = blocked == QLatin1String("folder") ? userFolder : userFile;
        const QString pathAndReason = QDir::toNativeSeparators(failedPath) + QStringLiteral(": ");
        QVERIFY2(messages.shown[0].text.contains(pathAndReason),
                 qPrintable(messages.shown[0].text));
        QVERIFY(preferences.isLoaded() && window->isVisible());
        QCOMPARE(window->txtCoverTyp(1)->text(), QStringLiteral("Mine"));
        QVERIFY(!QFileInfo(userFile).isFile());
    } else {
        QCOMPARE(messages.shown[0].text, savedMessage);
        // A copy of the defaults, byte for byte, with its section replaced.
        const QByteArray saved = readFile(userFile);
        const QByteArray start = hasDefaults ? "[Other]\nA=1\n[Sleevit]\nCoverTyp1=Mine\n"
                                             : "[Sleevit]\nCoverTyp1=Mine\n";
        QVERIFY2(saved.startsWith(start), saved.constData());
        QCOMPARE(sectionEntries(saved).size(), 45);

        // From now on the user's file is read, and a later save changes only that file.
        frmInstallning &reloaded = preferences.loaded();
        QCOMPARE(reloaded.settingsFilePath(), userFile);
        QCOMPARE(reloaded.txtCoverTyp(1)->text(), QStringLiteral("Mine"));
        preferences.show();
        retype(reloaded.txtCoverTyp(2), QStringLiteral("Second"));
        press(reloaded, "cmdOK");
        QVERIFY(sectionEntries(readFile(userFile)).contains(QStringLiteral("CoverTyp2=Second")));
    }
    scene.lift();
    QCOMPARE(snapshot(programFolder), programFiles);
    QCOMPARE(readFile(scene.path()), defaults);
}

void TestPreferences::saveInReadOnlyFolderWritesFileInPlace()
{
    ISOLATE_ROW(needOf(Trouble::WritableFileInReadOnlyFolder));
    TroubledSettings settings(Trouble::WritableFileInReadOnlyFolder);
    QVERIFY(settings.dir.isValid());
    settings.preferences.show();
    retype(settings.preferences.loaded().txtCoverTyp(1), QStringLiteral("Saved in place"));
    if (!settings.scene.apply())
        QSKIP("This user cannot set up a read-only folder");

    press(settings.preferences.loaded(), "cmdOK");

    QVERIFY(!settings.preferences.isLoaded());
    QCOMPARE(settings.messages.shown.size(), 1);
    QCOMPARE(settings.messages.shown[0].text, savedMessage);
    const QByteArray file = readFile(settings.scene.path());
    QVERIFY2(file.startsWith("[Other]\nA=1\n[Sleevit]\nCoverTyp1=Saved in place\n"),
             file.constData());
    QCOMPARE(sectionEntries(file).size(), 45);
}

// The package's program folder can be written by root, yet every save, root's too, goes to the
// user's own file, which starts from the packager's defaults.
void TestPreferences::installedProgramSavesForTheUser()
{
    QTemporaryDir dir;
    const QString programFolder = dir.filePath(QStringLiteral("lib/sleevit"));
    QVERIFY(QDir().mkpath(programFolder));
    const QString defaultsFile = programFolder + QStringLiteral("/Sleevit.ini");
    QVERIFY(writeFile(defaultsFile, "[Other]\r\nA=1\r\n[Sleevit]\r\nCoverTyp1=old\r\n"));
    const QMap<QString, QByteArray> programFiles = snapshot(programFolder);
    FixedFolder folder(programFolder);
    const QString userFile = dir.filePath(QStringLiteral("config/sleevit/Sleevit.ini"));
    const ProgramOrUserFolder place(folder, QFileInfo(userFile).path(),
                                    ProgramOrUserFolder::ProgramFolderUse::DefaultsOnly);
    IniFile ini;
    RecordingMessageBox messages;
    LoadOnDemand<frmInstallning> preferences(
        [&] { return new frmInstallning(ini, place, messages); });

    preferences.show();
    QCOMPARE(preferences.loaded().txtCoverTyp(1)->text(), QStringLiteral("old"));
    retype(preferences.loaded().txtCoverTyp(1), QStringLiteral("Mine"));
    press(preferences.loaded(), "cmdOK");

    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown[0].text, savedMessage);
    QVERIFY(readFile(userFile).startsWith("[Other]\r\nA=1\r\n[Sleevit]\r\nCoverTyp1=Mine\r\n"));
    QCOMPARE(snapshot(programFolder), programFiles);
    QCOMPARE(preferences.loaded().settingsFilePath(), userFile);
}

void TestPreferences::preferencesCommand()
{
    SettingsFolder settings;
    settings.write("[Sleevit]\nCoverTyp1=Mini\n");
    MainWindow form(settings);
    auto *mnuInstallning = form.findChild<QAction *>(QStringLiteral("mnuInstallning"));
    QVERIFY(mnuInstallning);
    QCOMPARE(mnuInstallning->text(), QStringLiteral("&Preferences"));

    mnuInstallning->trigger();
    frmInstallning *window = &settings.preferences().loaded();
    QVERIFY(window->isVisible());
    QVERIFY(!window->parentWidget());
    QCOMPARE(window->windowModality(), Qt::NonModal);
    retype(window->txtCoverTyp(1), QStringLiteral("Edited"));

    // A second choice brings the same window forward, edits and all.
    mnuInstallning->trigger();
    QCOMPARE(&settings.preferences().loaded(), window);
    QCOMPARE(window->txtCoverTyp(1)->text(), QStringLiteral("Edited"));

    // After Cancel the command loads a new window from the file.
    press(*window, "cmdAvbryt");
    mnuInstallning->trigger();
    QVERIFY(settings.preferences().loaded().isVisible());
    QCOMPARE(settings.preferences().loaded().txtCoverTyp(1)->text(), QStringLiteral("Mini"));
}

void TestPreferences::unsavedEditIsWhatPickingGives()
{
    SettingsFolder settings;
    settings.write("[Sleevit]\nCoverTyp1=Mini\nCoverHeight1=10\nCoverWidth1=10\n");
    MainWindow form(settings);
    settings.preferences().show();
    retype(settings.preferences().loaded().txtCoverHeight(1), QStringLiteral("11"));

    // Picking user type 1 takes the store as the open window holds it, saved or not.
    auto *cboLeft = form.findChild<QComboBox *>(QStringLiteral("cboLeft"));
    QVERIFY(cboLeft);
    cboLeft->setCurrentIndex(3);
    QTest::keyClick(cboLeft, Qt::Key_Down);
    QCOMPARE(cboLeft->currentText(), QStringLiteral("Mini"));
    QCOMPARE(form.findChild<QLineEdit *>(QStringLiteral("txtLeftHeight"))->text(),
             QStringLiteral("11"));
    QCOMPARE(form.findChild<QLineEdit *>(QStringLiteral("txtLeftWidth"))->text(),
             QStringLiteral("10"));
}

void TestPreferences::savedNameStaysOldInLists()
{
    SettingsFolder settings;
    settings.write("[Sleevit]\nCoverTyp2=Old\nCoverHeight2=10\n");
    MainWindow form(settings);
    settings.preferences().show();
    frmInstallning &window = settings.preferences().loaded();
    retype(window.txtCoverTyp(2), QStringLiteral("New"));
    retype(window.txtCoverHeight(2), QStringLiteral("9"));
    press(window, "cmdOK");

    auto *cboLeft = form.findChild<QComboBox *>(QStringLiteral("cboLeft"));
    const auto *cboRight = form.findChild<QComboBox *>(QStringLiteral("cboRight"));
    QVERIFY(cboLeft && cboRight);
    QCOMPARE(cboLeft->itemText(5), QStringLiteral("Old"));
    QCOMPARE(cboRight->itemText(4), QStringLiteral("Old"));
    QCOMPARE(form.catalogue().name(6), QStringLiteral("Old"));

    // Picking that entry already gives the saved values, read from the file again.
    cboLeft->setCurrentIndex(4);
    QTest::keyClick(cboLeft, Qt::Key_Down);
    QCOMPARE(cboLeft->currentText(), QStringLiteral("Old"));
    QCOMPARE(form.findChild<QLineEdit *>(QStringLiteral("txtLeftHeight"))->text(),
             QStringLiteral("9"));
    QVERIFY(!settings.preferences().loaded().isVisible());
}

QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
