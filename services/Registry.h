#pragma once
// The system registry as the About window reads it: open a key, query one value into the
// caller's buffer, close the key. Nothing is ever written.
#include <QString>

#include <cstdint>

class Registry
{
public:
    enum class Root : std::uint32_t { LocalMachine = 0x80000002 };
    enum class Result { Success, NotFound, AccessDenied, MoreData };
    enum class ValueType : std::uint32_t {
        Text = 1,
        ExpandableText = 2,
        Bytes = 3,
        Number = 4, // 32 bits, least significant byte first
        MultiText = 7,
    };
    // Rights asked for when opening a key.
    enum Access : std::uint32_t {
        QueryValue = 0x0001,
        SetValue = 0x0002,
        CreateSubKey = 0x0004,
        EnumerateSubKeys = 0x0008,
        Notify = 0x0010,
        CreateLink = 0x0020,
        ReadControl = 0x20000,
    };
    using Key = std::uint32_t;

    virtual ~Registry() = default;

    // Key paths and value names are compared without regard to case.
    virtual Result openKey(Root root, const QString &keyPath, std::uint32_t access, Key &key) = 0;
    // Copies the value into buffer, which holds size bytes on entry; size becomes the number of
    // bytes written. A value longer than the buffer fails with MoreData.
    virtual Result queryValue(Key key, const QString &valueName, ValueType &type, char *buffer,
                              std::uint32_t &size) = 0;
    virtual void closeKey(Key key) = 0;
};
