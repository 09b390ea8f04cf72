#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The text encoding of a settings file, told from its bytes: UTF-8 when the bytes after an optional
// UTF-8 byte-order mark are valid UTF-8, else Windows-1252, which is what the program's Windows
// versions wrote. A save encodes new text the same way, so a file never ends up with two encodings.
class IniEncoding
{
public:
    static IniEncoding detect(QByteArrayView bytes);
    static bool isValidUtf8(QByteArrayView bytes);

    bool isUtf8() const { return m_utf8; }
    // Bytes of the byte-order mark at the start of the file; they belong to no line.
    qsizetype bomLength() const { return m_bomLength; }

    QString decode(QByteArrayView bytes) const;
    // Characters that Windows-1252 cannot hold become "?", one per code point.
    QByteArray encode(QStringView text) const;

private:
    IniEncoding(bool utf8, qsizetype bomLength);

    bool m_utf8;
    qsizetype m_bomLength;
};
