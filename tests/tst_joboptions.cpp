#include "core/JobOptions.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The print dialog's option list on its way to CUPS: the printer's own properties pass, the
// choices that would change the page's size or leave it out are replaced.
class TestJobOptions : public QObject
{
    Q_OBJECT
private slots:
    void pageKeepingOptions_data();
    void pageKeepingOptions();
};

namespace {
// What every job carries last, whatever the dialog said.
const JobOptions whole{{u"number-up"_s, u"1"_s},
                       {u"page-set"_s, u"all"_s},
                       {u"fit-to-page"_s, u"false"_s},
                       {u"print-scaling"_s, u"none"_s}};
} // namespace

void TestJobOptions::pageKeepingOptions_data()
{
    QTest::addColumn<QStringList>("dialog");
    QTest::addColumn<JobOptions>("kept"); // before the options every job carries

    QTest::newRow("nothing chosen") << QStringList() << JobOptions();
    QTest::newRow("printer properties kept in order")
        << QStringList{u"InputSlot"_s, u"Tray2"_s,      u"MediaType"_s,
                       u"Glossy"_s,    u"Resolution"_s, u"1200dpi"_s}
        << JobOptions{{u"InputSlot"_s, u"Tray2"_s},
                      {u"MediaType"_s, u"Glossy"_s},
                      {u"Resolution"_s, u"1200dpi"_s}};
    QTest::newRow("pages per sheet and its layout")
        << QStringList{u"number-up"_s, u"4"_s, u"number-up-layout"_s, u"lrtb"_s} << JobOptions();
    QTest::newRow("page range and page set")
        << QStringList{u"page-ranges"_s, u"2-3"_s, u"page-set"_s, u"even"_s} << JobOptions();
    QTest::newRow("every kind of scaling")
        << QStringList{u"fit-to-page"_s, u"true"_s, u"print-scaling"_s,   u"fill"_s,
                       u"scaling"_s,     u"50"_s,   u"natural-scaling"_s, u"80"_s,
                       u"ppi"_s,         u"300"_s}
        << JobOptions();
    QTest::newRow("names in other cases")
        << QStringList{u"Number-Up"_s, u"2"_s,           u"PAGE-RANGES"_s,
                       u"1"_s,         u"Fit-To-Page"_s, u"True"_s}
        << JobOptions();
    QTest::newRow("mixed, properties around the dropped choices")
        << QStringList{u"job-priority"_s, u"80"_s,       u"number-up"_s, u"2"_s,
                       u"sides"_s,        u"one-sided"_s}
        << JobOptions{{u"job-priority"_s, u"80"_s}, {u"sides"_s, u"one-sided"_s}};
    QTest::newRow("a name without its value is left out")
        << QStringList{u"InputSlot"_s, u"Tray1"_s, u"MediaType"_s}
        << JobOptions{{u"InputSlot"_s, u"Tray1"_s}};
}

void TestJobOptions::pageKeepingOptions()
{
    QFETCH(QStringList, dialog);
    QFETCH(JobOptions, kept);
    QCOMPARE(::pageKeepingOptions(dialog), kept + whole);
}

QTEST_GUILESS_MAIN(TestJobOptions)
#include "tst_joboptions.moc"
