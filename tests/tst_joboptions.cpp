#include "print/JobOptions.h"

#include <QTest>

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
const JobOptions whole{
    {"number-up", "1"}, {"page-set", "all"}, {"fit-to-page", "false"}, {"print-scaling", "none"}};
} // namespace

void TestJobOptions::pageKeepingOptions_data()
{
    QTest::addColumn<QStringList>("dialog");
    QTest::addColumn<JobOptions>("kept"); // before the options every job carries

    QTest::newRow("nothing chosen") << QStringList() << JobOptions();
    QTest::newRow("printer properties kept in order")
        << QStringList{"InputSlot", "Tray2", "MediaType", "Glossy", "Resolution", "1200dpi"}
        << JobOptions{{"InputSlot", "Tray2"}, {"MediaType", "Glossy"}, {"Resolution", "1200dpi"}};
    QTest::newRow("pages per sheet and its layout")
        << QStringList{"number-up", "4", "number-up-layout", "lrtb"} << JobOptions();
    QTest::newRow("page range and page set")
        << QStringList{"page-ranges", "2-3", "page-set", "even"} << JobOptions();
    QTest::newRow("every kind of scaling")
        << QStringList{"fit-to-page",     "true", "print-scaling", "fill", "scaling", "50",
                       "natural-scaling", "80",   "ppi",           "300"}
        << JobOptions();
    QTest::newRow("names in other cases")
        << QStringList{"Number-Up", "2", "PAGE-RANGES", "1", "Fit-To-Page", "True"} << JobOptions();
    QTest::newRow("mixed, properties around the dropped choices")
        << QStringList{"job-priority", "80", "number-up", "2", "sides", "one-sided"}
        << JobOptions{{"job-priority", "80"}, {"sides", "one-sided"}};
    QTest::newRow("a name without its value is left out")
        << QStringList{"InputSlot", "Tray1", "MediaType"} << JobOptions{{"InputSlot", "Tray1"}};
}

void TestJobOptions::pageKeepingOptions()
{
    QFETCH(QStringList, dialog);
    QFETCH(JobOptions, kept);
    QCOMPARE(::pageKeepingOptions(dialog), kept + whole);
}

QTEST_GUILESS_MAIN(TestJobOptions)
#include "tst_joboptions.moc"
