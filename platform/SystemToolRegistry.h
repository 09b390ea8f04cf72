#pragma once
#include "platform/MemoryRegistry.h"

// The registry on Linux, which has none: it holds only the full path of an installed system
// information program found on the PATH, under the key and value where the About window looks
// first. The program is looked for afresh each time a key is opened.
class SystemToolRegistry final : public Registry
{
public:
    Result openKey(Root root, const QString &keyPath, std::uint32_t access, Key &key) override;
    Result queryValue(Key key, const QString &valueName, ValueType &type, char *buffer,
                      std::uint32_t &size) override;
    void closeKey(Key key) override;

private:
    MemoryRegistry m_store;
};
