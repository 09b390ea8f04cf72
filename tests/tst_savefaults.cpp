#include "tests/fault/SaveVariants.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

class TestSaveFaults : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void completeSaveWritesTheOtherForm();
    void killedAtAPoint_data();
    void killedAtAPoint();
    void killedAtRandomMoments();

private:
    QByteArray readSettings() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void TestSaveFaults::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("Sleevit.ini"));
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(SaveVariants::file(0));
}

QByteArray TestSaveFaults::readSettings() const
{
    QFile file(m_path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void TestSaveFaults::completeSaveWritesTheOtherForm()
{
    QProcess child;
    child.start(QStringLiteral(SAVE_CHILD), {m_path, QStringLiteral("once")});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(readSettings(), SaveVariants::file(1));
}

void TestSaveFaults::killedAtAPoint_data()
{
    QTest::addColumn<QString>("function"); // the C library call the save is stopped at
    QTest::addColumn<int>("expectedForm");

    QTest::newRow("before the new file is written") << "write" << 0;
    QTest::newRow("new file written, before it takes the old one's name") << "rename" << 0;
    QTest::newRow("after the save, before the program goes on") << "puts" << 1;
}

void TestSaveFaults::killedAtAPoint()
{
    QFETCH(QString, function);
    QFETCH(int, expectedForm);
    if (QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty())
        QSKIP("gdb is needed to stop the save at a chosen call");

    // gdb runs the save to the first call of the function and kills it there, as a crash or a
    // power cut would.
    QProcess gdb;
    gdb.start(QStringLiteral("gdb"),
              {QStringLiteral("-batch"), QStringLiteral("-nx"), QStringLiteral("-ex"),
               QStringLiteral("set breakpoint pending on"), QStringLiteral("-ex"),
               QStringLiteral("break ") + function, QStringLiteral("-ex"), QStringLiteral("run"),
               QStringLiteral("-ex"), QStringLiteral("info symbol $pc"), QStringLiteral("-ex"),
               QStringLiteral("kill"), QStringLiteral("--args"), QStringLiteral(SAVE_CHILD), m_path,
               QStringLiteral("once")});
    QVERIFY(gdb.waitForFinished(120000));
    const QString log = QString::fromLocal8Bit(gdb.readAllStandardOutput());
    QVERIFY2(log.contains(QRegularExpression(QStringLiteral("^Breakpoint 1[.0-9]*, "),
                                             QRegularExpression::MultilineOption)),
             qPrintable(log));
    QVERIFY2(!log.contains(QStringLiteral("exited normally")), qPrintable(log));
    QCOMPARE(readSettings(), SaveVariants::file(expectedForm));
}

void TestSaveFaults::killedAtRandomMoments()
{
    // The child saves without pause; whenever it dies, the file is one whole form or the other.
    QRandomGenerator random(20261212);
    const QList<QByteArray> forms{SaveVariants::file(0), SaveVariants::file(1)};
    for (int round = 0; round < 40; ++round) {
        QProcess child;
        child.start(QStringLiteral(SAVE_CHILD), {m_path, QStringLiteral("loop")});
        QVERIFY(child.waitForReadyRead(30000));
        QThread::usleep(random.bounded(20000));
        child.kill();
        QVERIFY(child.waitForFinished(30000));
        const QByteArray found = readSettings();
        QVERIFY2(forms.contains(found),
                 qPrintable(QStringLiteral("round %1 left %2 bytes").arg(round).arg(found.size())));
    }
}

QTEST_GUILESS_MAIN(TestSaveFaults)
#include "tst_savefaults.moc"
