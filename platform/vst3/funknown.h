#pragma once
// The VST 3 base types, result codes, interface identifiers and the root interface, as the Linux
// build of the VST 3 interfaces defines them: no COM compatibility, so the calling convention is
// the platform's default one, the result codes are small integers and an identifier's bytes are
// its four 32-bit words, each from the most to the least significant byte.
#include <cstdint>
#include <cstring>

// Member functions of the host-facing interfaces carry no calling-convention attribute here.
#define PLUGIN_API

namespace Steinberg {

using int8 = char;
using uint8 = unsigned char;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using TSize = int64;
using tresult = int32;
using TBool = uint8;
using char8 = char;
using char16 = char16_t;
using tchar = char16;
using CStringA = const char8*;
using CStringW = const char16*;
using FIDString = const char8*;

enum
{
    kNoInterface = -1,
    kResultOk,
    kResultTrue = kResultOk,
    kResultFalse,
    kInvalidArgument,
    kNotImplemented,
    kInternalError,
    kNotInitialized,
    kOutOfMemory
};

using TUID = int8[16];

// Compares two 16-byte identifiers.
inline bool iidEqual(const void* a, const void* b)
{
    return std::memcmp(a, b, sizeof(TUID)) == 0;
}

// A 16-byte identifier. Built from four 32-bit words it holds each word most significant byte
// first, the byte order of the Linux interfaces.
class FUID
{
public:
    constexpr FUID() = default;
    constexpr FUID(uint32 l1, uint32 l2, uint32 l3, uint32 l4) { from4Int(l1, l2, l3, l4); }
    explicit FUID(const TUID uid) { std::memcpy(data_, uid, sizeof(TUID)); }

    static FUID fromTUID(const TUID uid) { return FUID(uid); }

    constexpr void from4Int(uint32 l1, uint32 l2, uint32 l3, uint32 l4)
    {
        const uint32 words[4] = {l1, l2, l3, l4};
        for (int w = 0; w < 4; ++w)
            for (int b = 0; b < 4; ++b)
                data_[w * 4 + b] = static_cast<int8>(static_cast<uint8>(words[w] >> (24 - 8 * b)));
    }
    constexpr uint32 getLong(int word) const
    {
        uint32 value = 0;
        for (int b = 0; b < 4; ++b)
            value = (value << 8) | static_cast<uint8>(data_[word * 4 + b]);
        return value;
    }
    constexpr uint32 getLong1() const { return getLong(0); }
    constexpr uint32 getLong2() const { return getLong(1); }
    constexpr uint32 getLong3() const { return getLong(2); }
    constexpr uint32 getLong4() const { return getLong(3); }

    // An identifier of sixteen zero bytes is not valid.
    constexpr bool isValid() const
    {
        for (int8 byte : data_)
            if (byte != 0)
                return true;
        return false;
    }
    void toTUID(TUID result) const { std::memcpy(result, data_, sizeof(TUID)); }
    const TUID& toTUID() const { return data_; }

    bool operator==(const FUID& other) const { return iidEqual(data_, other.data_); }
    bool operator!=(const FUID& other) const { return !(*this == other); }
    bool operator==(FIDString uid) const { return iidEqual(data_, uid); }
    bool operator!=(FIDString uid) const { return !iidEqual(data_, uid); }

    operator FIDString() const { return data_; }

private:
    TUID data_ = {};
};

// The root interface: three virtual functions, no virtual destructor, so that its table matches
// the host's.
class FUnknown
{
public:
    virtual tresult PLUGIN_API queryInterface(const TUID queryIid, void** obj) = 0;
    virtual uint32 PLUGIN_API addRef() = 0;
    virtual uint32 PLUGIN_API release() = 0;

    static constexpr FUID iid{0x00000000, 0x00000000, 0xC0000000, 0x00000046};

protected:
    ~FUnknown() = default;
};

} // namespace Steinberg

// Inside a queryInterface implementation: answers the interface with a new reference when the
// identifier names it.
#define QUERY_INTERFACE(iidValue, obj, InterfaceIID, InterfaceName) \
    if (::Steinberg::iidEqual(iidValue, InterfaceIID)) {            \
        addRef();                                                   \
        *(obj) = static_cast<InterfaceName*>(this);                 \
        return ::Steinberg::kResultOk;                              \
    }
