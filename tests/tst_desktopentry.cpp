#include "support/BuiltLoader.h"

#include <QFile>
#include <QMimeDatabase>
#include <QTest>

// The desktop entry that puts "Open With Sleevit" on photos in the file manager.
class TestDesktopEntry : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void opensTheFilesItIsGiven();
    void declaresThePhotoTypesThatLoad();

private:
    QString value(const QString &key) const;

    QStringList m_lines;
};

void TestDesktopEntry::initTestCase()
{
    QFile entry(QStringLiteral(SLEEVIT_DESKTOP_FILE));
    QVERIFY2(entry.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(entry.errorString()));
    m_lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
}

QString TestDesktopEntry::value(const QString &key) const
{
    for (const QString &line : m_lines) {
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return QString();
}

void TestDesktopEntry::opensTheFilesItIsGiven()
{
    // %F: every file chosen, as local paths, on one command line.
    QCOMPARE(value(QStringLiteral("Exec")), QStringLiteral("sleevit %F"));
}

// Every declared type opens, and every photo format that opens is declared.
void TestDesktopEntry::declaresThePhotoTypesThatLoad()
{
    const QStringList photoSuffixes{
        QStringLiteral("JPG"),  QStringLiteral("JPEG"), QStringLiteral("PNG"),
        QStringLiteral("GIF"),  QStringLiteral("BMP"),  QStringLiteral("WEBP"),
        QStringLiteral("TIF"),  QStringLiteral("TIFF"), QStringLiteral("HEIC"),
        QStringLiteral("HEIF"), QStringLiteral("AVIF")};
    const QMimeDatabase mimes;
    QStringList opened;
    for (const QString &suffix : builtLoader().suffixes()) {
        if (photoSuffixes.contains(suffix))
            opened << mimes
                          .mimeTypeForFile(QStringLiteral("photo.") + suffix.toLower(),
                                           QMimeDatabase::MatchExtension)
                          .name();
    }
    opened.removeDuplicates();
    opened.sort();
    QStringList declared =
        value(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &type : declared)
        QVERIFY2(mimes.mimeTypeForName(type).isValid(), qPrintable(type));
    declared.sort();
    QCOMPARE(declared, opened);
}

QTEST_GUILESS_MAIN(TestDesktopEntry)
#include "tst_desktopentry.moc"
