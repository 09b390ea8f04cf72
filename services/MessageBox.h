#pragma once
#include <QString>

// Modal message boxes with an OK button; the answer is never read.
class MessageBox
{
public:
    enum class Icon { None, Information, Warning };
    virtual ~MessageBox() = default;
    // An empty title shows the application's title, "Sleevit".
    virtual void show(const QString &text, const QString &title, Icon icon) = 0;
};
