#pragma once
#include <QAccessibleWidget>

class QComboBox;

// What a screen reader is told about a combo box that has an accessible name of its own. Qt on
// Linux announces an editable combo box by its current text, with no hint of what the list is
// for; this names it by its accessible name and gives the text as its value. Children (the list,
// then the text field) and actions are as in Qt's own.
class NamedComboAccessible final : public QAccessibleWidget
{
public:
    explicit NamedComboAccessible(QComboBox *combo);

    // For QAccessible::installFactory: this interface for every QComboBox with an accessible name.
    static QAccessibleInterface *factory(const QString &className, QObject *object);

    QString text(QAccessible::Text kind) const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    QComboBox *combo() const;
    QList<QObject *> childObjects() const;
};
