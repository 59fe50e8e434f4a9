#include "StyleArchiveWriter.h"

#include "core/YObject.h"
#include "graphics/YBitmap.h"
#include "system/YMemoryStream.h"

#include <zlib.h>

#include <algorithm>

namespace stylegen {

namespace {

void PutWord(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string Deflate(const std::string& bytes)
{
    uLongf size = compressBound(bytes.size());
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  bytes.size(), Z_BEST_COMPRESSION) != Z_OK)
        throw YException(YString(), YString("Could not compress a style resource."), 0);
    packed.resize(size);
    return packed;
}

std::string StreamBytes(YMemoryStream& stream)
{
    const auto size = static_cast<size_t>(stream.GetSize());
    stream.Seek(0, YStreamOrigin::Begin);
    return std::string(reinterpret_cast<const char*>(stream.GetDataAtPosition()), size);
}

} // namespace

std::string EncodeTGA(const YBitmap& bitmap)
{
    const int32_t width = bitmap.GetWidth();
    const int32_t height = bitmap.GetHeight();
    std::string out(18, '\0');
    out[2] = 2; // uncompressed true colour
    out[12] = static_cast<char>(width & 0xFF);
    out[13] = static_cast<char>(width >> 8);
    out[14] = static_cast<char>(height & 0xFF);
    out[15] = static_cast<char>(height >> 8);
    out[16] = 32;
    out[17] = 0x28; // top row first, 8 alpha bits
    out.reserve(out.size() + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const YColor c = bitmap.PixelAt(x, y);
            out += static_cast<char>(c.blue);
            out += static_cast<char>(c.green);
            out += static_cast<char>(c.red);
            out += static_cast<char>(c.alpha);
        }
    }
    return out;
}

StyleArchiveWriter::StyleArchiveWriter(YXmlItem& definition)
    : definition_(definition), resources_(definition.AddSubItem(YString("resources")))
{}

void StyleArchiveWriter::Add(const std::string& id, const std::string& bytes, bool compressed,
                             const std::vector<std::pair<std::string, int32_t>>& attributes)
{
    if (Has(id))
        throw YException(YString(), YString::CopyFromAnsi(("Duplicate style resource " + id + ".").c_str()), 0);
    const std::string stored = compressed ? Deflate(bytes) : bytes;
    YXmlItem* entry = resources_->AddSubItem(YString("resource"));
    entry->SetAttribute(YString("id"), YString::CopyFromAnsi(id.c_str()));
    entry->SetAttribute(YString("offset"), static_cast<int32_t>(data_.size()));
    entry->SetAttribute(YString("size"), static_cast<int32_t>(stored.size()));
    if (compressed)
        entry->SetAttribute(YString("compressed"), YString("1"));
    for (const auto& [name, value] : attributes)
        entry->SetAttribute(YString::CopyFromAnsi(name.c_str()), value);
    data_ += stored;
    ids_.push_back(id);
}

bool StyleArchiveWriter::Has(const std::string& id) const
{
    return std::find(ids_.begin(), ids_.end(), id) != ids_.end();
}

std::string StyleArchiveWriter::Archive() const
{
    YMemoryStream packed;
    definition_.SavePacked(packed, YString("utf-8"));
    const std::string index = StreamBytes(packed);
    std::string out;
    PutWord(out, 0);
    PutWord(out, static_cast<uint32_t>(index.size()));
    PutWord(out, static_cast<uint32_t>(data_.size()));
    return out + index + data_;
}

std::string StyleArchiveWriter::FuzzSeed() const
{
    YMemoryStream text;
    definition_.Write(text, true);
    return StreamBytes(text) + '\0' + data_;
}

} // namespace stylegen
