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

// QLineEdit's modified flag is set by the user's edits only and cleared by every setText, so it
// is true exactly while a change of the user's has not been through the whole rule.
bool hasOpenEntry(const QLineEdit *field)
{
    return field->isModified();
}

void closeEntry(QLineEdit *field)
{
    field->setModified(false);
}
