#include "core/FieldRule.h"

#include "core/NumberReading.h"

void FieldRule::apply(const std::function<QString()> &text,
                      const std::function<void(const QString &)> &setText) const
{
    if (!isNumber(text()))
        setText(defaultText);
    if (readNumber(text()).value_or(0) > upperLimit)
        setText(QString::number(upperLimit));
}
