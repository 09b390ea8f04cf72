#include "support/MainWindow.h"
#include "support/SettingsFolder.h"
#include "support/TypedKeys.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTestEventList>

// The eight size and position fields, typed into key by key.
class TestEntryLimits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { initTestCase(); }
    void typing_data();
    void typing();
    void setByTheProgram_data();
    void setByTheProgram();
    void typingWithTheFocus_data();
    void typingWithTheFocus();
    void untouchedFieldsStayAsTheyAre();

private:
    static QTestEventList typeThenPrefix(const QString &text, const QString &prefix);
};

namespace {
using TypedKeys::fromEnd;
using TypedKeys::replacing;

// The preview of 2715 twips the window opens with, at 15 twips a pixel.
constexpr int layoutPreview = 181;
} // namespace

void TestEntryLimits::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// A sign typed in front of digits already there, the way a negative number can be typed.
QTestEventList TestEntryLimits::typeThenPrefix(const QString &text, const QString &prefix)
{
    QTestEventList events = replacing(text);
    events.addKeyClick(Qt::Key_Home);
    events.addKeyClicks(prefix);
    return events;
}

void TestEntryLimits::typing_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("text");
    // Expected preview size in pixels (width of the slot's picture for a width field, height for a
    // height field); X and Y fields leave the preview at its layout size.
    QTest::addColumn<QSize>("preview");

    const QSize layout(layoutPreview, layoutPreview);
    QTest::newRow("left width cleared gives 12")
        << "txtLeftWidth" << replacing(QStringLiteral("")) << "12" << QSize(180, layoutPreview);
    QTest::newRow("right Y cleared gives 1")
        << "txtRightY" << replacing(QStringLiteral("")) << "1" << layout;
    QTest::newRow("abc into left X gives 1")
        << "txtLeftX" << replacing(QStringLiteral("abc")) << "1" << layout;
    QTest::newRow("abc into right Y gives 1")
        << "txtRightY" << replacing(QStringLiteral("abc")) << "1" << layout;
    QTest::newRow("abc into left width gives 12")
        << "txtLeftWidth" << replacing(QStringLiteral("abc")) << "12" << QSize(180, layoutPreview);
    QTest::newRow("abc into right height gives 12")
        << "txtRightHeight" << replacing(QStringLiteral("abc")) << "12"
        << QSize(layoutPreview, 180);
    QTest::newRow("letter after digits gives the default")
        << "txtLeftHeight" << replacing(QStringLiteral("7x")) << "12" << QSize(layoutPreview, 180);
    QTest::newRow("30 stays") << "txtLeftWidth" << replacing(QStringLiteral("30")) << "30"
                              << QSize(450, layoutPreview);
    QTest::newRow("31 becomes 30 on the second key")
        << "txtLeftHeight" << replacing(QStringLiteral("31")) << "30" << QSize(layoutPreview, 450);
    QTest::newRow("30,5 becomes 30") << "txtRightWidth" << replacing(QStringLiteral("30,5")) << "30"
                                     << QSize(450, layoutPreview);
    QTest::newRow("30.5 becomes 30 in X")
        << "txtRightX" << replacing(QStringLiteral("30.5")) << "30" << layout;
    QTest::newRow("99 in Y becomes 30")
        << "txtLeftY" << replacing(QStringLiteral("99")) << "30" << layout;
    QTest::newRow("11,8 stays as typed") << "txtLeftWidth" << replacing(QStringLiteral("11,8"))
                                         << "11,8" << QSize(177, layoutPreview);
    QTest::newRow("05 stays 05") << "txtRightHeight" << replacing(QStringLiteral("05")) << "05"
                                 << QSize(layoutPreview, 75);
    QTest::newRow("zero width stays, preview 0 wide")
        << "txtLeftWidth" << replacing(QStringLiteral("0")) << "0" << QSize(0, layoutPreview);
    QTest::newRow("zero height stays, preview 0 high")
        << "txtRightHeight" << replacing(QStringLiteral("0")) << "0" << QSize(layoutPreview, 0);
    QTest::newRow("minus 2 in X stays")
        << "txtLeftX" << typeThenPrefix(QStringLiteral("2"), QStringLiteral("-")) << "-2" << layout;
    QTest::newRow("minus 2 in Y stays")
        << "txtRightY" << typeThenPrefix(QStringLiteral("2"), QStringLiteral("-")) << "-2"
        << layout;
    QTest::newRow("negative width stays, preview 0 wide")
        << "txtLeftWidth" << typeThenPrefix(QStringLiteral("5"), QStringLiteral("-")) << "-5"
        << QSize(0, layoutPreview);
    QTest::newRow("negative height stays, preview 0 high")
        << "txtRightHeight" << typeThenPrefix(QStringLiteral("2,5"), QStringLiteral("-")) << "-2,5"
        << QSize(layoutPreview, 0);
    QTest::newRow("sixth character is not taken")
        << "txtLeftWidth" << replacing(QStringLiteral("1,2345")) << "1,234"
        << QSize(19, layoutPreview);
}

void TestEntryLimits::typing()
{
    QFETCH(QString, field);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, text);
    QFETCH(QSize, preview);

    SettingsFolder settings;
    MainWindow form(settings);
    auto *edit = form.findChild<QLineEdit *>(field);
    QVERIFY(edit);
    const QString picture = field.startsWith(QLatin1String("txtLeft")) ? QStringLiteral("Image1")
                                                                       : QStringLiteral("Image2");
    const QString other =
        picture == QLatin1String("Image1") ? QStringLiteral("Image2") : QStringLiteral("Image1");

    keys.simulate(edit);

    QCOMPARE(edit->text(), text);
    QCOMPARE(form.findChild<QWidget *>(picture)->size(), preview);
    // A field touches its own slot's preview only.
    QCOMPARE(form.findChild<QWidget *>(other)->size(), QSize(layoutPreview, layoutPreview));
}

void TestEntryLimits::setByTheProgram_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("text");
    // Every change the field reported, in order: a correction is reported before the change
    // that caused it has finished.
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<int>("previewSide"); // the width or height in pixels, -1 for X and Y

    QTest::newRow("45 becomes 30 in X")
        << "txtLeftX"
        << "45"
        << "30" << QStringList{QStringLiteral("30"), QStringLiteral("45")} << -1;
    QTest::newRow("abc becomes 12 in width")
        << "txtRightWidth"
        << "abc"
        << "12" << QStringList{QStringLiteral("12"), QStringLiteral("abc")} << 180;
    QTest::newRow("empty becomes 1 in Y")
        << "txtRightY"
        << ""
        << "1" << QStringList{QStringLiteral("1"), QStringLiteral("")} << -1;
    QTest::newRow("24 sizes the preview 24 cm high")
        << "txtLeftHeight"
        << "24"
        << "24" << QStringList{QStringLiteral("24")} << 360;
    QTest::newRow("six characters are cut to five, then to 30")
        << "txtLeftWidth"
        << "123456"
        << "30" << QStringList{QStringLiteral("30"), QStringLiteral("12345")} << 450;
    QTest::newRow("a blank before the number stays")
        << "txtRightHeight"
        << " 7"
        << " 7" << QStringList{QStringLiteral(" 7")} << 105;
    QTest::newRow("the same text again is no change") << "txtLeftY"
                                                      << "1"
                                                      << "1" << QStringList{} << -1;
}

// The program's own setText is a change like typing: the rules run at once, nested, and the
// outer run goes on with the corrected text.
void TestEntryLimits::setByTheProgram()
{
    QFETCH(QString, field);
    QFETCH(QString, set);
    QFETCH(QString, text);
    QFETCH(QStringList, changes);
    QFETCH(int, previewSide);

    SettingsFolder settings;
    MainWindow form(settings);
    auto *edit = form.findChild<QLineEdit *>(field);
    QVERIFY(edit);
    QStringList seen;
    connect(edit, &QLineEdit::textChanged, this, [&seen](const QString &t) { seen << t; });

    edit->setText(set);

    QCOMPARE(edit->text(), text);
    QCOMPARE(seen, changes);
    if (previewSide >= 0) {
        const QWidget *preview = form.findChild<QWidget *>(
            field.startsWith(QLatin1String("txtLeft")) ? QStringLiteral("Image1")
                                                       : QStringLiteral("Image2"));
        const int side =
            field.endsWith(QLatin1String("Width")) ? preview->width() : preview->height();
        QCOMPARE(side, previewSide);
    }
}

namespace {
// How the user is done with a field.
enum class Leave { Tab, Enter, PrintWithoutLeaving };
} // namespace
Q_DECLARE_METATYPE(Leave)

void TestEntryLimits::typingWithTheFocus_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("typed"); // the text while the field still has the focus
    QTest::addColumn<Leave>("leave");
    QTest::addColumn<QString>("text"); // the text once the field is done
    // The slot's preview side for a width or height field, in pixels: while typing, then done.
    QTest::addColumn<int>("previewTyped");
    QTest::addColumn<int>("previewDone");

    QTestEventList backspacedToNothing = replacing(QStringLiteral("11,5"));
    TypedKeys::addFromEnd(backspacedToNothing, 4, QStringLiteral("9"));
    QTestEventList backspacedToNothingAlone = replacing(QStringLiteral("11,5"));
    TypedKeys::addFromEnd(backspacedToNothingAlone, 4, QString());

    const int none = -1;
    const int layout = layoutPreview;
    for (const char *locale : {"en_US", "sv_SE", "de_CH", "C"}) {
        auto row = [locale](const char *name) -> QTestData & {
            return QTest::addRow("%s: %s", locale, name) << QString::fromLatin1(locale);
        };
        row("-2 into X") << "txtLeftX" << replacing("-2") << "-2" << Leave::Tab << "-2" << none
                         << none;
        row(",5 into Y") << "txtLeftY" << replacing(",5") << ",5" << Leave::Tab << ",5" << none
                         << none;
        row("-,5 into slot B's Y")
            << "txtRightY" << replacing("-,5") << "-,5" << Leave::Enter << "-,5" << none << none;
        row("2,5 into width") << "txtLeftWidth" << replacing("2,5") << "2,5" << Leave::Tab << "2,5"
                              << 38 << 38;
        row(".5 into slot B's height")
            << "txtRightHeight" << replacing(".5") << ".5" << Leave::Tab << ".5" << 8 << 8;
        row("X 4, End, Backspace, 5")
            << "txtLeftX" << fromEnd(1, "5") << "5" << Leave::Tab << "5" << none << none;
        row("width 12, End, Backspace twice, 9")
            << "txtLeftWidth" << fromEnd(2, "9") << "9" << Leave::Tab << "9" << 135 << 135;
        row("Y 11,5 backspaced to nothing, then 9")
            << "txtLeftY" << backspacedToNothing << "9" << Leave::Tab << "9" << none << none;
        row("emptied width keeps its preview, gets 12 when left")
            << "txtLeftWidth" << backspacedToNothingAlone << "" << Leave::Tab << "12" << 15 << 180;
        row("emptied X gets 1 on Enter")
            << "txtRightX" << replacing("") << "" << Leave::Enter << "1" << none << none;
        row("lone minus in height gets 12 when left")
            << "txtRightHeight" << replacing("-") << "-" << Leave::Tab << "12" << layout << 180;
        row("minus and separator in Y gets 1 on Enter")
            << "txtLeftY" << replacing("-,") << "-," << Leave::Enter << "1" << none << none;
        row("emptied X gets 1 before a print reads it")
            << "txtLeftX" << replacing("") << "" << Leave::PrintWithoutLeaving << "1" << none
            << none;
        row("abc gives 1 at once")
            << "txtLeftX" << replacing("abc") << "1" << Leave::Tab << "1" << none << none;
        row("35 gives 30 at once")
            << "txtLeftWidth" << replacing("35") << "30" << Leave::Tab << "30" << 450 << 450;
        row("minus and letter gives 1 at once")
            << "txtRightY" << replacing("-a") << "1" << Leave::Enter << "1" << none << none;
    }
}

// Key by key into the field that has the keyboard focus, as the user types; then the user is
// done with it.
void TestEntryLimits::typingWithTheFocus()
{
    QFETCH(QString, locale);
    QFETCH(QString, field);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, typed);
    QFETCH(Leave, leave);
    QFETCH(QString, text);
    QFETCH(int, previewTyped);
    QFETCH(int, previewDone);

    QLocale::setDefault(QLocale(locale));
    SettingsFolder settings;
    MainWindow form(settings);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *edit = form.findChild<QLineEdit *>(field);
    edit->setFocus();
    QVERIFY(edit->hasFocus());
    const bool slotA = field.startsWith(QLatin1String("txtLeft"));
    const QWidget *preview =
        form.findChild<QWidget *>(slotA ? QStringLiteral("Image1") : QStringLiteral("Image2"));
    auto previewSide = [&] {
        if (field.endsWith(QLatin1String("Width")))
            return preview->width();
        return field.endsWith(QLatin1String("Height")) ? preview->height() : -1;
    };
    keys.simulate(edit);
    QCOMPARE(edit->text(), typed);
    QCOMPARE(previewSide(), previewTyped);

    switch (leave) {
    case Leave::Tab:
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(!edit->hasFocus());
        break;
    case Leave::Enter:
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(edit->hasFocus());
        break;
    case Leave::PrintWithoutLeaving:
        form.findChild<QPushButton *>(slotA ? QStringLiteral("cmdLeftPrint")
                                            : QStringLiteral("cmdRightPrint"))
            ->click();
        QVERIFY(edit->hasFocus());
        QCOMPARE(settings.printer.operations.value(1).section(QLatin1Char(' '), 0, 2),
                 QStringLiteral("picture 567 567"));
        break;
    }
    QCOMPARE(edit->text(), text);
    QCOMPARE(previewSide(), previewDone);
}

// The focus passes through every field by Tab, Enter is pressed in each on the way, and a print and
// the preview read them: no key changed a text, so no text and no preview size changes either.
void TestEntryLimits::untouchedFieldsStayAsTheyAre()
{
    SettingsFolder settings;
    MainWindow form(settings);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QList<QLineEdit *> fields = form.findChildren<QLineEdit *>(
        QRegularExpression(QStringLiteral("^txt(Left|Right)(Width|Height|X|Y)$")));
    QCOMPARE(fields.size(), 8);
    auto texts = [&fields] {
        QStringList all;
        for (const QLineEdit *field : fields)
            all << field->text();
        return all;
    };
    const QStringList before = texts();
    const QSize layout(layoutPreview, layoutPreview);

    auto *start = form.findChild<QWidget *>(QStringLiteral("cboLeft"));
    start->setFocus();
    for (int step = 0; step < 30; ++step) {
        QWidget *focused = QApplication::focusWidget();
        if (qobject_cast<QLineEdit *>(focused) && fields.contains(focused))
            QTest::keyClick(focused, Qt::Key_Return);
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    form.findChild<QPushButton *>(QStringLiteral("cmdBothPrint"))->click();

    QCOMPARE(texts(), before);
    QCOMPARE(form.findChild<QWidget *>(QStringLiteral("Image1"))->size(), layout);
    QCOMPARE(form.findChild<QWidget *>(QStringLiteral("Image2"))->size(), layout);
    QVERIFY(settings.printer.operations.size() > 1); // the print did read the fields
}

QTEST_MAIN(TestEntryLimits)
#include "tst_entrylimits.moc"
