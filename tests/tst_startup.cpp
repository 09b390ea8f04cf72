/*
 * Exercises the main window's start-up through Qt Test. Each slot builds a SettingsFolder, may
 * write a settings file into it, constructs a MainWindow from it, and then inspects widgets it
 * finds by object name. Each data-driven slot pairs a *_data method, which declares columns and
 * rows, with a test method that fetches them. Every row therefore reruns the test with a fresh
 * folder and a fresh window. The checks cover the two cover lists, the initial fields of each
 * slot, the preferences store that start-up loads, fixed geometry and the Tab order.
 */
#include "support/MainWindow.h"
#include "support/SettingsFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void lists_data();
    void lists();
    void initialSlots_data();
    void initialSlots();
    void preferencesShowsWhatStartupRead();
    void windowGeometry();
    void tabOrder();

private:
    static QStringList items(const QComboBox *combo);
};

QStringList TestStartup::items(const QComboBox *combo)
{
    // Collects every item text in index order, so a whole combo can be compared in one QCOMPARE;
    // an empty combo gives an empty list.
    QStringList result;
    for (int i = 0; i < combo->count(); ++i)
        result << combo->itemText(i);
    return result;
}

void TestStartup::lists_data()
{
    QTest::addColumn<QByteArray>("ini"); // empty: no settings file at all
    QTest::addColumn<QStringList>("userNames");

    // Even without a file, five user entries follow the built-in covers, each with an empty name.
    QTest::newRow("no settings file")
        << QByteArray()
        << QStringList{QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
                       QStringLiteral(""), QStringLiteral("")};
    // CoverTyp1, 3 and 5 fill positions 1, 3 and 5 of the user names while 2 and 4 stay empty; the
    // CRLF line ends must be accepted.
    QTest::newRow("names from the settings file")
        << QByteArray("[Sleevit]\r\nCoverTyp1=Mini\r\nCoverTyp3=Sleevit Back\r\nCoverTyp5=DVD\r\n")
        << QStringList{QStringLiteral("Mini"), QStringLiteral(""), QStringLiteral("Sleevit Back"),
                       QStringLiteral(""), QStringLiteral("DVD")};
    // A file of 4096 NUL bytes must load without failing and give the same five empty names as
    // having no file.
    QTest::newRow("settings file full of NUL bytes")
        << QByteArray(4096, '\0')
        << QStringList{QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
                       QStringLiteral(""), QStringLiteral("")};
}

void TestStartup::lists()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, userNames);

    SettingsFolder settings;
    // Only a non-empty row writes a file, which keeps the meaning of the empty ini column.
    if (!ini.isEmpty())
        settings.write(ini);
    MainWindow form(settings);

    // Start-up leaves the store loaded and hidden.
    QVERIFY(settings.preferences().isLoaded());
    // The store is loaded at start-up but must not be shown until asked for.
    QVERIFY(!settings.preferences().loaded().isVisible());

    const auto *cboLeft = form.findChild<QComboBox *>(QStringLiteral("cboLeft"));
    const auto *cboRight = form.findChild<QComboBox *>(QStringLiteral("cboRight"));
    QVERIFY(cboLeft && cboRight);
    // The left list offers four built-in covers and the right list three, without Double Front;
    // both are followed by the same user names in the same order.
    QCOMPARE(items(cboLeft),
             (QStringList{QStringLiteral("Sleevit Front"), QStringLiteral("Sleevit Double Front"),
                          QStringLiteral("Sleevit Back"), QStringLiteral("Sleevit CD")} +
              userNames));
    QCOMPARE(items(cboRight),
             (QStringList{QStringLiteral("Sleevit Front"), QStringLiteral("Sleevit Back"),
                          QStringLiteral("Sleevit CD")} +
              userNames));
    // Each list shows "Sleevit Front" while no item is selected (index -1), so the shown text is
    // set directly rather than by choosing an item.
    for (const QComboBox *combo : {cboLeft, cboRight}) {
        QCOMPARE(combo->currentText(), QStringLiteral("Sleevit Front"));
        QCOMPARE(combo->currentIndex(), -1);
    }
}

void TestStartup::initialSlots_data()
{
    // suffix picks the Left or Right family of object names; y is the only value that differs
    // between the two slots.
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("y");
    QTest::newRow("slot A") << "Left"
                            << "1";
    QTest::newRow("slot B") << "Right"
                            << "15";
}

void TestStartup::initialSlots()
{
    QFETCH(QString, suffix);
    QFETCH(QString, y);

    SettingsFolder settings;
    MainWindow form(settings);
    // A missing field yields "<missing>", so the comparison fails with a readable value instead of
    // dereferencing null.
    auto text = [&](const QString &role) {
        const auto *field = form.findChild<QLineEdit *>(QStringLiteral("txt") + suffix + role);
        return field ? field->text() : QStringLiteral("<missing>");
    };
    QCOMPARE(text(QStringLiteral("Width")), QStringLiteral("12"));
    QCOMPARE(text(QStringLiteral("Height")), QStringLiteral("12"));
    QCOMPARE(text(QStringLiteral("X")), QStringLiteral("4"));
    QCOMPARE(text(QStringLiteral("Y")), y);
    // Checkbox names put the suffix last (chkRamLeft), unlike text fields, which put it in the
    // middle.
    QVERIFY(form.findChild<QCheckBox *>(QStringLiteral("chkRam") + suffix)->isChecked());
    QVERIFY(!form.findChild<QCheckBox *>(QStringLiteral("chkCirkel") + suffix)->isChecked());
    // Every line edit whose name starts with txt plus the suffix must cap input at five
    // characters.
    for (auto *field :
         form.findChildren<QLineEdit *>(QRegularExpression(QStringLiteral("^txt") + suffix)))
        QCOMPARE(field->maxLength(), 5);
}

void TestStartup::preferencesShowsWhatStartupRead()
{
    SettingsFolder settings;
    settings.write("[Sleevit]\nCoverTyp2=Old\nCoverHeight2=10\n");
    MainWindow form(settings);
    // Keeps the store's address so the test can later prove that show() reuses the same object.
    frmInstallning *store = &settings.preferences().loaded();

    // An edit to the file after start-up is not read again when the window is shown.
    settings.write("[Sleevit]\nCoverTyp2=New\nCoverHeight2=20\n");
    settings.preferences().show();
    QCOMPARE(&settings.preferences().loaded(), store);
    QVERIFY(store->isVisible());
    // The fields still hold Old and 10 from start-up, not New and 20 from the rewritten file.
    QCOMPARE(store->txtCoverTyp(2)->text(), QStringLiteral("Old"));
    QCOMPARE(store->txtCoverHeight(2)->text(), QStringLiteral("10"));
}

void TestStartup::windowGeometry()
{
    SettingsFolder settings;
    MainWindow form(settings);
    QCOMPARE(form.windowTitle(), QStringLiteral("W O R B s  Sleevit"));
    // Checks the central widget rather than the frame, so window decorations do not change the
    // result.
    QCOMPARE(form.centralWidget()->size(), QSize(456, 519));
    QCOMPARE(form.findChild<QWidget *>(QStringLiteral("Image1"))->geometry(),
             QRect(16, 16, 181, 181));
    QCOMPARE(form.findChild<QWidget *>(QStringLiteral("cmdBothPrint"))->geometry(),
             QRect(344, 456, 97, 25));
    // The window must offer no maximize button.
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
}

// Tab from cboLeft walks the controls in the designed order, tab stops 0 to 29 (labels take stops
// of their own but no focus), then on to the pictures.
void TestStartup::tabOrder()
{
    SettingsFolder settings;
    MainWindow form(settings);
    form.show();
    // Focus changes and Tab presses only take effect in an active window; without this wait,
    // focused() can return nothing.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QStringList designed{QStringLiteral("cboLeft"),        QStringLiteral("txtLeftWidth"),
                               QStringLiteral("txtLeftHeight"),  QStringLiteral("cmdLeftPrint"),
                               QStringLiteral("cboRight"),       QStringLiteral("cmdRightPrint"),
                               QStringLiteral("txtRightHeight"), QStringLiteral("txtRightWidth"),
                               QStringLiteral("cmdBothPrint"),   QStringLiteral("txtRightY"),
                               QStringLiteral("txtRightX"),      QStringLiteral("txtLeftX"),
                               QStringLiteral("txtLeftY"),       QStringLiteral("chkRamLeft"),
                               QStringLiteral("chkCirkelLeft"),  QStringLiteral("chkRamRight"),
                               QStringLiteral("chkCirkelRight"), QStringLiteral("Image1")};

    // The focus of an editable list rests in its text field; name the list.
    auto focused = [] {
        QWidget *widget = QApplication::focusWidget();
        if (widget && qobject_cast<QComboBox *>(widget->parentWidget()))
            widget = widget->parentWidget();
        return widget ? widget->objectName() : QString();
    };
    form.findChild<QComboBox *>(QStringLiteral("cboLeft"))->setFocus();
    QStringList walked{focused()};
    // Presses Tab once for each remaining entry, so the walk always ends at the designed length
    // and a wrong step shows up as a name mismatch.
    while (walked.size() < designed.size()) {
        // The key goes to whatever holds focus, which for an editable combo is its inner text
        // field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << focused();
    }
    QCOMPARE(walked, designed);
}

// QTEST_MAIN creates the QApplication these widgets need; the moc include supplies the meta-object
// for slots declared in this .cpp.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
