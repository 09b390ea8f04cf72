#pragma once
#include <QValidator>

// Holds a line edit to at most maxLength characters counted as code points, so that a character
// beyond the Basic Multilingual Plane (an emoji, say) counts as one and its surrogate pair is never
// split, which a line edit's own maximum length, counted in UTF-16 units, would do. What goes over
// the limit is cut from the end of what was just typed, pasted or set, as a maximum length does.
class CodePointLimit final : public QValidator
{
    Q_OBJECT
public:
    CodePointLimit(int maxLength, QObject *parent);

    State validate(QString &input, int &pos) const override;

private:
    int m_maxLength;
};
