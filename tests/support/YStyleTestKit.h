#pragma once
// Test kit of the style tests: a base style whose frame and caption are fixed numbers and
// which paints nothing, and a builder of small style definition archives in memory (an XML
// root text plus a few generated images).
#include "core/YResourceArchive.h"
#include "core/YXmlItem.h"
#include "graphics/YColor.h"
#include "gui/styles/YBaseStyle.h"
#include "system/YMemoryStream.h"
#include "system/YZLibStream.h"

#include <zlib.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Borders Border x Border (client borders ClientBorder x ClientBorder), caption CaptionHeight.
class YTestBaseStyle : public YBaseStyle
{
public:
    static constexpr int32_t Border = 3;
    static constexpr int32_t ClientBorder = 2;
    static constexpr int32_t CaptionHeight = 15;

    void GetDescription(YStyleDescription& description) override { description.name = YString("YTestBaseStyle"); }
    int32_t GetCaptionHeight(int32_t, int32_t, bool) override { return CaptionHeight; }
    void GetBorderSize(int32_t, int32_t mode, int32_t& horizontal, int32_t& vertical) override
    {
        horizontal = vertical = mode == 0 ? Border : ClientBorder;
    }
    void PaintControl(YControl*, YDrawer*) override {}
    void AdjustContentRect(YControl*, YRectangle&) override {}
    double GetTrackerPosition(YControl*, int32_t) override { return 0.0; }
    void GetTrackerButtonRect(YRectangle&, YControl*) override {}
    void OnScrollBarMouse(YControl*, YSystemEvent*) override {}
    int32_t GetScrollBarCursor(YControl*, int32_t, int32_t, int32_t) override { return 0; }
    void DrawCheckMark(YControl*, YDrawer*, int32_t, const YRectangle&) override {}
    void DrawListItem(YControl*, YDrawer*, const YRectangle&, int32_t, bool) override {}
    void DrawTreeExpander(YControl*, YDrawer*, const YRectangle&) override {}
    void DrawTreeLine(YControl*, YDrawer*, int32_t, int32_t, int32_t, int32_t) override {}
    void DrawTab(YControl*, YDrawer*, int32_t, int32_t, int32_t, int32_t, bool) override {}
    void DrawMenuBarItem(YControl*, YDrawer*, int32_t, int32_t, int32_t, int32_t, bool, bool) override {}
    void DrawSplitter(YControl*, YDrawer*, int32_t, int32_t, int32_t, int32_t, int32_t, bool) override {}
};

// A 32-bit top-down TGA of width x height pixels, all of one colour, or, with pixels, those.
inline std::string YTestTGA(int32_t width, int32_t height, YColor colour, const std::vector<YColor>* pixels = nullptr)
{
    std::string out(18, '\0');
    out[2] = 2; // uncompressed true colour
    out[12] = static_cast<char>(width & 0xFF);
    out[13] = static_cast<char>(width >> 8);
    out[14] = static_cast<char>(height & 0xFF);
    out[15] = static_cast<char>(height >> 8);
    out[16] = 32;
    out[17] = 0x28; // top-left origin, 8 alpha bits
    for (int32_t i = 0; i < width * height; ++i) {
        const YColor c = pixels != nullptr ? (*pixels)[static_cast<size_t>(i)] : colour;
        out += static_cast<char>(c.blue);
        out += static_cast<char>(c.green);
        out += static_cast<char>(c.red);
        out += static_cast<char>(c.alpha);
    }
    return out;
}

// One resource of a test archive: its bytes (deflated into the archive when compressed) and
// the extra attributes of its index entry ("hotx", "minalpha", ...).
struct YTestResource
{
    std::string name;
    std::string bytes;
    bool compressed = false;
    std::vector<std::pair<std::string, std::string>> attributes;
};

// The bytes of a resource archive whose index root is the given XML element text.
inline std::string YBuildStyleArchive(const std::string& rootXml, const std::vector<YTestResource>& resources)
{
    YXmlItem index;
    YMemoryStream text;
    text.Write(rootXml.data(), static_cast<int32_t>(rootXml.size()));
    text.Seek(0, YStreamOrigin::Begin);
    index.Load(text);
    YXmlItem* list = index.GetSubItem(YString("resources"));
    std::string blob;
    for (const YTestResource& r : resources) {
        std::string bytes = r.bytes;
        if (r.compressed) {
            uLongf size = compressBound(bytes.size());
            std::string packed(size, '\0');
            compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                      bytes.size(), 9);
            packed.resize(size);
            bytes = packed;
        }
        YXmlItem* entry = list->AddSubItem(YString("resource"));
        entry->SetAttribute(YString("id"), YString::CopyFromAnsi(r.name.c_str()));
        entry->SetAttribute(YString("offset"), static_cast<int32_t>(blob.size()));
        entry->SetAttribute(YString("size"), static_cast<int32_t>(bytes.size()));
        if (r.compressed)
            entry->SetAttribute(YString("compressed"), YString("1"));
        for (const auto& [key, value] : r.attributes)
            entry->SetAttribute(YString::CopyFromAnsi(key.c_str()), YString::CopyFromAnsi(value.c_str()));
        blob += bytes;
    }
    YMemoryStream packed;
    index.SavePacked(packed, YString("utf-8"));
    const auto packedSize = static_cast<uint32_t>(packed.GetSize());
    std::string out;
    for (uint32_t word : {0u, packedSize, static_cast<uint32_t>(blob.size())})
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((word >> (8 * i)) & 0xFF);
    packed.Seek(0, YStreamOrigin::Begin);
    out.append(reinterpret_cast<const char*>(packed.GetDataAtPosition()), packedSize);
    return out + blob;
}

// Hands the archive bytes to the style as its definition.
inline void YLoadStyleArchive(YStyle& style, const std::string& bytes)
{
    YMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.Seek(0, YStreamOrigin::Begin);
    style.LoadResources(stream);
}
