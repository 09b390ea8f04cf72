#pragma once
// Starts the system information tool from the About window. The tool is found in the registry:
// its full path, or else the folder that holds it. Whatever fails, the user sees one message.
#include "services/Registry.h"

#include <stdexcept>

class MessageBox;
class ProcessStarter;

// A registry value that cannot be read at all: one of zero length.
class RegistryValueError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class SysInfoLauncher
{
public:
    static constexpr std::uint32_t bufferSize = 1024;

    SysInfoLauncher(Registry &registry, ProcessStarter &processes, MessageBox &messages);

    void StartSysInfo();

    // Reads value SubKeyRef of key KeyName. True when found: text values become KeyVal, numbers
    // become "&h" + KeyVal + their hex digits (most significant byte first), other types leave
    // KeyVal as it was. Not found, or longer than the buffer: KeyVal emptied, false. A value of
    // zero length throws RegistryValueError.
    bool GetKeyValue(Registry::Root KeyRoot, const QString &KeyName, const QString &SubKeyRef,
                     QString &KeyVal);

    // An existing regular file that is not hidden.
    static bool isOrdinaryFile(const QString &path);

private:
    bool startTool();

    Registry &m_registry;
    ProcessStarter &m_processes;
    MessageBox &m_messages;
};
