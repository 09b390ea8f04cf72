/*
 * Tests IniFile's reader and section writer against real files, each row in a fresh temporary
 * folder. Each *_data function builds rows of raw file bytes, keys, entries and expected results.
 * The matching test writes those bytes to Sleevit.ini, calls readString or replaceSection, and
 * compares either the returned string or the file's exact bytes afterwards. Rows built on Trouble
 * and Scene set up paths and permissions under which reading or writing cannot go the usual way; a
 * row is skipped when the running user cannot set that situation up. init must have run for the
 * row before settingsPath is called.
 */
#include "platform/IniFile.h"
#include "support/WriteTrouble.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <initializer_list>
#include <memory>

namespace {

// Section name passed to every call; the case rows show it is matched ignoring case, and
// replaceSection appends a header with exactly this spelling when none is found.
const QString section = QStringLiteral("Sleevit");
// Returned by readString when nothing is found, so a row expecting it proves the key was not read;
// it is also cut by bufferSize, as the "default cut too" row checks.
const QString fallback = QStringLiteral("(default)");

// The block form of a section: every entry followed by a character of code 0.
QString block(std::initializer_list<QString> entries)
{
    // Example: {"A=1", "B=2"} gives A=1, NUL, B=2, NUL; an empty list gives an empty string, which
    // the "empty block" row passes unchanged.
    QString text;
    for (const QString &entry : entries)
        text += entry + QChar(0);
    return text;
}

// Same bytes on every run, because the seed is fixed; a failing row can therefore be repeated
// exactly.
QByteArray garbage(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = 12345;
    for (qsizetype i = 0; i < size; ++i) {
        // quint32 arithmetic wraps modulo 2^32, so the step never overflows into undefined
        // behaviour.
        state = state * 1664525u + 1013904223u;
        // Only the top 8 bits of each new state become the byte.
        bytes[i] = static_cast<char>(state >> 24);
    }
    return bytes;
}

// text in UTF-16 with its byte-order mark, as Windows' editor saves "Unicode".
QByteArray utf16(const QString &text, QStringConverter::Encoding encoding)
{
    // WriteBom puts the byte-order mark in front of the encoded text, so the reader must detect
    // UTF-16 from that mark and the writer must keep it.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

QByteArray utf16Le(const QString &text)
{
    // Little-endian is the form most rows use; the one big-endian row calls utf16 directly.
    return utf16(text, QStringConverter::Utf16LE);
}

const qsizetype tenMegabytes = 10 * 1024 * 1024;

} // namespace

// Qt Test runs each private slot once per data row, calling init before the row and cleanup after
// it.
class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readString_data();
    void readString();
    void readStringWithoutReadableFile_data();
    void readStringWithoutReadableFile();
    void replaceSection_data();
    void replaceSection();
    void replaceSectionCreatesMissingFile();
    void filesFromWindows_data();
    void filesFromWindows();
    void replaceSectionInPlace_data();
    void replaceSectionInPlace();
    void replaceSectionFailure_data();
    void replaceSectionFailure();

private:
    // Same file name in every row, inside that row's own folder, so rows never see each other's
    // files; m_dir must already be set by init.
    QString settingsPath() const { return m_dir->filePath(QStringLiteral("Sleevit.ini")); }

    // A fresh folder for every test row.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestIniFile::init()
{
    // A new folder per row; the old one is gone by then because cleanup reset the pointer.
    m_dir = std::make_unique<QTemporaryDir>();
    // A failed QVERIFY here fails the row before the test body can touch a path in a folder that
    // does not exist.
    QVERIFY(m_dir->isValid());
}

void TestIniFile::cleanup()
{
    // Destroying the QTemporaryDir removes the folder and everything in it, since automatic
    // removal is on by default.
    m_dir.reset();
}

void TestIniFile::readString_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("key");
    // Works like a character buffer that includes the terminating zero: 20 allows at most 19
    // characters, 10 allows 9, and 1 allows none.
    QTest::addColumn<int>("bufferSize");
    QTest::addColumn<QString>("expected");

    const QString typ = QStringLiteral("CoverTyp1");
    const QString height = QStringLiteral("CoverHeight1");

    QTest::newRow("LF") << QByteArray("[Sleevit]\nCoverTyp1=Jewel case\n") << typ << 20
                        << "Jewel case";
    QTest::newRow("CRLF, first key")
        << QByteArray("[Sleevit]\r\nCoverTyp1=Jewel\r\nCoverHeight1=12,0\r\n") << typ << 20
        << "Jewel";
    QTest::newRow("CRLF, last key")
        << QByteArray("[Sleevit]\r\nCoverTyp1=Jewel\r\nCoverHeight1=12,0\r\n") << height << 20
        << "12,0";
    // Lone CR counts as a line end, so the value "b" stops at the CR rather than running into the
    // next key.
    QTest::newRow("lone CR line endings")
        << QByteArray("[Sleevit]\rCoverTyp1=a\rCoverHeight1=b\r") << height << 20 << "b";
    QTest::newRow("no line ending at the end")
        << QByteArray("[Sleevit]\nCoverTyp1=last") << typ << 20 << "last";
    // The byte E5 is not valid UTF-8 on its own, so the line is read as Windows-1252 and gives å.
    QTest::newRow("Windows-1252 letter")
        << QByteArray("[Sleevit]\r\nCoverTyp1=Bl\xe5\r\n") << typ << 20 << QStringLiteral("Blå");
    QTest::newRow("Windows-1252 typographic characters")
        << QByteArray("[Sleevit]\r\nCoverTyp1=\x80 \x93q\x94\r\n") << typ << 20
        << QStringLiteral("€ “q”");
    // A byte that Windows-1252 leaves undefined comes back as the control character with the same
    // number, U+0081 here, and is never dropped.
    QTest::newRow("Windows-1252 undefined code")
        << QByteArray("[Sleevit]\r\nCoverTyp1=a\x81\r\n") << typ << 20 << QStringLiteral("a\u0081");
    QTest::newRow("UTF-8") << QByteArray("[Sleevit]\nCoverTyp1=Bl\xc3\xa5 \xe2\x82\xac\n") << typ
                           << 20 << QStringLiteral("Blå €");
    QTest::newRow("UTF-8 byte-order mark")
        << QByteArray("\xef\xbb\xbf[Sleevit]\r\nCoverTyp1=Bl\xc3\xa5\r\n") << typ << 20
        << QStringLiteral("Blå");
    // A UTF-8 byte-order mark does not force UTF-8: the mark is skipped, and text that is not
    // valid UTF-8 is still read as Windows-1252.
    QTest::newRow("byte-order mark before Windows-1252 text")
        << QByteArray("\xef\xbb\xbf[Sleevit]\nCoverTyp1=Bl\xe5\n") << typ << 20
        << QStringLiteral("Blå");
    QTest::newRow("section name in other case")
        << QByteArray("[sLEEVIT]\nCoverTyp1=x\n") << typ << 20 << "x";
    QTest::newRow("key name in other case")
        << QByteArray("[Sleevit]\ncOVERtYP1=x\n") << typ << 20 << "x";
    // Spaces and tabs are trimmed around the header name, the key and the value; blanks inside the
    // value stay, as "two words" shows.
    QTest::newRow("blanks around header, key and value")
        << QByteArray(" \t[ Sleevit ] \n \tCoverTyp1 \t= \t two words \t\n") << typ << 20
        << "two words";
    // One matching pair of quotes is removed and the blanks inside it are kept; the following rows
    // show that unmatched or lone quotes stay as written.
    QTest::newRow("double quotes removed")
        << QByteArray("[Sleevit]\nCoverTyp1=\" padded \"\n") << typ << 20 << " padded ";
    QTest::newRow("single quotes removed")
        << QByteArray("[Sleevit]\nCoverTyp1='x'\n") << typ << 20 << "x";
    QTest::newRow("unmatched quotes kept")
        << QByteArray("[Sleevit]\nCoverTyp1=\"x'\n") << typ << 20 << "\"x'";
    QTest::newRow("lone quote kept")
        << QByteArray("[Sleevit]\nCoverTyp1=\"\n") << typ << 20 << "\"";
    QTest::newRow("equals sign in the value")
        << QByteArray("[Sleevit]\nCoverTyp1=a=b\n") << typ << 20 << "a=b";
    QTest::newRow("empty value is not missing")
        << QByteArray("[Sleevit]\nCoverTyp1=\nCoverHeight1=1\n") << typ << 20 << "";
    // Keys are compared ignoring case, and the first match wins, so "second" is never returned.
    QTest::newRow("first of two equal keys")
        << QByteArray("[Sleevit]\nCoverTyp1=first\ncovertyp1=second\n") << typ << 20 << "first";
    QTest::newRow("comment lines skipped")
        << QByteArray("[Sleevit]\n;CoverTyp1=hidden\n  ; CoverTyp1=hidden too\nCoverTyp1=shown\n")
        << typ << 20 << "shown";
    QTest::newRow("line without equals sign skipped")
        << QByteArray("[Sleevit]\nCoverTyp1\nCoverTyp1=x\n") << typ << 20 << "x";
    QTest::newRow("key before any section")
        << QByteArray("CoverTyp1=x\n[Sleevit]\nCoverHeight1=1\n") << typ << 20 << fallback;
    QTest::newRow("key only in other sections")
        << QByteArray("[Other]\nCoverTyp1=x\n[Sleevit]\nCoverHeight1=1\n[More]\nCoverTyp1=y\n")
        << typ << 20 << fallback;
    // Only the first section with this name is searched; a key in a later section of the same name
    // gives the fallback.
    QTest::newRow("second section of the same name not read")
        << QByteArray("[Sleevit]\nCoverHeight1=1\n[Sleevit]\nCoverTyp1=x\n") << typ << 20
        << fallback;
    QTest::newRow("missing section")
        << QByteArray("[Other]\nCoverTyp1=x\n") << typ << 20 << fallback;
    QTest::newRow("missing key") << QByteArray("[Sleevit]\nCoverHeight1=1\n") << typ << 20
                                 << fallback;
    QTest::newRow("empty file") << QByteArray() << typ << 20 << fallback;

    // The value is 25 letters, longer than any buffer used in these rows.
    const QByteArray longName("[Sleevit]\nCoverTyp1=abcdefghijklmnopqrstuvwxy\n");
    QTest::newRow("text value cut to 19") << longName << typ << 20 << "abcdefghijklmnopqrs";
    QTest::newRow("check value cut to 9") << longName << typ << 10 << "abcdefghi";
    // The cut counts characters, not bytes: 18 digits plus å make 19 characters, even though å
    // takes two bytes in UTF-8.
    QTest::newRow("UTF-8 letter at the cut")
        << QByteArray("[Sleevit]\nCoverTyp1=123456789012345678\xc3\xa5XYZ\n") << typ << 20
        << QStringLiteral("123456789012345678å");
    QTest::newRow("Windows-1252 letter at the cut")
        << QByteArray("[Sleevit]\nCoverTyp1=123456789012345678\xe5XYZ\n") << typ << 20
        << QStringLiteral("123456789012345678å");
    // The emoji is two UTF-16 units, so 18 digits plus the emoji make 20 units, yet the pair is
    // kept whole and never split at the cut.
    QTest::newRow("surrogate pair at the cut kept whole")
        << QByteArray("[Sleevit]\nCoverTyp1=123456789012345678\xf0\x9f\x98\x80Z\n") << typ << 20
        << QStringLiteral("123456789012345678😀");
    // bufferSize 3 leaves room for two characters; each emoji counts as one, so two of the three
    // emoji remain.
    QTest::newRow("surrogate pair counts as one character")
        << QByteArray("[Sleevit]\nCoverTyp1=\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80\n")
        << typ << 3 << QStringLiteral("😀😀");
    QTest::newRow("buffer of one character") << longName << typ << 1 << "";
    // "(default)" cut to 4 characters gives "(def".
    QTest::newRow("default cut too") << longName << height << 5 << "(def";

    // 65536 zero bytes hold no header, so reading must end with the fallback.
    QTest::newRow("file full of NUL bytes") << QByteArray(65536, '\0') << typ << 20 << fallback;
    // NUL bytes on an earlier line do not stop the search for the section.
    QTest::newRow("NUL bytes before the section")
        << QByteArrayLiteral("\0\0\0\n[Sleevit]\nCoverTyp1=x\n") << typ << 20 << "x";
    QTest::newRow("binary garbage") << garbage(65536) << typ << 20 << fallback;
    // The key sits after about 10 MB of comment lines, so the reader must not give up before the
    // end of the file.
    QTest::newRow("10 MB file, key at the end")
        << QByteArray("; filler line\r\n").repeated(tenMegabytes / 15) +
               "[Sleevit]\r\nCoverTyp1=found\r\n"
        << typ << 20 << "found";
    // A single 10 MB line with no line ending and no header gives the fallback.
    QTest::newRow("10 MB single line") << QByteArray(tenMegabytes, 'x') << typ << 20 << fallback;
}

void TestIniFile::readString()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, key);
    QFETCH(int, bufferSize);
    QFETCH(QString, expected);

    const QString path = settingsPath();
    // writeFile comes from the support header; the row fails here if the bytes could not be
    // written.
    QVERIFY(writeFile(path, content));

    // A new IniFile for each call, so nothing carries over from another row.
    QCOMPARE(IniFile().readString(path, section, key, fallback, bufferSize), expected);
}

void TestIniFile::readStringWithoutReadableFile_data()
{
    // Each row names a way the path cannot be read as a settings file.
    QTest::addColumn<Trouble>("trouble");

    QTest::newRow("missing file") << Trouble::MissingFile;
    QTest::newRow("missing folder") << Trouble::MissingFolder;
    QTest::newRow("directory at the path") << Trouble::DirectoryAtPath;
    QTest::newRow("parent is a regular file") << Trouble::ParentIsRegularFile;
    QTest::newRow("file without read permission") << Trouble::UnreadableFile;
}

void TestIniFile::readStringWithoutReadableFile()
{
    QFETCH(Trouble, trouble);
    ISOLATE_ROW(needOf(trouble));

    Scene scene(trouble, m_dir->path());
    // apply returns false when the situation cannot be created for this user, such as a permission
    // a user who may read any file ignores; the row is then skipped, not failed.
    if (!scene.apply())
        QSKIP("This user may read any file");

    // An unreadable path yields the fallback, the same as a missing key.
    QCOMPARE(IniFile().readString(scene.path(), section, QStringLiteral("CoverTyp1"), fallback, 20),
             fallback);
}

void TestIniFile::replaceSection_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("entries");
    QTest::addColumn<QByteArray>("after");

    // One-entry block shared by most rows.
    const QString newName = block({QStringLiteral("CoverTyp1=b")});

    // The entries take the place of the old CoverTyp1 line at the top of the section. Hand=added,
    // the comment and the blank lines before [After] stay below the entries in their original
    // order, and the other sections are untouched.
    QTest::newRow("lines outside the section kept, hand-added lines after the entries")
        << QByteArray("; written by hand\n[Before]\nA=1\n\n[Sleevit]\nCoverTyp1=old\nHand=added\n"
                      "; note\n\n\n[After]\nB=2\n")
        << block({QStringLiteral("CoverTyp1=new"), QStringLiteral("CoverHeight1=12,5")})
        << QByteArray("; written by hand\n[Before]\nA=1\n\n[Sleevit]\nCoverTyp1=new\n"
                      "CoverHeight1=12,5\nHand=added\n; note\n\n\n[After]\nB=2\n");
    // The file's Windows-1252 encoding and CRLF endings are kept: the new å is written as E5 and €
    // as 80, the same as the bytes already in the file.
    QTest::newRow("CRLF and Windows-1252 kept")
        << QByteArray(
               "[Before]\r\nName=Bl\xe5\r\n[Sleevit]\r\nCoverTyp1=x\r\n[After]\r\nB=\x80\r\n")
        << block({QStringLiteral("CoverTyp1=Blå €")})
        << QByteArray("[Before]\r\nName=Bl\xe5\r\n[Sleevit]\r\nCoverTyp1=Bl\xe5 "
                      "\x80\r\n[After]\r\nB=\x80\r\n");
    QTest::newRow("characters Windows-1252 cannot hold")
        << QByteArray("[Sleevit]\r\nCoverTyp1=Bl\xe5\r\n")
        << block({QStringLiteral("CoverTyp1=ж😀x")}) << QByteArray("[Sleevit]\r\nCoverTyp1=??x\r\n");
    // A file already in UTF-8 is written back in UTF-8, so ж becomes two bytes.
    QTest::newRow("UTF-8 kept") << QByteArray("[Sleevit]\nCoverTyp1=Bl\xc3\xa5\n")
                                << block({QStringLiteral("CoverTyp1=ж")})
                                << QByteArray("[Sleevit]\nCoverTyp1=\xd0\xb6\n");
    // The byte-order mark stays and the new text after it is UTF-8.
    QTest::newRow("byte-order mark kept")
        << QByteArray("\xef\xbb\xbf[Sleevit]\r\nCoverTyp1=a\r\n")
        << block({QStringLiteral("CoverTyp1=å")})
        << QByteArray("\xef\xbb\xbf[Sleevit]\r\nCoverTyp1=\xc3\xa5\r\n");
    // The header line is left byte for byte, including its leading blank, its case and the comment
    // after it.
    QTest::newRow("header line kept as written")
        << QByteArray(" [sLEEVIT] ; types\nCoverTyp1=a\n") << newName
        << QByteArray(" [sLEEVIT] ; types\nCoverTyp1=b\n");
    QTest::newRow("entries in the given order")
        << QByteArray("[Sleevit]\nA=1\nB=2\nC=3\n")
        << block({QStringLiteral("C=3"), QStringLiteral("A=1"), QStringLiteral("B=2")})
        << QByteArray("[Sleevit]\nC=3\nA=1\nB=2\n");
    // The blank line between the two CoverTyp1 lines goes with them; the duplicate CoverTyp1=a2 is
    // removed because the block sets that key.
    QTest::newRow("blank line inside the section dropped")
        << QByteArray("[Sleevit]\nCoverTyp1=a\n\nCoverTyp1=a2\n[After]\n") << newName
        << QByteArray("[Sleevit]\nCoverTyp1=b\n[After]\n");
    // The rewritten last line gets a line ending even though the old one had none.
    QTest::newRow("last section without a final line ending")
        << QByteArray("[Before]\nA=1\n[Sleevit]\nCoverTyp1=a") << newName
        << QByteArray("[Before]\nA=1\n[Sleevit]\nCoverTyp1=b\n");
    // A header with no line ending still counts; a line ending is added before the new entries.
    QTest::newRow("header is the last line")
        << QByteArray("[Sleevit]") << newName << QByteArray("[Sleevit]\nCoverTyp1=b\n");
    QTest::newRow("missing section appended")
        << QByteArray("[Before]\nA=1\n") << newName
        << QByteArray("[Before]\nA=1\n[Sleevit]\nCoverTyp1=b\n");
    // The line ending is copied from the file: CRLF here, used both for the break added after A=1
    // and for the new lines.
    QTest::newRow("missing section appended after a missing line ending")
        << QByteArray("[Before]\r\nA=1") << newName
        << QByteArray("[Before]\r\nA=1\r\n[Sleevit]\r\nCoverTyp1=b\r\n");
    // With no line ending to copy, LF is used.
    QTest::newRow("empty file") << QByteArray() << newName
                                << QByteArray("[Sleevit]\nCoverTyp1=b\n");
    // The entries go into the first section only, ahead of A=1; the second section of the same
    // name is untouched.
    QTest::newRow("only the first of two equal sections replaced")
        << QByteArray("[Sleevit]\nA=1\n[Sleevit]\nB=2\n") << newName
        << QByteArray("[Sleevit]\nCoverTyp1=b\nA=1\n[Sleevit]\nB=2\n");
    // CR and LF each become one blank, so "\r\n" gives two; a value can never start a new header
    // or key line.
    QTest::newRow("line breaks in a value become blanks")
        << QByteArray("[Sleevit]\nCoverTyp1=a\n[After]\nB=2\n")
        << block({QStringLiteral("CoverTyp1=x\r\n[After]\nB=evil")})
        << QByteArray("[Sleevit]\nCoverTyp1=x  [After] B=evil\n[After]\nB=2\n");
    // Empty parts between the NUL separators are skipped and write no empty lines.
    QTest::newRow("empty parts of the block ignored")
        << QByteArray("[Sleevit]\nA=0\n")
        << block({QStringLiteral("A=1"), QString(), QStringLiteral("B=2"), QString()})
        << QByteArray("[Sleevit]\nA=1\nB=2\n");
    // An empty block writes no entries; A=1 and the blank line stay exactly as they were.
    QTest::newRow("empty block leaves the lines of other keys")
        << QByteArray("[Sleevit]\nA=1\n\n[After]\nB=2\n") << QString()
        << QByteArray("[Sleevit]\nA=1\n\n[After]\nB=2\n");
    // NUL bytes outside the section are kept byte for byte; the NUL in the old value goes away
    // with the replaced entry.
    QTest::newRow("NUL bytes outside the section kept")
        << QByteArrayLiteral("\0\0\n[Sleevit]\nCoverTyp1=\0\n[After]\n\0") << newName
        << QByteArrayLiteral("\0\0\n[Sleevit]\nCoverTyp1=b\n[After]\n\0");
}

void TestIniFile::replaceSection()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, entries);
    QFETCH(QByteArray, after);

    const QString path = settingsPath();
    QVERIFY(writeFile(path, before));

    // IniWriteResult carries ok and an error text; QVERIFY2 prints that text if the write failed.
    const IniWriteResult result = IniFile().replaceSection(path, section, entries);

    QVERIFY2(result.ok, qPrintable(result.error));
    // The file is compared byte for byte, so encoding, byte-order mark and line endings all count.
    QCOMPARE(readFile(path), after);
}

// Nothing is written first, so the file does not exist when replaceSection runs.
void TestIniFile::replaceSectionCreatesMissingFile()
{
    const QString path = settingsPath();
    IniFile ini;

    const IniWriteResult result = ini.replaceSection(
        path, section, block({QStringLiteral("CoverTyp1=Blå"), QStringLiteral("CoverRam1=1")}));

    QVERIFY2(result.ok, qPrintable(result.error));
    // A new file gets LF endings and Windows-1252, because å fits there.
    QCOMPARE(readFile(path), QByteArray("[Sleevit]\nCoverTyp1=Bl\xe5\nCoverRam1=1\n"));
    // The same IniFile object writes and then reads, and both values read back exactly as written.
    QCOMPARE(ini.readString(path, section, QStringLiteral("CoverTyp1"), fallback, 20),
             QStringLiteral("Blå"));
    QCOMPARE(ini.readString(path, section, QStringLiteral("CoverRam1"), fallback, 10),
             QStringLiteral("1"));
}

void TestIniFile::filesFromWindows_data()
{
    QTest::addColumn<QByteArray>("before");
    // An empty QString is expected where the key is absent, because these rows pass QString() as
    // readString's fallback.
    QTest::addColumn<QString>("read"); // the value of CoverTyp1 in before
    // A list rather than a block; it is joined with NUL separators before the write.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QByteArray>("after");

    const QStringList newName{QStringLiteral("CoverTyp1=b")};
    const auto be = QStringConverter::Utf16BE;

    // UTF-16 LE with its mark is written back as UTF-16 LE, so ж and the emoji need no '?'
    // replacement.
    QTest::newRow("UTF-16 LE, CRLF")
        << utf16Le(QStringLiteral("[Other]\r\nA=å\r\n[Sleevit]\r\nCoverTyp1=Blå €\r\n"
                                  "[After]\r\nB=😀\r\n"))
        << QStringLiteral("Blå €")
        << QStringList{QStringLiteral("CoverTyp1=ж😀"), QStringLiteral("CoverHeight1=12,5")}
        << utf16Le(QStringLiteral("[Other]\r\nA=å\r\n[Sleevit]\r\nCoverTyp1=ж😀\r\n"
                                  "CoverHeight1=12,5\r\n[After]\r\nB=😀\r\n"));
    QTest::newRow("UTF-16 BE, LF")
        << utf16(QStringLiteral("[Sleevit]\nCoverTyp1=Blå\n[After]\nB=ж\n"), be)
        << QStringLiteral("Blå") << QStringList{QStringLiteral("CoverTyp1=€")}
        << utf16(QStringLiteral("[Sleevit]\nCoverTyp1=€\n[After]\nB=ж\n"), be);
    QTest::newRow("UTF-16 LE without the section")
        << utf16Le(QStringLiteral("[Other]\r\nA=1")) << QString() << newName
        << utf16Le(QStringLiteral("[Other]\r\nA=1\r\n[Sleevit]\r\nCoverTyp1=b\r\n"));
    // A file holding only the mark stays UTF-16 LE; with no line ending in it to copy, LF is used.
    QTest::newRow("UTF-16 LE, only the byte-order mark")
        << QByteArray("\xff\xfe") << QString() << newName
        << utf16Le(QStringLiteral("[Sleevit]\nCoverTyp1=b\n"));
    // An odd trailing byte cannot form a UTF-16 unit; it is kept at the end after the rewrite.
    QTest::newRow("UTF-16 LE with an odd last byte")
        << utf16Le(QStringLiteral("[Sleevit]\nCoverTyp1=a\n")) + 'x' << QStringLiteral("a")
        << newName << utf16Le(QStringLiteral("[Sleevit]\nCoverTyp1=b\n")) + 'x';
    QTest::newRow("UTF-16 LE, comment in the section kept after the entries")
        << utf16Le(QStringLiteral("[Sleevit]\r\n; från Windows\r\nCoverTyp1=a\r\n"))
        << QStringLiteral("a") << newName
        << utf16Le(QStringLiteral("[Sleevit]\r\nCoverTyp1=b\r\n; från Windows\r\n"));

    // " covertyp2 = dup" is removed because the block sets CoverTyp2, matched ignoring case and
    // blanks; the comments, Other.Key and the blank line keep their order after the entries.
    QTest::newRow("comments and other keys kept after the entries, in order")
        << QByteArray("[Sleevit]\r\n; my types\r\nCoverTyp1=old\r\nOther.Key=1\r\n"
                      "  ;indented\r\n covertyp2 = dup\r\n\r\n[After]\r\n")
        << QStringLiteral("old")
        << QStringList{QStringLiteral("CoverTyp1=new"), QStringLiteral("CoverTyp2=b")}
        << QByteArray("[Sleevit]\r\nCoverTyp1=new\r\nCoverTyp2=b\r\n; my types\r\n"
                      "Other.Key=1\r\n  ;indented\r\n\r\n[After]\r\n");
    QTest::newRow("stray line without equals sign kept")
        << QByteArray("[Sleevit]\nstray text\nCoverTyp1=a\n") << QStringLiteral("a") << newName
        << QByteArray("[Sleevit]\nCoverTyp1=b\nstray text\n");
    QTest::newRow("kept last line gets a line ending")
        << QByteArray("[Sleevit]\r\nCoverTyp1=a\r\n; last") << QStringLiteral("a") << newName
        << QByteArray("[Sleevit]\r\nCoverTyp1=b\r\n; last\r\n");
    QTest::newRow("commented-out entry of ours kept")
        << QByteArray("[Sleevit]\n;CoverTyp1=hidden\n") << QString() << newName
        << QByteArray("[Sleevit]\nCoverTyp1=b\n;CoverTyp1=hidden\n");

    // "\r\n" after CoverTyp1 is one line ending, not a CR followed by an empty line, and the lone
    // CR endings elsewhere are kept.
    QTest::newRow("lone CR endings before a blank LF line kept apart")
        << QByteArray("[Sleevit]\rCoverTyp1=a\r\n\n[After]\r") << QStringLiteral("a") << newName
        << QByteArray("[Sleevit]\rCoverTyp1=b\r\n\n[After]\r");

    // "[Sleevit" without its closing bracket is still taken as the section header.
    QTest::newRow("header without its closing bracket")
        << QByteArray("[Other]\nA=1\n[Sleevit\nCoverTyp1=a\n") << QStringLiteral("a") << newName
        << QByteArray("[Other]\nA=1\n[Sleevit\nCoverTyp1=b\n");
    QTest::newRow("header without its closing bracket, blanks after the name")
        << QByteArray("[ Sleevit \t\r\nCoverTyp1=a\r\n") << QStringLiteral("a") << newName
        << QByteArray("[ Sleevit \t\r\nCoverTyp1=b\r\n");
    // Inside the section, the unclosed "[note" ends it, so CoverTyp1=hidden below it is neither
    // read nor replaced; the new entry goes before CoverTyp2.
    QTest::newRow("unclosed header inside the section ends it")
        << QByteArray("[Sleevit]\nCoverTyp2=x\n[note\nCoverTyp1=hidden\n") << QString() << newName
        << QByteArray("[Sleevit]\nCoverTyp1=b\nCoverTyp2=x\n[note\nCoverTyp1=hidden\n");
    // "[Sleevit2" does not match the name, so a new section is appended after it.
    QTest::newRow("unclosed header of another name is not ours")
        << QByteArray("[Sleevit2\nCoverTyp1=a\n") << QString() << newName
        << QByteArray("[Sleevit2\nCoverTyp1=a\n[Sleevit]\nCoverTyp1=b\n");

    // A vertical tab counts as a blank around the header, key and value; the rewritten entry line
    // has none.
    QTest::newRow("vertical tabs around header, key and value")
        << QByteArray("\v[\vSleevit\v]\v\r\n\vCoverTyp1\v=\vold\v\r\n") << QStringLiteral("old")
        << QStringList{QStringLiteral("CoverTyp1=new")}
        << QByteArray("\v[\vSleevit\v]\v\r\nCoverTyp1=new\r\n");
    // A line made only of vertical tab and tab is blank; here it stays as written.
    QTest::newRow("line of vertical tabs is blank")
        << QByteArray("[Sleevit]\nCoverTyp1=a\n\v\t\n[After]\n") << QStringLiteral("a") << newName
        << QByteArray("[Sleevit]\nCoverTyp1=b\n\v\t\n[After]\n");

    // An all-ASCII file gets Windows-1252 when all of the new text fits: å to E5, € to 80, the
    // curly quotes to 93 and 94.
    QTest::newRow("ASCII file stays Windows-1252 when the text fits")
        << QByteArray("[Other]\r\nA=1\r\n[Sleevit]\r\nCoverTyp1=a\r\n") << QStringLiteral("a")
        << QStringList{QStringLiteral("CoverTyp1=Blå €"), QStringLiteral("CoverTyp2=“q”")}
        << QByteArray("[Other]\r\nA=1\r\n[Sleevit]\r\nCoverTyp1=Bl\xe5 \x80\r\n"
                      "CoverTyp2=\x93q\x94\r\n");
    // One character that does not fit, ж, switches the whole new text to UTF-8, so å also becomes
    // two bytes.
    QTest::newRow("ASCII file becomes UTF-8 when a character does not fit")
        << QByteArray("[Sleevit]\r\nCoverTyp1=a\r\n") << QStringLiteral("a")
        << QStringList{QStringLiteral("CoverTyp1=Blå"), QStringLiteral("CoverTyp2=ж")}
        << QByteArray("[Sleevit]\r\nCoverTyp1=Bl\xc3\xa5\r\nCoverTyp2=\xd0\xb6\r\n");
    // "Ã©" written in Windows-1252 would be the bytes C3 A9, which read back as UTF-8 é; UTF-8 is
    // chosen so the value reads back unchanged.
    QTest::newRow("ASCII file becomes UTF-8 when Windows-1252 would read back as UTF-8")
        << QByteArray("[Sleevit]\nCoverTyp1=a\n") << QStringLiteral("a")
        << QStringList{QStringLiteral("CoverTyp1=Ã©")}
        << QByteArray("[Sleevit]\nCoverTyp1=\xc3\x83\xc2\xa9\n");
    QTest::newRow("empty file becomes Windows-1252 when the text fits")
        << QByteArray() << QString() << QStringList{QStringLiteral("CoverTyp1=é")}
        << QByteArray("[Sleevit]\nCoverTyp1=\xe9\n");
    // UTF-8 bytes already elsewhere in the file keep it UTF-8, even though é would fit
    // Windows-1252.
    QTest::newRow("UTF-8 file stays UTF-8 when the text fits Windows-1252")
        << QByteArray("[Other]\nA=\xc3\xa5\n[Sleevit]\nCoverTyp1=a\n") << QStringLiteral("a")
        << QStringList{QStringLiteral("CoverTyp1=é")}
        << QByteArray("[Other]\nA=\xc3\xa5\n[Sleevit]\nCoverTyp1=\xc3\xa9\n");
    // The mark alone marks the file as UTF-8, even though the rest of the text is plain ASCII.
    QTest::newRow("ASCII text behind a UTF-8 byte-order mark stays UTF-8")
        << QByteArray("\xef\xbb\xbf[Sleevit]\nCoverTyp1=a\n") << QStringLiteral("a")
        << QStringList{QStringLiteral("CoverTyp1=é")}
        << QByteArray("\xef\xbb\xbf[Sleevit]\nCoverTyp1=\xc3\xa9\n");
}

void TestIniFile::filesFromWindows()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, read);
    QFETCH(QStringList, entries);
    QFETCH(QByteArray, after);

    const QString path = settingsPath();
    QVERIFY(writeFile(path, before));
    IniFile ini;
    const QString key = QStringLiteral("CoverTyp1");
    // With QString() as the fallback, a missing key reads as empty and matches the read column.
    QCOMPARE(ini.readString(path, section, key, QString(), 20), read);

    // Joining with NUL gives the block form without the final NUL; the write must accept that.
    const IniWriteResult result = ini.replaceSection(path, section, entries.join(QChar(0)));
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(readFile(path), after);
    // Every written entry must read back: the key is the text before the first '=', and the value
    // is everything after it.
    for (const QString &entry : entries)
        QCOMPARE(ini.readString(path, section, entry.section(QLatin1Char('='), 0, 0), fallback, 20),
                 entry.section(QLatin1Char('='), 1));
}

// Rows where the existing file can be written but the folder or mount does not allow putting
// another file in its place, so the write has to go into the file itself.
void TestIniFile::replaceSectionInPlace_data()
{
    QTest::addColumn<Trouble>("trouble");
    QTest::addColumn<QString>("entries");
    QTest::addColumn<QByteArray>("after");

    // Every scene starts from "[Other]\nA=1\n[Sleevit]\nCoverTyp1=old\n".
    const QString longer =
        block({QStringLiteral("CoverTyp1=a longer name"), QStringLiteral("CoverHeight1=12,5")});
    // Longer than the starting content, so the file must grow.
    const QByteArray longerAfter(
        "[Other]\nA=1\n[Sleevit]\nCoverTyp1=a longer name\nCoverHeight1=12,5\n");
    const QString shorter = block({QStringLiteral("CoverTyp1=")});
    // Three bytes shorter than "CoverTyp1=old", so the file must be truncated and no old bytes may
    // stay at its end.
    const QByteArray shorterAfter("[Other]\nA=1\n[Sleevit]\nCoverTyp1=\n");

    QTest::newRow("read-only folder, file grows")
        << Trouble::WritableFileInReadOnlyFolder << longer << longerAfter;
    QTest::newRow("read-only folder, file shrinks")
        << Trouble::WritableFileInReadOnlyFolder << shorter << shorterAfter;
    QTest::newRow("file mounted over, file grows")
        << Trouble::FileIsMountPoint << longer << longerAfter;
    QTest::newRow("file mounted over, file shrinks")
        << Trouble::FileIsMountPoint << shorter << shorterAfter;
}

void TestIniFile::replaceSectionInPlace()
{
    QFETCH(Trouble, trouble);
    QFETCH(QString, entries);
    QFETCH(QByteArray, after);
    ISOLATE_ROW(needOf(trouble));

    Scene scene(trouble, m_dir->path());
    // The row is skipped when this user cannot create that situation.
    if (!scene.apply())
        QSKIP("This user cannot set up that trouble");

    const IniWriteResult result = IniFile().replaceSection(scene.path(), section, entries);

    QVERIFY2(result.ok, qPrintable(result.error));
    // The result is read back from the same path the scene gave.
    QCOMPARE(readFile(scene.path()), after);
    // No new file was left beside it.
    for (const QString &name :
         QFileInfo(scene.path()).dir().entryList(QDir::Files | QDir::Hidden | QDir::System))
        QVERIFY2(name == QLatin1String("Sleevit.ini") || name == QLatin1String("stand-in.ini"),
                 qPrintable(name));
}

// Every row here must end with ok false.
void TestIniFile::replaceSectionFailure_data()
{
    QTest::addColumn<Trouble>("trouble");

    QTest::newRow("missing folder") << Trouble::MissingFolder;
    QTest::newRow("directory at the path") << Trouble::DirectoryAtPath;
    QTest::newRow("parent is a regular file") << Trouble::ParentIsRegularFile;
    QTest::newRow("file without read permission") << Trouble::UnreadableFile;
    QTest::newRow("read-only folder and file") << Trouble::ReadOnlyFolder;
    QTest::newRow("read-only folder without the file") << Trouble::ReadOnlyFolderNoFile;
    // The name says the disk fills up while writing; the long value used in the test is sized to
    // pass that limit.
    QTest::newRow("disk full while writing") << Trouble::FileSizeLimit;
    QTest::newRow("disk full while writing in place")
        << Trouble::WritableFileInReadOnlyFolderDiskFull;
}

void TestIniFile::replaceSectionFailure()
{
    QFETCH(Trouble, trouble);
    ISOLATE_ROW(needOf(trouble));

    Scene scene(trouble, m_dir->path());
    // Taken before apply, so it holds the folder as it was before the situation was set up.
    const QMap<QString, QByteArray> before = snapshot(m_dir->path());
    if (!scene.apply())
        QSKIP("Permissions do not stop this user");

    const IniWriteResult result = IniFile().replaceSection(
        scene.path(), section,
        block({QStringLiteral("CoverTyp1=a name long enough to pass the limit")}));
    // Lifted before any check, because a failing QVERIFY returns at once and would otherwise leave
    // the situation in place.
    scene.lift();

    QVERIFY(!result.ok);
    const QString nativePath = QDir::toNativeSeparators(scene.path());
    // The error must name the path with native separators, then ": " and a non-empty reason, for
    // example "<path>: reason".
    const qsizetype at = result.error.indexOf(nativePath);
    QVERIFY2(at >= 0, qPrintable(result.error));
    const QString reason = result.error.sliced(at + nativePath.size());
    QVERIFY2(reason.startsWith(QStringLiteral(": ")) && reason.size() > 2,
             qPrintable(result.error));
    // Taken after lift and compared with the snapshot from before apply, so a failed write must
    // leave the folder as it was.
    QCOMPARE(snapshot(m_dir->path()), before);
}

// Builds main with a QCoreApplication and no GUI, then runs every slot of TestIniFile.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
