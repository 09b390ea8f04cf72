#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

// The text encoding of a settings file, told from its bytes. A UTF-16 byte-order mark (little or
// big endian) makes it UTF-16, as Windows' own editor writes "Unicode" files. Otherwise it is
// UTF-8 when the bytes after an optional UTF-8 byte-order mark are valid UTF-8 with at least one
// character beyond ASCII (or the mark is there), Windows-1252 when they are not, and plain ASCII
// when there is no such byte at all.
//
// The file is handled as a run of code units that maps back to the same bytes: one unit per byte
// for the 8-bit forms, one per 16-bit unit for UTF-16. Lines are found among the units; only the
// text of names and values is decoded. A save encodes new text in the file's own form, so a file
// never ends up with two encodings.
class IniEncoding
{
public:
    enum class Form { Ascii, Windows1252, Utf8, Utf16LE, Utf16BE };

    static IniEncoding detect(QByteArrayView bytes);
    static bool isValidUtf8(QByteArrayView bytes);

    Form form() const { return m_form; }
    // Bytes of the byte-order mark at the start of the file; they belong to no line.
    qsizetype bomLength() const { return m_bomLength; }

    // The code units of the content after the byte-order mark. A last odd byte of a UTF-16 file
    // is no unit and is left out; hasOddByte() tells whether there is one.
    QString units(QByteArrayView content) const;
    bool hasOddByte(QByteArrayView content) const;
    // The bytes of units, the exact inverse of units().
    QByteArray bytes(QStringView units) const;

    QString decode(QStringView units) const;
    // The units of text. Characters that Windows-1252 cannot hold become "?", one per code point.
    QString encode(QStringView text) const;

    // The encoding a save of texts into this file uses. An all-ASCII file stays Windows-1252, what
    // Windows tools expect, as long as every text fits in it, and becomes UTF-8 only when one does
    // not, or when its Windows-1252 bytes would read back as UTF-8. Every other form is kept.
    IniEncoding forSaving(const QStringList &texts) const;

private:
    IniEncoding(Form form, qsizetype bomLength);

    bool isUtf16() const { return m_form == Form::Utf16LE || m_form == Form::Utf16BE; }

    Form m_form;
    qsizetype m_bomLength;
};
