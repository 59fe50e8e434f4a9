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
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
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
    void DrawTreeExpander(YControl*, YDrawer*, const YRectangle&, int32_t, int32_t, bool) override {}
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

#ifdef YOMBREL_SHIPPED_STYLES_DIR
// The bytes of a style archive the build ships ("Default.yrf" unless named); empty when the
// build has not made it.
inline std::string YShippedStyleBytes(const std::string& name = "Default.yrf")
{
    std::ifstream in(std::string(YOMBREL_SHIPPED_STYLES_DIR) + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The shipped "Default" style loaded into the style; false, with nothing loaded, when the build
// has not made it. Its fonts need FreeType up.
inline bool YLoadShippedStyle(YStyle& style)
{
    const std::string bytes = YShippedStyleBytes();
    if (bytes.empty())
        return false;
    YLoadStyleArchive(style, bytes);
    style.Load(nullptr);
    return true;
}
#endif

// The DejaVu Sans file, the tests' font resource for definitions whose faces open nothing.
inline std::string YTestFontFile()
{
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The 14 standard cursors, 2 x 3 each; the definition needs every one.
inline std::vector<YTestResource> YTestCursors()
{
    std::vector<YTestResource> cursors;
    for (const char* name : {"arrow", "wait", "cross", "ibeam", "link", "no", "pen", "eraser", "selection", "move",
                             "size", "arrowud", "arrowlr", "hollow"})
        cursors.push_back({std::string("cursor") + name, YTestTGA(2, 3, YColor(1, 2, 3, 255)), false, {}});
    return cursors;
}

// A complete textured definition: the base part (fonts from the resource "font") and every
// textured element with the smallest image sets it takes. A test replaces or removes single
// elements, adds root attributes and images, and builds the archive.
struct YTexturedTestDefinition
{
    std::string rootAttributes;
    // Element name to its whole XML text; an empty text leaves the element out.
    std::map<std::string, std::string> elements = DefaultElements();
    std::vector<YTestResource> images;

    static std::map<std::string, std::string> DefaultElements()
    {
        const std::string set = "><normal/></";
        auto imageSets = [&](const std::string& name, std::initializer_list<const char*> sets,
                             const std::string& attributes = "") {
            std::string text = "<" + name + attributes + ">";
            for (const char* s : sets)
                text += std::string("<") + s + set + s + ">";
            return text + "</" + name + ">";
        };
        auto framed = [&](const std::string& name, const std::string& extra = "") {
            std::string text = "<" + name + "><image><normal/></image>";
            for (const char* c : {"smallcaption", "normalcaption", "largecaption"})
                text += std::string("<") + c + " captionheight=\"10\"><normal/></" + c + ">";
            return text + extra + "</" + name + ">";
        };
        const std::string selection = "<selector><normal/></selector><selecteditem><normal/></selecteditem>";
        std::map<std::string, std::string> e;
        for (const char* name : {"window", "panel", "control", "edit"})
            e[name] = framed(name);
        e["menu"] = framed("menu", selection);
        for (const char* name : {"button", "captionbutton"})
            e[name] = imageSets(name, {"image"});
        e["checkbox"] = imageSets("checkbox", {"image", "on", "off", "grayed"});
        for (const char* name : {"tracker", "progressbar"})
            e[name] = imageSets(name, {"image", "selector"});
        for (const char* name : {"rotator", "knob"})
            e[name] = imageSets(name, {"image", "selector", "valuebutton"});
        for (const char* name : {"hscrollbar", "vscrollbar"})
            e[name] = imageSets(name, {"image", "locator"}, " arrowsize=\"12\"");
        for (const char* name : {"tabset", "menubar"})
            e[name] = imageSets(name, {"image", "item", "selecteditem"});
        e["controlcheckbox"] = "<controlcheckbox iconon=\"on\" iconoff=\"off\" icongrayed=\"grayed\"/>";
        e["listcontrol"] = "<listcontrol>" + selection + "</listcontrol>";
        e["treecontrol"] = "<treecontrol/>";
        e["splitter"] = imageSets("splitter", {"vimage", "himage"});
        return e;
    }

    std::string Xml() const
    {
        std::string text = "<style iconcolor=\"FF8000\" " + rootAttributes + ">";
        text += "<defaultcontrolsizes x=\"12\" y=\"12\"/><minimalcontrolsizes/><fonts>";
        for (const char* name : {"normal", "bold", "italic", "small", "large1", "large2", "large3", "large4"})
            text += std::string("<") + name + " id=\"font\" height=\"10\"/>";
        text += "</fonts><colors text=\"FFFFFF\" shape=\"808080\" highlight=\"C0C0C0\" light=\"E0E0E0\" "
                "dark=\"202020\" red=\"FF0000\" green=\"00FF00\" blue=\"0000FF\"/>";
        for (const auto& [name, element] : elements)
            text += element;
        return text + "</style>";
    }

    std::string Archive() const
    {
        static const std::string font = YTestFontFile();
        std::vector<YTestResource> resources = YTestCursors();
        resources.push_back({"font", font, false, {}});
        resources.insert(resources.end(), images.begin(), images.end());
        return YBuildStyleArchive(Xml(), resources);
    }
};
