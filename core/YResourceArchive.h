#pragma once
// Named binary resources bundled into one block: an XML index naming each resource with its
// offset and size, followed by the data blob. Entries view the blob in place.
#include <cstdint>

#include "core/YList.h"
#include "core/YObject.h"
#include "core/YString.h"
#include "core/YXmlItem.h"
#include "system/YMemoryStream.h"
#include "system/YZLibStream.h"

class YStream;

class YResourceEntry : public YObject
{
public:
    YResourceEntry();
    ~YResourceEntry() override;
    YResourceEntry(const YResourceEntry&) = delete;
    YResourceEntry& operator=(const YResourceEntry&) = delete;

    // The entry's uncompressed bytes, rewound; a compressed entry throws.
    YMemoryStream& GetMemoryStream();
    // The stream that yields the resource's bytes: the zlib stream inflating from the
    // memory stream for a compressed entry, else the rewound memory stream.
    YStream& GetReadStream();

    YString Name;
    YMemoryStream MemoryStream;
    YZLibStream ZLibStream;
    bool Compressed = false;
    // The entry's element in the archive's index.
    YXmlItem* Item = nullptr;
};

class YResourceArchive : public YObject
{
public:
    YResourceArchive();
    ~YResourceArchive() override;
    YResourceArchive(const YResourceArchive&) = delete;
    YResourceArchive& operator=(const YResourceArchive&) = delete;

    void Clear();
    void LoadFromStream(YStream& stream);
    void LoadFromFile(const YString& path);
    // Views the archive at the stream's position without copying; the memory behind the
    // stream must outlive the archive.
    void Attach(YMemoryStream& stream);
    void Save(YStream& stream);

    // Case-insensitive; throws "Cannot find requested resource ({0})." when absent.
    YResourceEntry* GetResource(const YString& name);
    bool HasResource(const YString& name);

    YXmlItem& GetIndex() { return index_; }
    int32_t GetEntryCount() const { return entries_.GetCount(); }
    YResourceEntry* GetEntryAt(int32_t index) const { return entries_[index]; }
    const uint8_t* GetData() const { return data_; }
    int32_t GetDataSize() const { return dataSize_; }
    bool IsBorrowed() const { return (flags_ & 1) != 0; }

private:
    void BuildEntries();

    YXmlItem index_;
    YList<YResourceEntry> entries_;
    uint8_t* data_ = nullptr;
    int32_t dataSize_ = 0;
    uint8_t flags_ = 0;
};
