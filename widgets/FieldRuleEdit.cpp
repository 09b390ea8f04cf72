#include "widgets/FieldRuleEdit.h"

#include "core/NumberReading.h"

#include <QLineEdit>

void applyFieldRule(const FieldRule &rule, QLineEdit *field)
{
    rule.apply([field] { return field->text(); },
               [field](const QString &text) { field->setText(text); });
}

bool isNumberBeingTyped(const QLineEdit *field)
{
    return field->hasFocus() && isUnfinishedNumber(field->text());
}
