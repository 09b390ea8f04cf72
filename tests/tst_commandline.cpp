#include "core/CommandLine.h"

#include <QTest>

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void read_data();
    void read();
    void helpNamesEveryOption();
};

Q_DECLARE_METATYPE(CommandLine::Action)

void TestCommandLine::read_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QStringList>("pictures");
    // For a refused command line: a piece of its one-line reason.
    QTest::addColumn<QString>("error");

    using Action = CommandLine::Action;
    const QString photo = QStringLiteral("/home/anna/Pictures/IMG_2341.JPG");
    const QString second = QStringLiteral("back cover.png");
    QTest::newRow("nothing") << QStringList{} << Action::Run << QStringList{} << QString();
    QTest::newRow("one picture for slot A")
        << QStringList{photo} << Action::Run << QStringList{photo} << QString();
    QTest::newRow("two pictures for slots A and B")
        << QStringList{photo, second} << Action::Run << QStringList{photo, second} << QString();
    QTest::newRow("a lone dash is a file name") << QStringList{QStringLiteral("-")} << Action::Run
                                                << QStringList{QStringLiteral("-")} << QString();
    QTest::newRow("names after -- may begin with a dash")
        << QStringList{QStringLiteral("--"), QStringLiteral("-cover.jpg"), QStringLiteral("--help")}
        << Action::Run << QStringList{QStringLiteral("-cover.jpg"), QStringLiteral("--help")}
        << QString();
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << Action::Help
                            << QStringList{} << QString();
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << Action::Help << QStringList{}
                        << QString();
    QTest::newRow("--help after a picture") << QStringList{photo, QStringLiteral("--help")}
                                            << Action::Help << QStringList{} << QString();
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << Action::Version
                               << QStringList{} << QString();
    QTest::newRow("unknown long option")
        << QStringList{QStringLiteral("--print")} << Action::Refuse << QStringList{}
        << QStringLiteral("unknown option '--print'");
    QTest::newRow("unknown short option")
        << QStringList{photo, QStringLiteral("-x")} << Action::Refuse << QStringList{}
        << QStringLiteral("unknown option '-x'");
    QTest::newRow("one of Qt's own options")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")} << Action::Refuse
        << QStringList{} << QStringLiteral("unknown option '-platform'");
    QTest::newRow("unknown option before --help")
        << QStringList{QStringLiteral("--bogus"), QStringLiteral("--help")} << Action::Refuse
        << QStringList{} << QStringLiteral("unknown option '--bogus'");
    QTest::newRow("three pictures")
        << QStringList{photo, second, QStringLiteral("third.gif")} << Action::Refuse
        << QStringList{} << QStringLiteral("too many pictures: 'third.gif'");
    QTest::newRow("an empty name") << QStringList{QString()} << Action::Refuse << QStringList{}
                                   << QStringLiteral("an empty picture file name");
}

void TestCommandLine::read()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QStringList, pictures);
    QFETCH(QString, error);

    const CommandLine command = CommandLine::read(arguments);
    QCOMPARE(command.action, action);
    QCOMPARE(command.pictures, action == CommandLine::Action::Run ? pictures : QStringList{});
    if (error.isEmpty()) {
        QCOMPARE(command.error, QString());
    } else {
        QVERIFY2(command.error.contains(error), qPrintable(command.error));
        QVERIFY(!command.error.contains(QLatin1Char('\n')));
    }
}

void TestCommandLine::helpNamesEveryOption()
{
    const QString help = CommandLine::helpText();
    QVERIFY(help.startsWith(QStringLiteral("Usage: sleevit [PICTURE_A [PICTURE_B]]\n")));
    for (const char *option : {"-h, --help", "--version", "PICTURE_A", "PICTURE_B", "--"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
    QCOMPARE(CommandLine::versionText(QStringLiteral("1.2.3")), QStringLiteral("Sleevit 1.2.3\n"));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
