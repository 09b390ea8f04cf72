#include "settings/CodePointLimit.h"

namespace {

bool isPairAt(const QString &text, qsizetype at)
{
    return at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate();
}

qsizetype codePointCount(const QString &text)
{
    qsizetype count = 0;
    for (qsizetype at = 0; at < text.size(); at += isPairAt(text, at) ? 2 : 1)
        ++count;
    return count;
}

// Where the code point that ends just before end starts.
qsizetype previousCodePoint(const QString &text, qsizetype end)
{
    return end >= 2 && isPairAt(text, end - 2) ? end - 2 : end - 1;
}

} // namespace

CodePointLimit::CodePointLimit(int maxLength, QObject *parent)
    : QValidator(parent)
    , m_maxLength(maxLength)
{}

QValidator::State CodePointLimit::validate(QString &input, int &pos) const
{
    qsizetype excess = codePointCount(input) - m_maxLength;
    // What was just entered ends at the cursor.
    qsizetype start = pos;
    for (; excess > 0 && start > 0; --excess)
        start = previousCodePoint(input, start);
    input.remove(start, pos - start);
    pos = static_cast<int>(start);
    // Only a text set with the cursor at its start can still be too long: cut its end.
    qsizetype end = input.size();
    for (; excess > 0; --excess)
        end = previousCodePoint(input, end);
    input.truncate(end);
    return Acceptable;
}
