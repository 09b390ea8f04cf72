#include "core/FieldRule.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestFieldRule : public QObject
{
    Q_OBJECT
private slots:
    void fieldRule_data();
    void fieldRule();
};

void TestFieldRule::fieldRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("texts"); // every text the rule sets, in order

    QTest::newRow("a number within the limit stays") << "12,5" << QStringList{};
    QTest::newRow("exactly the limit stays") << "30" << QStringList{};
    QTest::newRow("above the limit becomes 30") << "30,01" << QStringList{u"30"_s};
    QTest::newRow("not a number becomes the default") << "x" << QStringList{u"4"_s};
    QTest::newRow("empty becomes the default") << "" << QStringList{u"4"_s};
}

// The field here is a plain text that the rule reads afresh after each text it sets.
void TestFieldRule::fieldRule()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, texts);

    QString field = typed;
    QStringList set;
    FieldRule{QStringLiteral("4")}.apply([&field] { return field; },
                                         [&](const QString &text) {
                                             field = text;
                                             set << text;
                                         });
    QCOMPARE(set, texts);
}

QTEST_GUILESS_MAIN(TestFieldRule)
#include "tst_fieldrule.moc"
