#pragma once
// The 28 single-byte code pages, their table codecs and the registry that maps the code
// pages' names and aliases to the codecs.
#include <atomic>
#include <cstdint>

#include "core/YEncoding.h"
#include "core/YImmortal.h"
#include "core/YList.h"

namespace YEncoding {

constexpr int kCodePageCount = 28;

// Character to byte, kept in ascending order of character in its bucket (character & 31).
struct ReverseEntry
{
    uint16_t key; // the character
    uint8_t byte;
};

struct ReverseMap
{
    // Emptied by CodecRegistry::Empty in the library's shut-down step.
    YImmortal<YArray<ReverseEntry>> buckets[32];
    std::atomic<int32_t> count{0}; // 0 while not filled
};

struct CodePage
{
    // Used slots first, ended by the first null; the first is the code page's own name.
    const char* names[7];
    // The characters of the bytes 0x80 to 0xFF; undefined bytes hold U+FFFD.
    char16_t upper[128];
    ReverseMap reverse;
};

// The code pages in registry order (generated data).
extern constinit CodePage gCodePages[kCodePageCount];

class TableCodec final : public Codec
{
public:
    constexpr TableCodec() = default;
    YString GetName() const override;
    YString Decode(const YByteArray& bytes) const override;
    YByteArray Encode(const YString& text, bool zeroTerminate) const override;
    void ReadHeader(YStream& stream) const override;
    void WriteHeader(YStream& stream) const override;
    bool ReadLine(ByteSource& source, YString& line) const override;
    void WriteChars(ByteSink& sink, const YString& text) const override;

    // Fills the code page's reverse map when it is still empty (thread-safe).
    void BuildReverseMap() const;
    // The byte of a character, or -1 when the code page does not hold it.
    int EncodeChar(char16_t c) const;
    char16_t DecodeByte(uint8_t byte) const;
    const CodePage* GetCodePage() const { return page_.load(std::memory_order_acquire); }
    // Binds the codec to its code page; done by the registry's fill.
    void BindForRegistry(const CodePage* page);

    // The k-th codec serves the k-th code page once the registry is filled.
    static TableCodec Instances[kCodePageCount];

private:
    std::atomic<const CodePage*> page_{nullptr};
};

// Maps the 72 names to their codecs, filled once at the first lookup that needs it.
class CodecRegistry
{
public:
    // The table codec of the name (library's case-insensitive comparison), or throws
    // "No codec found for encoding {0}." (code 0).
    static const Codec& Lookup(const YString& name);
    // Empties the registry and every reverse map; the next use fills them again.
    static void Empty();
    static bool IsFilled();
    // Number of names entered (72 when filled).
    static int32_t GetCount();
    // How often the registry has been filled (for tests of the once-only fill).
    static int32_t GetFillCount();
};

} // namespace YEncoding
