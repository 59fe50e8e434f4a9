#include "core/YResourceArchive.h"
#include "core/YBoundary.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/YFormatter.h"
#include "core/YTranslate.h"
#include "system/YStdFileStream.h"

namespace {

uint32_t ReadWord(YStream& stream)
{
    uint8_t bytes[4];
    if (stream.Read(bytes, 4) != 4)
        YStream::ThrowReadError();
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

void WriteWord(YStream& stream, uint32_t value)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    stream.Write(bytes, 4);
}

// A length word of the header; one above the signed 32-bit range is damaged data.
int32_t ToLength(uint32_t word)
{
    if (word > 0x7FFFFFFFu)
        YStream::ThrowReadError();
    return static_cast<int32_t>(word);
}

// Reads exactly count bytes, growing the buffer as the data arrives so that a damaged
// header cannot make us allocate more than the stream holds.
void ReadExactly(YStream& stream, std::vector<uint8_t>& buffer, int32_t count)
{
    buffer.clear();
    constexpr int32_t chunk = 65536;
    while (static_cast<int32_t>(buffer.size()) < count) {
        const int32_t done = static_cast<int32_t>(buffer.size());
        const int32_t want = count - done < chunk ? count - done : chunk;
        buffer.resize(static_cast<size_t>(done + want));
        const int32_t got = stream.Read(buffer.data() + done, want);
        if (got <= 0)
            YStream::ThrowReadError();
        buffer.resize(static_cast<size_t>(done + got));
    }
}

bool SameName(const YString& a, const YString& b)
{
    return YString::CompareRegion(a, 0, b, 0, YString::WholeString) == 0;
}

} // namespace

YResourceEntry::YResourceEntry() = default;

YResourceEntry::~YResourceEntry()
{
    MemoryStream.Clear();
    YBoundary("YResourceEntry::~YResourceEntry", [this] { ZLibStream.Close(); });
}

YMemoryStream& YResourceEntry::GetMemoryStream()
{
    if (Compressed)
        throw YException(YString(), YTranslate("Attempt to attach compressed resource using memory-stream."), 0);
    MemoryStream.Seek(0, YStreamOrigin::Begin);
    return MemoryStream;
}

YStream& YResourceEntry::GetReadStream()
{
    MemoryStream.Seek(0, YStreamOrigin::Begin);
    if (!Compressed)
        return MemoryStream;
    ZLibStream.Initialize(&MemoryStream, false, 100);
    return ZLibStream;
}

YResourceArchive::YResourceArchive() = default;

YResourceArchive::~YResourceArchive()
{
    Clear();
}

void YResourceArchive::Clear()
{
    entries_.Clear();
    index_.ClearAttributes();
    index_.ClearSubItems();
    index_.Text = YString();
    if (!IsBorrowed())
        std::free(data_);
    data_ = nullptr;
    dataSize_ = 0;
    flags_ = 0;
}

void YResourceArchive::LoadFromStream(YStream& stream)
{
    Clear();
    ReadWord(stream); // reserved
    const int32_t indexLength = ToLength(ReadWord(stream));
    const int32_t dataLength = ToLength(ReadWord(stream));

    std::vector<uint8_t> bytes;
    ReadExactly(stream, bytes, indexLength);
    YMemoryStream indexStream;
    indexStream.Attach(bytes.data(), indexLength);
    index_.LoadPacked(indexStream);

    ReadExactly(stream, bytes, dataLength);
    if (dataLength > 0) {
        data_ = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(dataLength)));
        if (data_ == nullptr)
            throw YException(YString(), YTranslate("Out of memory."), 0);
        std::memcpy(data_, bytes.data(), static_cast<size_t>(dataLength));
    }
    dataSize_ = dataLength;
    BuildEntries();
}

void YResourceArchive::LoadFromFile(const YString& path)
{
    YStdFileStream file(path, YFileOpenFlags::Read);
    LoadFromStream(file);
}

void YResourceArchive::Attach(YMemoryStream& stream)
{
    Clear();
    ReadWord(stream);
    const int32_t indexLength = ToLength(ReadWord(stream));
    const int32_t dataLength = ToLength(ReadWord(stream));

    const int64_t available = stream.GetSize() - stream.GetPosition();
    if (indexLength > available || dataLength > available - indexLength)
        YStream::ThrowReadError();
    YMemoryStream indexStream;
    indexStream.Attach(stream.GetDataAtPosition(), indexLength);
    index_.LoadPacked(indexStream);
    stream.Seek(indexLength, YStreamOrigin::Current);

    data_ = stream.GetDataAtPosition();
    dataSize_ = dataLength;
    flags_ |= 1;
    BuildEntries();
}

void YResourceArchive::Save(YStream& stream)
{
    YMemoryStream packed;
    index_.SavePacked(packed, YString("utf-8"));
    const int32_t packedLength = static_cast<int32_t>(packed.GetSize());
    WriteWord(stream, 0);
    WriteWord(stream, static_cast<uint32_t>(packedLength));
    WriteWord(stream, static_cast<uint32_t>(dataSize_));
    packed.Seek(0, YStreamOrigin::Begin);
    if (packedLength > 0)
        stream.Write(packed.GetDataAtPosition(), packedLength);
    if (dataSize_ > 0)
        stream.Write(data_, dataSize_);
}

YResourceEntry* YResourceArchive::GetResource(const YString& name)
{
    for (YResourceEntry* entry : entries_) {
        if (SameName(entry->Name, name)) {
            entry->MemoryStream.Seek(0, YStreamOrigin::Begin);
            return entry;
        }
    }
    throw YException(YString(), YFormatter(YTranslate("Cannot find requested resource ({0}).")).Arg(name).ToString(),
                     0);
}

bool YResourceArchive::HasResource(const YString& name)
{
    for (YResourceEntry* entry : entries_)
        if (SameName(entry->Name, name))
            return true;
    return false;
}

void YResourceArchive::BuildEntries()
{
    YXmlItem* section = index_.GetSubItem(YString("resources"));
    YXmlItemPrefixIterator iterator(section, YString("resource"));
    while (YXmlItem* item = iterator.Next()) {
        const YString name = item->GetRequiredAttribute(YString("id"));
        const auto compressed = static_cast<uint8_t>(item->GetAttribute(YString("compressed"), YString("0")).ToInt64());
        const int64_t size = item->GetRequiredAttribute(YString("size")).ToInt64();
        const int64_t offset = item->GetRequiredAttribute(YString("offset")).ToInt64();
        // Archives beside the plug-in and in style folders are files anyone can drop in.
        if (offset < 0 || size < 0 || offset > dataSize_ || size > dataSize_ - offset)
            YStream::ThrowReadError();
        auto* entry = new YResourceEntry();
        entry->Name = name;
        entry->Compressed = compressed != 0;
        entry->MemoryStream.Attach(data_ + offset, static_cast<int32_t>(size));
        entry->Item = item;
        entries_.Add(entry);
    }
}
