// Feeds style definitions to the textured style: the input is the archive's index XML text,
// a NUL byte, then the data block its resource entries point into. The harness builds the
// archive from them, so mutations reach the definition and its images directly. Style files
// come from user folders, so any input must fail cleanly or load.
//
// The fonts need a face: when the index has no resource "font", the harness adds one holding
// DejaVu Sans after the data block, for font elements whose "id" names it.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "core/YObject.h"
#include "core/YXmlItem.h"
#include "gui/styles/YTexturedStyle.h"
#include "system/YMemoryStream.h"
#include "system/YModule.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

const std::string& FontFile()
{
    static const std::string font = [] {
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return font;
}

bool HasResource(YXmlItem& list, const YString& id)
{
    for (int32_t i = 0; i < list.GetSubItemCount(); ++i)
        if (list.GetSubItemAt(i)->GetAttribute(YString("id")) == id)
            return true;
    return false;
}

void AppendWord(std::string& out, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((word >> (8 * i)) & 0xFF);
}

// The archive bytes, or empty when the index text does not parse or write.
std::string BuildArchive(const uint8_t* data, size_t size)
{
    const auto* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t textSize = split != nullptr ? static_cast<size_t>(split - data) : size;
    std::string block;
    if (split != nullptr)
        block.assign(reinterpret_cast<const char*>(split + 1), size - textSize - 1);

    YXmlItem index;
    YMemoryStream packed;
    try {
        YMemoryStream text;
        if (textSize > 0)
            text.Write(data, static_cast<int32_t>(textSize));
        text.Seek(0, YStreamOrigin::Begin);
        index.Load(text);
        YXmlItem* list = index.GetSubItem(YString("resources"));
        const YString font("font");
        if (!HasResource(*list, font)) {
            YXmlItem* entry = list->AddSubItem(YString("resource"));
            entry->SetAttribute(YString("id"), font);
            entry->SetAttribute(YString("offset"), static_cast<int32_t>(block.size()));
            entry->SetAttribute(YString("size"), static_cast<int32_t>(FontFile().size()));
            block += FontFile();
        }
        index.SavePacked(packed);
    } catch (const YException&) {
        return std::string();
    }
    std::string archive;
    AppendWord(archive, 0);
    AppendWord(archive, static_cast<uint32_t>(packed.GetSize()));
    AppendWord(archive, static_cast<uint32_t>(block.size()));
    packed.Seek(0, YStreamOrigin::Begin);
    archive.append(reinterpret_cast<const char*>(packed.GetDataAtPosition()), static_cast<size_t>(packed.GetSize()));
    return archive + block;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const std::string archive = BuildArchive(data, size);
    if (archive.empty())
        return 0;

    // The plug-in's module makes FreeType; here the harness does, once.
    static const bool freeType = YFreeTypeLibrary != nullptr || FT_Init_FreeType(&YFreeTypeLibrary) == 0;
    if (!freeType)
        return 0;

    YTexturedStyle style;
    try {
        YMemoryStream stream;
        stream.Write(archive.data(), static_cast<int32_t>(archive.size()));
        stream.Seek(0, YStreamOrigin::Begin);
        style.LoadResources(stream);
        style.Load(nullptr);
    } catch (const YException&) {
    }
    return 0;
}
