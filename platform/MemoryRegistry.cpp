#include "platform/MemoryRegistry.h"

#include <QFile>

#include <cstring>

QString MemoryRegistry::keyId(Root root, const QString &keyPath)
{
    return QString::number(std::uint32_t(root), 16) + QLatin1Char('\\') + keyPath.toLower();
}

void MemoryRegistry::setValue(Root root, const QString &keyPath, const QString &valueName,
                              ValueType type, const QByteArray &data)
{
    m_keys[keyId(root, keyPath)][valueName.toLower()] = {type, data};
}

void MemoryRegistry::setText(Root root, const QString &keyPath, const QString &valueName,
                             const QString &text)
{
    setValue(root, keyPath, valueName, ValueType::Text, QFile::encodeName(text) + '\0');
}

void MemoryRegistry::removeValues()
{
    for (auto &[id, key] : m_keys)
        key.clear();
}

// Nothing here is protected: any key may be opened with any rights.
Registry::Result MemoryRegistry::openKey(Root root, const QString &keyPath,
                                         std::uint32_t /*access*/, Key &key)
{
    const QString id = keyId(root, keyPath);
    if (m_keys.find(id) == m_keys.end())
        return Result::NotFound;
    key = m_nextKey++;
    m_open[key] = id;
    return Result::Success;
}

Registry::Result MemoryRegistry::queryValue(Key key, const QString &valueName, ValueType &type,
                                            char *buffer, std::uint32_t &size)
{
    const auto open = m_open.find(key);
    if (open == m_open.end())
        return Result::NotFound;
    const StoredKey &values = m_keys[open->second];
    const auto found = values.find(valueName.toLower());
    if (found == values.end())
        return Result::NotFound;
    const QByteArray &data = found->second.data;
    type = found->second.type;
    if (std::uint32_t(data.size()) > size)
        return Result::MoreData;
    std::memcpy(buffer, data.constData(), std::size_t(data.size()));
    size = std::uint32_t(data.size());
    return Result::Success;
}

void MemoryRegistry::closeKey(Key key)
{
    m_open.erase(key);
}
