/*
 * Checks the cover catalogue: the names each slot's list shows, the entry numbers slot B offers,
 * and the values a built-in entry puts into a slot. Slot A lists the four built-in names and slot
 * B the three without the double front. Both lists continue with the user names exactly as given.
 * The test also checks built-in values per slot, where only Y differs between A and B.
 */
#include "core/CoverCatalogue.h"

#include <QTest>

class TestCoverCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void lists_data();
    void lists();
    void builtInValues_data();
    void builtInValues();
};

void TestCoverCatalogue::lists_data()
{
    QTest::addColumn<QStringList>("userNames");
    QTest::addColumn<QStringList>("slotA");
    QTest::addColumn<QStringList>("slotB");

    // Built-in names in list order; slot B's copy below is the same list with the double front
    // left out.
    const QStringList builtIn{QStringLiteral("Sleevit Front"),
                              QStringLiteral("Sleevit Double Front"),
                              QStringLiteral("Sleevit Back"), QStringLiteral("Sleevit CD")};
    const QStringList builtInB{QStringLiteral("Sleevit Front"), QStringLiteral("Sleevit Back"),
                               QStringLiteral("Sleevit CD")};
    // Even with no user names the catalogue keeps five user entries, each with an empty name.
    const QStringList empty{QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
                            QStringLiteral(""), QStringLiteral("")};
    QTest::newRow("no settings: five empty names")
        << QStringList() << builtIn + empty << builtInB + empty;
    const QStringList users{QStringLiteral("Mini"), QStringLiteral("Sleevit Back"),
                            QStringLiteral(""), QStringLiteral("Mini"),
                            QStringLiteral("Sleevit Double Front")};
    // The user names are neither deduplicated nor merged with a built-in of the same name; empty
    // ones stay too.
    QTest::newRow("duplicate, built-in and empty names kept as they are")
        << users << builtIn + users << builtInB + users;
}

void TestCoverCatalogue::lists()
{
    QFETCH(QStringList, userNames);
    QFETCH(QStringList, slotA);
    QFETCH(QStringList, slotB);

    const CoverCatalogue catalogue(userNames);
    QCOMPARE(catalogue.names(CoverSlot::A), slotA);
    QCOMPARE(catalogue.names(CoverSlot::B), slotB);
    // The double front entry still resolves to its name, although slot B's list does not show it.
    QCOMPARE(catalogue.name(CoverCatalogue::doubleFrontEntry),
             QStringLiteral("Sleevit Double Front"));
    // Slot B's list maps onto entry numbers with 2, the double front, skipped, so its list index 1
    // is entry 3 and index 3 is user entry 5.
    QCOMPARE(CoverCatalogue::entries(CoverSlot::B), (QList<int>{1, 3, 4, 5, 6, 7, 8, 9}));
}

void TestCoverCatalogue::builtInValues_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("slot");
    // All four fields are compared as text, so a decimal comma is kept as typed.
    QTest::addColumn<QStringList>("fields"); // width, height, x, y
    QTest::addColumn<int>("ram");
    QTest::addColumn<int>("cirkel");

    const int a = int(CoverSlot::A);
    const int b = int(CoverSlot::B);
    // Front in A and in B differ only in Y: 1 in slot A, 15 in slot B.
    QTest::newRow("front in A") << 1 << a
                                << QStringList{QStringLiteral("12"), QStringLiteral("12"),
                                               QStringLiteral("4"), QStringLiteral("1")}
                                << 1 << 0;
    QTest::newRow("front in B") << 1 << b
                                << QStringList{QStringLiteral("12"), QStringLiteral("12"),
                                               QStringLiteral("4"), QStringLiteral("15")}
                                << 1 << 0;
    QTest::newRow("double front in A") << 2 << a
                                       << QStringList{QStringLiteral("12"), QStringLiteral("24"),
                                                      QStringLiteral("4"), QStringLiteral("1")}
                                       << 1 << 0;
    QTest::newRow("back in A keeps 11,8 as typed")
        << 3 << a
        << QStringList{QStringLiteral("15"), QStringLiteral("11,8"), QStringLiteral("4"),
                       QStringLiteral("1")}
        << 1 << 0;
    // The CD has the Ram box off and the Cirkel box on, the other way round from the front, double
    // front and back.
    QTest::newRow("CD in B") << 4 << b
                             << QStringList{QStringLiteral("11,8"), QStringLiteral("11,8"),
                                            QStringLiteral("4"), QStringLiteral("15")}
                             << 0 << 1;
}

void TestCoverCatalogue::builtInValues()
{
    QFETCH(int, entry);
    QFETCH(int, slot);
    QFETCH(QStringList, fields);
    QFETCH(int, ram);
    QFETCH(int, cirkel);

    // The slot travels through the data table as an int and is cast back here.
    const SlotValues values = slotValues(CoverCatalogue::builtIn(entry), CoverSlot(slot));
    QCOMPARE((QStringList{values.width, values.height, values.x, values.y}), fields);
    QCOMPARE(values.ram, ram);
    QCOMPARE(values.cirkel, cirkel);
}

QTEST_GUILESS_MAIN(TestCoverCatalogue)
#include "tst_covercatalogue.moc"
