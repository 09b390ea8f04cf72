#include "platform/SystemToolRegistry.h"

#include "services/SystemInfoKeys.h"

#include <QStandardPaths>

namespace {
// Graphical system information programs packaged by Debian, the most complete first.
const char *const tools[] = {"hardinfo", "hardinfo2", "kinfocenter", "cpu-x"};

QString installedTool()
{
    for (const char *name : tools) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}
} // namespace

Registry::Result SystemToolRegistry::openKey(Root root, const QString &keyPath,
                                             std::uint32_t access, Key &key)
{
    m_store.removeValues();
    const QString tool = installedTool();
    if (!tool.isEmpty())
        m_store.setText(Root::LocalMachine, SystemInfoKeys::toolKey, SystemInfoKeys::toolValue,
                        tool);
    return m_store.openKey(root, keyPath, access, key);
}

Registry::Result SystemToolRegistry::queryValue(Key key, const QString &valueName, ValueType &type,
                                                char *buffer, std::uint32_t &size)
{
    return m_store.queryValue(key, valueName, type, buffer, size);
}

void SystemToolRegistry::closeKey(Key key)
{
    m_store.closeKey(key);
}
