#include "widgets/NamedComboAccessible.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

NamedComboAccessible::NamedComboAccessible(QComboBox *combo)
    : QAccessibleWidget(combo, QAccessible::ComboBox)
{}

QAccessibleInterface *NamedComboAccessible::factory(const QString &className, QObject *object)
{
    auto *combo = qobject_cast<QComboBox *>(object);
    if (className != QLatin1String("QComboBox") || !combo || combo->accessibleName().isEmpty())
        return nullptr;
    return new NamedComboAccessible(combo);
}

QComboBox *NamedComboAccessible::combo() const
{
    return static_cast<QComboBox *>(widget());
}

QString NamedComboAccessible::text(QAccessible::Text kind) const
{
    switch (kind) {
    case QAccessible::Name:
        return combo()->accessibleName();
    case QAccessible::Value:
        return combo()->currentText();
    default:
        return QAccessibleWidget::text(kind);
    }
}

QList<QObject *> NamedComboAccessible::childObjects() const
{
    QList<QObject *> children{combo()->view()};
    if (QLineEdit *edit = combo()->lineEdit())
        children.append(edit);
    return children;
}

int NamedComboAccessible::childCount() const
{
    return int(childObjects().size());
}

QAccessibleInterface *NamedComboAccessible::child(int index) const
{
    const QList<QObject *> children = childObjects();
    if (index < 0 || index >= children.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
}

int NamedComboAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    return child ? int(childObjects().indexOf(child->object())) : -1;
}

QStringList NamedComboAccessible::actionNames() const
{
    return {showMenuAction(), pressAction()};
}

void NamedComboAccessible::doAction(const QString &actionName)
{
    if (actionName == showMenuAction() || actionName == pressAction())
        combo()->showPopup();
}
