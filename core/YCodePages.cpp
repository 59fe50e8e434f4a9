#include "core/YCodePages.h"

#include "core/YImmortal.h"

#include <mutex>

#include "core/YFormatter.h"
#include "core/YHashMap.h"
#include "core/YObject.h"
#include "core/YStringList.h"
#include "core/YTranslate.h"

using namespace YEncoding;
using YEncoding::Detail::TextUnits;

TableCodec TableCodec::Instances[kCodePageCount];

namespace {

struct Registry
{
    std::mutex lock;
    std::atomic<bool> filled{false};
    // Name (borrowing the code page's 8-bit text) to codec.
    YStringHashMap<YKeyedValue<const TableCodec*>> names;
    std::atomic<int32_t> fillCount{0};

    void Fill()
    {
        for (int k = 0; k < kCodePageCount; ++k) {
            const CodePage& page = gCodePages[k];
            TableCodec::Instances[k].BindForRegistry(&page);
            for (const char* name : page.names) {
                if (!name)
                    break;
                names.Insert(YKeyedValue<const TableCodec*>{YString::BorrowStatic(name), &TableCodec::Instances[k]});
                ++names.count;
            }
        }
        fillCount.fetch_add(1, std::memory_order_relaxed);
    }

    void EnsureFilled()
    {
        if (filled.load(std::memory_order_acquire))
            return;
        std::lock_guard<std::mutex> guard(lock);
        if (filled.load(std::memory_order_relaxed))
            return;
        Fill();
        filled.store(true, std::memory_order_release);
    }

    const TableCodec* Find(const YString& name)
    {
        const auto* record = names.Get(name);
        return record ? record->value : nullptr;
    }
};

// The registry and its lock outlive every static destructor: the shut-down step that
// empties them runs after those (its storage is freed there, the empty shell stays). The
// shells live in the library's own data, so that an unloaded library leaves nothing behind.
Registry& GetRegistry()
{
    static YImmortal<Registry> registry;
    return *registry;
}

// Guards the fills of the reverse maps.
std::mutex& ReverseMapLock()
{
    static YImmortal<std::mutex> lock;
    return *lock;
}

[[noreturn]] void ThrowNoCodec(const YString& name)
{
    YString message = YFormatter(YTranslate("No codec found for encoding {0}.")).Arg(name).ToString();
    throw YException(YString(), message, 0);
}

} // namespace

// --- Registry ---

const Codec& CodecRegistry::Lookup(const YString& name)
{
    Registry& registry = GetRegistry();
    registry.EnsureFilled();
    const TableCodec* codec = registry.Find(name);
    if (!codec || !codec->GetCodePage())
        ThrowNoCodec(name);
    return *codec;
}

void CodecRegistry::Empty()
{
    Registry& registry = GetRegistry();
    {
        std::lock_guard<std::mutex> guard(registry.lock);
        for (auto& bucket : registry.names.buckets)
            bucket.Clear();
        registry.names.count = 0;
        registry.filled.store(false, std::memory_order_release);
    }
    std::lock_guard<std::mutex> guard(ReverseMapLock());
    for (CodePage& page : gCodePages) {
        for (auto& bucket : page.reverse.buckets)
            bucket->Clear();
        page.reverse.count.store(0, std::memory_order_release);
    }
}

bool CodecRegistry::IsFilled()
{
    return GetRegistry().filled.load(std::memory_order_acquire);
}

int32_t CodecRegistry::GetCount()
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    return registry.names.count;
}

int32_t CodecRegistry::GetFillCount()
{
    return GetRegistry().fillCount.load(std::memory_order_relaxed);
}

// --- Table codec ---

void TableCodec::BindForRegistry(const CodePage* page)
{
    page_.store(page, std::memory_order_release);
}

YString TableCodec::GetName() const
{
    const CodePage* page = GetCodePage();
    return page ? YString::BorrowStatic(page->names[0]) : YString();
}

char16_t TableCodec::DecodeByte(uint8_t byte) const
{
    if (byte < 0x80)
        return byte;
    const CodePage* page = GetCodePage();
    return page ? page->upper[byte - 0x80] : char16_t(0xFFFD);
}

void TableCodec::BuildReverseMap() const
{
    const CodePage* page = GetCodePage();
    if (!page || page->reverse.count.load(std::memory_order_acquire) != 0)
        return;
    std::lock_guard<std::mutex> guard(ReverseMapLock());
    ReverseMap& map = const_cast<CodePage*>(page)->reverse;
    if (map.count.load(std::memory_order_relaxed) != 0)
        return;
    int32_t count = 0;
    for (int k = 0; k < 128; ++k) {
        ReverseEntry entry{page->upper[k], static_cast<uint8_t>(0x80 + k)};
        map.buckets[entry.key & 31]->InsertSortedU16(entry);
        ++count;
    }
    map.count.store(count, std::memory_order_release);
}

int TableCodec::EncodeChar(char16_t c) const
{
    if (c < 0x80)
        return c;
    const CodePage* page = GetCodePage();
    if (!page)
        return -1;
    const YArray<ReverseEntry>& bucket = *page->reverse.buckets[c & 31];
    int32_t index = YArray<ReverseEntry>::FindSortedU16(0, bucket.count - 1, &bucket, c);
    return index < 0 ? -1 : bucket.items[index].byte;
}

YString TableCodec::Decode(const YByteArray& bytes) const
{
    // Only the zero byte decodes to U+0000, so the walk stops where the bytes do.
    const uint8_t* data = bytes.GetData();
    return Detail::DecodeUnits(bytes.GetSize(), [this, data](int32_t i) { return DecodeByte(data[i]); });
}

YByteArray TableCodec::Encode(const YString& text, bool zeroTerminate) const
{
    BuildReverseMap();
    TextUnits units(text);
    int32_t length = units.GetLength();
    YByteArray result = YByteArray::Allocate(length + 1);
    uint8_t* out = result.GetData();
    int32_t n = 0;
    for (int32_t i = 0; i < length; ++i) {
        int byte = EncodeChar(units[i]);
        if (byte >= 0)
            out[n++] = static_cast<uint8_t>(byte);
    }
    if (zeroTerminate)
        out[n++] = 0;
    result.SetSize(n);
    return result;
}

void TableCodec::ReadHeader(YStream&) const {}

void TableCodec::WriteHeader(YStream&) const {}

bool TableCodec::ReadLine(ByteSource& source, YString& line) const
{
    return Detail::ReadLineWith(source, line, [this](ByteSource& s, char16_t* units) {
        units[0] = DecodeByte(s.NextByte());
        return 1;
    });
}

void TableCodec::WriteChars(ByteSink& sink, const YString& text) const
{
    BuildReverseMap();
    TextUnits units(text);
    for (int32_t i = 0; i < units.GetLength(); ++i) {
        int byte = EncodeChar(units[i]);
        if (byte >= 0)
            sink.PutByte(static_cast<uint8_t>(byte));
    }
}
