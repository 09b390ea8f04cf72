#include "core/SysInfoLauncher.h"

#include "services/MessageBox.h"
#include "services/ProcessStarter.h"
#include "services/SystemInfoKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace {
// More rights than reading needs, as the tool's lookup has always asked for: a key the user may
// not write to is not found.
constexpr std::uint32_t keyAccess = Registry::QueryValue | Registry::SetValue |
                                    Registry::CreateSubKey | Registry::EnumerateSubKeys |
                                    Registry::Notify | Registry::CreateLink | Registry::ReadControl;

class OpenKey
{
public:
    OpenKey(Registry &registry, Registry::Key key)
        : m_registry(registry)
        , m_key(key)
    {}
    ~OpenKey() { m_registry.closeKey(m_key); }
    OpenKey(const OpenKey &) = delete;
    OpenKey &operator=(const OpenKey &) = delete;

private:
    Registry &m_registry;
    Registry::Key m_key;
};
} // namespace

SysInfoLauncher::SysInfoLauncher(Registry &registry, ProcessStarter &processes,
                                 MessageBox &messages)
    : m_registry(registry)
    , m_processes(processes)
    , m_messages(messages)
{}

void SysInfoLauncher::StartSysInfo()
{
    if (!startTool())
        m_messages.show(QStringLiteral("System Information Is Unavailable At This Time"), QString(),
                        MessageBox::Icon::None);
}

bool SysInfoLauncher::startTool()
{
    using namespace SystemInfoKeys;
    try {
        QString SysInfoPath;
        // A full path found first is started as it stands, without looking for the file.
        if (!GetKeyValue(Registry::Root::LocalMachine, toolKey, toolValue, SysInfoPath)) {
            if (!GetKeyValue(Registry::Root::LocalMachine, folderKey, folderValue, SysInfoPath))
                return false;
            const QString candidate = SysInfoPath + QDir::separator() + toolFileName;
            if (!isOrdinaryFile(candidate))
                return false;
            SysInfoPath = candidate;
        }
        return m_processes.start(SysInfoPath, {});
    } catch (const RegistryValueError &) {
        return false;
    }
}

bool SysInfoLauncher::GetKeyValue(Registry::Root KeyRoot, const QString &KeyName,
                                  const QString &SubKeyRef, QString &KeyVal)
{
    Registry::Key hKey = 0;
    if (m_registry.openKey(KeyRoot, KeyName, keyAccess, hKey) != Registry::Result::Success) {
        KeyVal.clear();
        return false;
    }
    const OpenKey closeWhenDone(m_registry, hKey);

    std::array<char, bufferSize> tmpVal{};
    std::uint32_t KeyValSize = bufferSize;
    Registry::ValueType KeyValType{};
    if (m_registry.queryValue(hKey, SubKeyRef, KeyValType, tmpVal.data(), KeyValSize) !=
        Registry::Result::Success) {
        KeyVal.clear();
        return false;
    }

    // Text comes back with its terminating NUL, which is dropped; data without one stays whole.
    if (KeyValSize == 0)
        throw RegistryValueError("registry value " + SubKeyRef.toStdString() + " is empty");
    const bool terminated = tmpVal[KeyValSize - 1] == '\0';
    const QByteArray value(tmpVal.data(), qsizetype(terminated ? KeyValSize - 1 : KeyValSize));

    switch (KeyValType) {
    case Registry::ValueType::Text:
        KeyVal = QFile::decodeName(value);
        break;
    case Registry::ValueType::Number: {
        QString digits;
        for (qsizetype i = value.size() - 1; i >= 0; --i)
            digits += QStringLiteral("%1").arg(uchar(value[i]), 2, 16, QLatin1Char('0')).toUpper();
        KeyVal = QStringLiteral("&h") + KeyVal + digits;
        break;
    }
    default:
        break;
    }
    return true;
}

bool SysInfoLauncher::isOrdinaryFile(const QString &path)
{
    const QFileInfo file(path);
    return file.isFile() && !file.isHidden();
}
