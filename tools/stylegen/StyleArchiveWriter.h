#pragma once
// Writes a style archive: the definition as the root of the index document, each resource
// appended to the data block with its index entry ("id", "offset", "size", and "compressed"
// for zlib entries), then the three header words, the packed index and the data. Images go
// in as uncompressed, top-first 32-bit TGA files.
#include "core/YXmlItem.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class YBitmap;

namespace stylegen {

// The bytes of a 32-bit TGA of the bitmap, top row first, with the 8 alpha bits declared.
std::string EncodeTGA(const YBitmap& bitmap);

class StyleArchiveWriter
{
public:
    // The root element of the index document: the style definition.
    explicit StyleArchiveWriter(YXmlItem& definition);

    // Adds a resource; compressed entries are deflated into the data block. The extra
    // attributes land on the resource's index entry ("hotx", "minalpha", ...).
    void Add(const std::string& id, const std::string& bytes, bool compressed,
             const std::vector<std::pair<std::string, int32_t>>& attributes = {});
    bool Has(const std::string& id) const;

    // The whole archive.
    std::string Archive() const;
    // The index document as plain XML text followed by one NUL byte and the data block: the
    // input of the style fuzz target, which packs the index itself.
    std::string FuzzSeed() const;

private:
    YXmlItem& definition_;
    YXmlItem* resources_;
    std::string data_;
    std::vector<std::string> ids_;
};

} // namespace stylegen
