#pragma once
#include "platform/MemoryRegistry.h"

#include <set>
#include <utility>

// A registry that tests fill as they need, with keys the user may only read, and a count of the
// keys left open.
class FakeRegistry final : public Registry
{
public:
    void setValue(Root root, const QString &keyPath, const QString &valueName, ValueType type,
                  const QByteArray &data)
    {
        m_store.setValue(root, keyPath, valueName, type, data);
    }
    void setText(Root root, const QString &keyPath, const QString &valueName, const QString &text)
    {
        m_store.setText(root, keyPath, valueName, text);
    }
    // Opening the key for more than reading fails, as for a user who may not write to it.
    void setReadOnly(Root root, const QString &keyPath)
    {
        m_readOnly.emplace(root, keyPath.toLower());
    }

    int openKeyCount() const { return int(m_open.size()); }

    Result openKey(Root root, const QString &keyPath, std::uint32_t access, Key &key) override
    {
        const std::uint32_t readRights = QueryValue | EnumerateSubKeys | Notify | ReadControl;
        const Result result = m_store.openKey(root, keyPath, access, key);
        if (result == Result::Success && m_readOnly.count({root, keyPath.toLower()}) != 0 &&
            (access & ~readRights) != 0) {
            m_store.closeKey(key);
            return Result::AccessDenied;
        }
        if (result == Result::Success)
            m_open.insert(key);
        return result;
    }
    Result queryValue(Key key, const QString &valueName, ValueType &type, char *buffer,
                      std::uint32_t &size) override
    {
        return m_store.queryValue(key, valueName, type, buffer, size);
    }
    void closeKey(Key key) override
    {
        m_open.erase(key);
        m_store.closeKey(key);
    }

private:
    MemoryRegistry m_store;
    std::set<std::pair<Root, QString>> m_readOnly; // by lower-case key path
    std::set<Key> m_open;
};
