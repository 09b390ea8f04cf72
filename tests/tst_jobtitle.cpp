#include "core/JobTitle.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The name a printed page goes by, from the pictures of the slots printed.
class TestJobTitle : public QObject
{
    Q_OBJECT
private slots:
    void title_data();
    void title();
    void testSheet();
};

void TestJobTitle::title_data()
{
    QTest::addColumn<QStringList>("pictureNames"); // one per slot; empty for the placeholder
    QTest::addColumn<QString>("title");

    QTest::newRow("one slot") << QStringList{u"front.jpg"_s} << "Sleevit: front.jpg";
    QTest::newRow("two slots in drawing order")
        << QStringList{u"front.jpg"_s, u"Baksida \u00e5r 2.png"_s}
        << u"Sleevit: front.jpg, Baksida \u00e5r 2.png"_s;
    QTest::newRow("the placeholder named as such")
        << QStringList{QString()} << "Sleevit: placeholder picture";
    QTest::newRow("a picture and the placeholder")
        << QStringList{QString(), u"disc.gif"_s} << "Sleevit: placeholder picture, disc.gif";
    QTest::newRow("the same file in both slots")
        << QStringList{u"disc.gif"_s, u"disc.gif"_s} << "Sleevit: disc.gif, disc.gif";
}

void TestJobTitle::title()
{
    QFETCH(QStringList, pictureNames);
    QFETCH(QString, title);
    QList<SlotInputs> printSlots;
    for (const QString &name : pictureNames) {
        SlotInputs slot;
        slot.pictureName = name;
        printSlots << slot;
    }
    QCOMPARE(jobTitle(printSlots), title);
}

void TestJobTitle::testSheet()
{
    QCOMPARE(testSheetTitle(), QStringLiteral("Sleevit: test sheet"));
}

QTEST_GUILESS_MAIN(TestJobTitle)
#include "tst_jobtitle.moc"
