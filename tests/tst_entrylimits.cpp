#include "app/Form1.h"
#include "support/SettingsFolder.h"

#include <QLineEdit>
#include <QTest>
#include <QTestEventList>

// The eight size and position fields, typed into key by key.
class TestEntryLimits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void typing_data();
    void typing();
    void setByTheProgram_data();
    void setByTheProgram();

private:
    static QTestEventList replaceWith(const QString &text);
    static QTestEventList typeThenPrefix(const QString &text, const QString &prefix);
};

namespace {
// The preview of 2715 twips the window opens with, at 15 twips a pixel.
constexpr int layoutPreview = 181;
} // namespace

void TestEntryLimits::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Select all, then type text over it; the empty text is a Backspace.
QTestEventList TestEntryLimits::replaceWith(const QString &text)
{
    QTestEventList events;
    events.addKeyClick(Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        events.addKeyClick(Qt::Key_Backspace);
    else
        events.addKeyClicks(text);
    return events;
}

// A sign typed in front of digits already there, the way a negative number can be typed.
QTestEventList TestEntryLimits::typeThenPrefix(const QString &text, const QString &prefix)
{
    QTestEventList events = replaceWith(text);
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
        << "txtLeftWidth" << replaceWith(QStringLiteral("")) << "12" << QSize(180, layoutPreview);
    QTest::newRow("right Y cleared gives 1")
        << "txtRightY" << replaceWith(QStringLiteral("")) << "1" << layout;
    QTest::newRow("abc into left X gives 1")
        << "txtLeftX" << replaceWith(QStringLiteral("abc")) << "1" << layout;
    QTest::newRow("abc into right Y gives 1")
        << "txtRightY" << replaceWith(QStringLiteral("abc")) << "1" << layout;
    QTest::newRow("abc into left width gives 12")
        << "txtLeftWidth" << replaceWith(QStringLiteral("abc")) << "12"
        << QSize(180, layoutPreview);
    QTest::newRow("abc into right height gives 12")
        << "txtRightHeight" << replaceWith(QStringLiteral("abc")) << "12"
        << QSize(layoutPreview, 180);
    QTest::newRow("letter after digits gives the default")
        << "txtLeftHeight" << replaceWith(QStringLiteral("7x")) << "12"
        << QSize(layoutPreview, 180);
    QTest::newRow("30 stays") << "txtLeftWidth" << replaceWith(QStringLiteral("30")) << "30"
                              << QSize(450, layoutPreview);
    QTest::newRow("31 becomes 30 on the second key")
        << "txtLeftHeight" << replaceWith(QStringLiteral("31")) << "30"
        << QSize(layoutPreview, 450);
    QTest::newRow("30,5 becomes 30") << "txtRightWidth" << replaceWith(QStringLiteral("30,5"))
                                     << "30" << QSize(450, layoutPreview);
    QTest::newRow("30.5 becomes 30 in X")
        << "txtRightX" << replaceWith(QStringLiteral("30.5")) << "30" << layout;
    QTest::newRow("99 in Y becomes 30")
        << "txtLeftY" << replaceWith(QStringLiteral("99")) << "30" << layout;
    QTest::newRow("11,8 stays as typed") << "txtLeftWidth" << replaceWith(QStringLiteral("11,8"))
                                         << "11,8" << QSize(177, layoutPreview);
    QTest::newRow("05 stays 05") << "txtRightHeight" << replaceWith(QStringLiteral("05")) << "05"
                                 << QSize(layoutPreview, 75);
    QTest::newRow("zero width stays, preview 0 wide")
        << "txtLeftWidth" << replaceWith(QStringLiteral("0")) << "0" << QSize(0, layoutPreview);
    QTest::newRow("zero height stays, preview 0 high")
        << "txtRightHeight" << replaceWith(QStringLiteral("0")) << "0" << QSize(layoutPreview, 0);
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
        << "txtLeftWidth" << replaceWith(QStringLiteral("1,2345")) << "1,234"
        << QSize(19, layoutPreview);
}

void TestEntryLimits::typing()
{
    QFETCH(QString, field);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, text);
    QFETCH(QSize, preview);

    SettingsFolder settings;
    Form1 form(settings.services(), settings.preferences());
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
    Form1 form(settings.services(), settings.preferences());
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

QTEST_MAIN(TestEntryLimits)
#include "tst_entrylimits.moc"
