#pragma once
#include "services/Registry.h"

#include <QByteArray>

#include <map>

// Registry keys and values held in memory: the store behind the system backend.
class MemoryRegistry final : public Registry
{
public:
    void setValue(Root root, const QString &keyPath, const QString &valueName, ValueType type,
                  const QByteArray &data);
    // A text value, stored with its terminating NUL as the system stores text.
    void setText(Root root, const QString &keyPath, const QString &valueName, const QString &text);
    void removeValues();

    Result openKey(Root root, const QString &keyPath, std::uint32_t access, Key &key) override;
    Result queryValue(Key key, const QString &valueName, ValueType &type, char *buffer,
                      std::uint32_t &size) override;
    void closeKey(Key key) override;

private:
    struct Value
    {
        ValueType type;
        QByteArray data;
    };
    using StoredKey = std::map<QString, Value>; // values by lower-case name

    static QString keyId(Root root, const QString &keyPath);

    std::map<QString, StoredKey> m_keys; // by keyId
    std::map<Key, QString> m_open;       // open handles and the keyId each refers to
    Key m_nextKey = 1;
};
