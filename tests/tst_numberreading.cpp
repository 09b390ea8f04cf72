/*
 * Checks readNumber, isNumber and isUnfinishedNumber over the same rows, repeated under four
 * locales including the C locale. On every row, readNumber and isNumber must agree on whether the
 * text is a number. A lone sign or separator counts as an unfinished number, and no text may be
 * both unfinished and a number.
 */
#include "core/NumberReading.h"

#include <QTest>

class TestNumberReading : public QObject
{
    Q_OBJECT
private slots:
    void reading_data();
    void reading();
    void unfinished_data();
    void unfinished();
};

void TestNumberReading::reading_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");

    // Every row runs under each locale, so comma and point are each accepted as the decimal
    // separator whatever the locale. Each row name is prefixed with its locale, as in "sv_SE:
    // decimal comma".
    for (const char *locale : {"sv_SE", "en_US", "de_CH", "C"}) {
        // The lambda starts a row named after the locale and fills the locale column, leaving the
        // caller to stream the text, the expected result and the value.
        auto row = [locale](const char *name) -> QTestData & {
            return QTest::addRow("%s: %s", locale, name) << QString::fromLatin1(locale);
        };
        row("decimal comma") << "11,8" << true << 11.8;
        row("decimal point") << "11.8" << true << 11.8;
        row("leading zero") << "05" << true << 5.0;
        row("negative") << "-2" << true << -2.0;
        row("plus sign") << "+3" << true << 3.0;
        // 30,5 is read as 30.5, because readNumber applies no upper bound of its own.
        row("above the limit with comma") << "30,5" << true << 30.5;
        row("no digits before separator") << ",5" << true << 0.5;
        row("no digits after separator") << "7." << true << 7.0;
        row("blanks around") << " 12 " << true << 12.0;
        row("zero") << "0" << true << 0.0;
        row("empty") << "" << false << 0.0;
        row("blank") << "  " << false << 0.0;
        row("letters") << "abc" << false << 0.0;
        row("lone minus") << "-" << false << 0.0;
        row("lone separator") << "," << false << 0.0;
        row("two separators") << "1,2,3" << false << 0.0;
        // A grouping separator next to a decimal one is rejected, so 1.200,5 is never read as
        // 1200.5.
        row("grouping and decimal") << "1.200,5" << false << 0.0;
        row("exponent") << "1e3" << false << 0.0;
        row("digit then letter") << "12a" << false << 0.0;
        row("sign after digits") << "12-" << false << 0.0;
        row("blank inside") << "1 2" << false << 0.0;
        // Four hundred nines lie beyond the largest double, so the text must count as no number at
        // all.
        row("too large for a double") << QString(400, QLatin1Char('9')) << false << 0.0;
    }
    // Swiss German writes 1'000 and uses the point; its apostrophe is grouping, never accepted.
    QTest::addRow("de_CH: grouping apostrophe") << "de_CH"
                                                << "1'000" << false << 0.0;
}

void TestNumberReading::reading()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);

    const std::optional<double> read = readNumber(text, QLocale(locale));
    QCOMPARE(read.has_value(), isNumber);
    // The leading :: reaches the free function isNumber, which the bool fetched above would
    // otherwise hide.
    QCOMPARE(::isNumber(text, QLocale(locale)), isNumber);
    if (isNumber)
        QCOMPARE(*read, value);
}

void TestNumberReading::unfinished_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("unfinished");

    for (const char *locale : {"sv_SE", "en_US", "de_CH", "C"}) {
        auto row = [locale](const char *name) -> QTestData & {
            return QTest::addRow("%s: %s", locale, name) << QString::fromLatin1(locale);
        };
        row("empty") << "" << true;
        row("blank") << " " << true;
        row("lone minus") << "-" << true;
        row("lone plus") << "+" << true;
        row("lone comma") << "," << true;
        row("lone point") << "." << true;
        row("minus and comma") << "-," << true;
        row("plus and point") << "+." << true;
        // negativeSign gives the locale's own minus character, which must also count as unfinished
        // when it stands alone.
        row("the locale's own minus")
            << QLocale(QString::fromLatin1(locale)).negativeSign() << true;
        // A sign after a separator, a second sign or a second separator can no longer start a
        // number, so these rows are not unfinished.
        row("separator before sign") << ",-" << false;
        row("two signs") << "--" << false;
        row("two separators") << ",," << false;
        row("a number") << "2" << false;
        // "2" and "2," already read as numbers, so they must not count as unfinished.
        row("a number ending in a separator") << "2," << false;
        row("a letter") << "a" << false;
        row("minus and letter") << "-a" << false;
    }
}

// Nothing is both a number and unfinished, so a field never leaves a number as typed by mistake.
void TestNumberReading::unfinished()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, unfinished);

    // Every row checks the unfinished result, but isNumber is checked only on the unfinished rows.
    QCOMPARE(isUnfinishedNumber(text, QLocale(locale)), unfinished);
    if (unfinished)
        QVERIFY(!isNumber(text, QLocale(locale)));
}

QTEST_GUILESS_MAIN(TestNumberReading)
#include "tst_numberreading.moc"
