// The styles the build ships: each archive loads whole at both ends of the size range, every
// resource its definition names is in it, the GUI instance finds "ystyle.yrf" beside its module,
// and the generator gives the same bytes on every run.
#include "support/YFailureMessage.h"
#include "support/YFreeTypeTestSuite.h"
#include "support/YGuiTestKit.h"
#include "support/YScratchFolder.h"
#include "support/YStyleTestKit.h"

#include "core/YResourceArchive.h"
#include "core/YXmlItem.h"
#include "graphics/YDrawerToYBitmap.h"
#include "gui/core/control/YControl.h"
#include "gui/core/control/YStdTypes.h"
#include "gui/core/window/YWindows.h"
#include "gui/styles/YTexturedStyle.h"
#include "system/YModule.h"
#include "system/YStdFileStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kArchives[] = {"Default.yrf", "Default (light).yrf", "ystyle.yrf"};

std::string Shipped(const std::string& name)
{
    return std::string(YOMBREL_SHIPPED_STYLES_DIR) + "/" + name;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

YString Wide(const std::string& text)
{
    return YString::CopyFromAnsi(text.c_str());
}

// Walks the item and all below it.
void EachItem(YXmlItem& item, const std::function<void(YXmlItem&)>& visit)
{
    visit(item);
    for (int32_t i = 0; i < item.GetSubItemCount(); ++i)
        EachItem(*item.GetSubItemAt(i), visit);
}

// A data folder of its own whose fonts folder holds the DejaVu fonts, so that the faces the
// definitions name are found by the font scan as on a user's machine.
class YShippedStyleTest : public YFreeTypeTestSuite
{
protected:
    static void SetUpTestSuite()
    {
        YFreeTypeTestSuite::SetUpTestSuite();
        const char* previous = std::getenv("YOMBREL_ROOT");
        previousRoot = previous != nullptr ? previous : "";
        dataRoot = new YScratchFolder();
        std::filesystem::create_directories(dataRoot->Posix("usr/share"));
        std::filesystem::create_directory_symlink("/usr/share/fonts/truetype/dejavu",
                                                  dataRoot->Posix("usr/share/fonts"));
        // The named styles where the textured style looks for them first.
        for (const char* name : {"Default.yrf", "Default (light).yrf"}) {
            const std::string styles = dataRoot->Posix(".config/Corvalen/YTexturedStyles");
            std::filesystem::create_directories(styles);
            std::filesystem::copy_file(Shipped(name), styles + "/" + name);
        }
        setenv("YOMBREL_ROOT", dataRoot->Posix().c_str(), 1);
        YFont::ReleaseSystemFonts();
    }
    static void TearDownTestSuite()
    {
        YFont::ReleaseSystemFonts();
        delete dataRoot;
        dataRoot = nullptr;
        setenv("YOMBREL_ROOT", previousRoot.c_str(), 1);
        YFreeTypeTestSuite::TearDownTestSuite();
    }

    static inline YScratchFolder* dataRoot = nullptr;
    static inline std::string previousRoot;
};

// Loads the archive with the given size factor as the shell does: the configuration first,
// then the load. A named style comes from the styles folder; "ystyle.yrf" is handed over as
// the definition beside the module is, and only the base settings are read.
void LoadShipped(YTexturedStyle& style, const std::string& name, double factor)
{
    YXmlItem configuration(YString("StyleConfiguration"));
    configuration.SetAttribute(YString("ResizeX"), factor);
    configuration.SetAttribute(YString("ResizeY"), factor);
    const std::string named = name.substr(0, name.size() - 4);
    if (named == "ystyle") {
        YLoadStyleArchive(style, ReadBytes(Shipped(name)));
        style.YBaseStyle::ReadConfiguration(&configuration);
    } else {
        configuration.SetAttribute(YString("Style"), Wide(named));
        style.ReadConfiguration(&configuration);
        EXPECT_EQ(style.styleName.ToStdString(), named);
    }
    style.Load(nullptr);
}

} // namespace

TEST_F(YShippedStyleTest, EachArchiveLoadsWholeAtBothEndsOfTheSizeRange)
{
    for (const char* name : kArchives) {
        for (double factor : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(factor));
            YTexturedStyle style;
            ASSERT_EQ(YFailureMessage([&] { LoadShipped(style, name, factor); }), "(no exception)");
            YResourceArchive& archive = style.GetResources();
            const auto scaled = [factor](int32_t size) { return static_cast<int32_t>(size * factor); };
            for (int32_t i = 0; i < YBaseStyle::IconCount; ++i) {
                SCOPED_TRACE(YStdIconKeywords.NameAt(i).ToStdString());
                EXPECT_TRUE(archive.HasResource(YString("icon") + YStdIconKeywords.NameAt(i)));
                EXPECT_EQ(style.icons[i].GetWidth(), scaled(16));
                EXPECT_EQ(style.icons[i].GetHeight(), scaled(16));
            }
            for (int32_t i = 0; i < YBaseStyle::BitmapCount; ++i) {
                SCOPED_TRACE(YStdBitmapKeywords.NameAt(i).ToStdString());
                EXPECT_TRUE(archive.HasResource(YString("bitmap") + YStdBitmapKeywords.NameAt(i)));
                EXPECT_EQ(style.bitmaps[i].GetWidth(), scaled(32));
            }
            for (int32_t i = 0; i < YBaseStyle::CursorCount; ++i) {
                SCOPED_TRACE(YStdCursorKeywords.NameAt(i).ToStdString());
                const YBitmap* image = style.cursors[i].GetBitmap();
                ASSERT_NE(image, nullptr);
                EXPECT_EQ(image->GetWidth(), 32);
                EXPECT_EQ(style.cursors[i].GetMinimalAlpha(), 128);
                EXPECT_GE(style.cursors[i].GetHotX(), 0);
                EXPECT_LT(style.cursors[i].GetHotX(), 32);
            }
            for (int32_t i = 0; i < YBaseStyle::FontCount; ++i) {
                SCOPED_TRACE(YStdFontKeywords.NameAt(i).ToStdString());
                EXPECT_NE(style.fonts[i].GetFilePath().ToStdString().find("DejaVuSans"), std::string::npos);
                EXPECT_FALSE(style.fonts[i].HasFontData());
            }
            EXPECT_EQ(style.GetMetric(19), scaled(16)); // maxstdiconsizex
            EXPECT_GT(style.fonts[7].lineHeight, style.fonts[0].lineHeight);
            // The guards around the dials caught nothing: both read to their last image set,
            // and the knob took its size from its value button.
            for (const YTexturedStyle::DialElement* dial : {&style.rotator, &style.knob}) {
                EXPECT_EQ(dial->image.states[0].layers.GetCount(), 1);
                EXPECT_EQ(dial->selector.states[0].layers.GetCount(), 1);
                EXPECT_EQ(dial->valuebutton.states[0].layers.GetCount(), 1);
            }
            EXPECT_EQ(style.defaultSizes[11].width, 32);
            EXPECT_EQ(style.defaultSizes[11].height, scaled(32));
            EXPECT_EQ(style.radiobutton[0].states[0].layers[0]->bitmap.GetWidth(), 16);
            EXPECT_EQ(style.menuSelector.states[0].layers.GetCount(), 1);
            EXPECT_EQ(style.window.captions[1].captionheight, scaled(20));
        }
    }
}

// Every element and sub-item the textured loader requires is there, and every image a layer
// names lies in the archive (a name missing from it would load silently as a transparent pixel).
TEST_F(YShippedStyleTest, EveryTexturedElementAndEveryImageItNamesIsThere)
{
    struct Required
    {
        const char* element;
        std::vector<const char*> subItems;
    };
    const std::vector<const char*> framed = {"image", "smallcaption", "normalcaption", "largecaption"};
    const std::vector<const char*> checks = {"image", "on", "off", "grayed"};
    const Required table[] = {
        {"window", framed},
        {"panel", framed},
        {"control", framed},
        {"edit", framed},
        {"menu", {"image", "smallcaption", "normalcaption", "largecaption", "selector", "selecteditem"}},
        {"button", {"image"}},
        {"captionbutton", {"image"}},
        {"checkbox", checks},
        {"radiobutton", checks},
        {"tracker", {"image", "selector", "valuebutton"}},
        {"progressbar", {"image", "selector"}},
        {"rotator", {"image", "selector", "valuebutton"}},
        {"knob", {"image", "selector", "valuebutton"}},
        {"hscrollbar", {"image", "locator"}},
        {"vscrollbar", {"image", "locator"}},
        {"tabset", {"image", "item", "selecteditem"}},
        {"menubar", {"image", "item", "selecteditem"}},
        {"controlcheckbox", {}},
        {"listcontrol", {"selector", "selecteditem"}},
        {"treecontrol", {}},
        {"splitter", {"vimage", "himage"}},
    };
    for (const char* name : kArchives) {
        SCOPED_TRACE(name);
        YTexturedStyle style;
        YLoadStyleArchive(style, ReadBytes(Shipped(name)));
        YResourceArchive& archive = style.GetResources();
        YXmlItem& root = archive.GetIndex();
        for (const Required& required : table) {
            SCOPED_TRACE(required.element);
            YXmlItem* element = root.FindSubItem(Wide(required.element));
            ASSERT_NE(element, nullptr);
            for (const char* sub : required.subItems) {
                YXmlItem* set = element->FindSubItem(Wide(sub));
                ASSERT_NE(set, nullptr) << sub;
                EXPECT_NE(set->FindSubItem(YString("normal")), nullptr) << sub;
            }
        }
        for (const char* icon : {"iconon", "iconoff", "icongrayed"})
            EXPECT_TRUE(archive.HasResource(root.FindSubItem(YString("controlcheckbox"))->GetAttribute(Wide(icon))));
        int32_t layers = 0;
        EachItem(root, [&](YXmlItem& item) {
            if (item.GetName().ToStdString() != "image" || !item.HasAttribute(YString("id")))
                return;
            ++layers;
            EXPECT_TRUE(archive.HasResource(item.GetAttribute(YString("id"))))
                << item.GetAttribute(YString("id")).ToStdString();
        });
        EXPECT_GT(layers, 50);
    }
}

TEST_F(YShippedStyleTest, TheDefaultArchivesCarryTheDejaVuFontAndBothKindsOfEntry)
{
    YTexturedStyle style;
    YLoadStyleArchive(style, ReadBytes(Shipped("Default.yrf")));
    YResourceArchive& archive = style.GetResources();
    ASSERT_TRUE(archive.HasResource(YString("DejaVuSans.ttf")));
    EXPECT_EQ(ReadBytes(Shipped("Default.yrf")), ReadBytes(Shipped("ystyle.yrf")));
    int32_t compressed = 0;
    for (int32_t i = 0; i < archive.GetEntryCount(); ++i)
        compressed += archive.GetEntryAt(i)->Compressed ? 1 : 0;
    EXPECT_GT(compressed, 0);
    EXPECT_LT(compressed, archive.GetEntryCount());
}

// With no face installed, every font falls back to the archive's own font file.
TEST_F(YShippedStyleTest, WithoutInstalledFontsTheArchivesFontFileIsUsed)
{
    YScratchFolder empty;
    setenv("YOMBREL_ROOT", empty.Posix().c_str(), 1);
    YFont::ReleaseSystemFonts();
    YTexturedStyle style;
    ASSERT_EQ(YFailureMessage([&] { LoadShipped(style, "ystyle.yrf", 1.0); }), "(no exception)");
    setenv("YOMBREL_ROOT", dataRoot->Posix().c_str(), 1);
    YFont::ReleaseSystemFonts();
    for (int32_t i = 0; i < YBaseStyle::FontCount; ++i) {
        EXPECT_TRUE(style.fonts[i].HasFontData());
        EXPECT_GT(style.fonts[i].lineHeight, 0);
    }
}

// A GUI instance made without a style makes a textured one, which shows the definition beside
// the module.
TEST_F(YShippedStyleTest, AGuiInstanceFindsTheDefinitionBesideItsModule)
{
    YScratchFolder folder;
    std::filesystem::copy_file(Shipped("ystyle.yrf"), folder.Posix("ystyle.yrf"));
    // A module makes the process's FreeType library and frees it again; the suite's comes back
    // afterwards.
    struct RestoreLibrary
    {
        FT_Library library;
        ~RestoreLibrary() { YFreeTypeLibrary = library; }
    } restore{YFreeTypeLibrary};
    {
        YModule module;
        module.FilePath = Wide(folder.Windows("YOmbrel.so"));
        YWindows windows(&module, nullptr, new YTestWindowSystem);
        auto* style = dynamic_cast<YTexturedStyle*>(windows.defaultStyle);
        ASSERT_NE(style, nullptr);
        ASSERT_NE(style->archive, nullptr);
        EXPECT_TRUE(style->GetResources().HasResource(YString("cursorarrow")));
        EXPECT_NE(style->cursors[0].GetBitmap(), nullptr);
        // The dark scheme's text colour.
        EXPECT_EQ(style->colors[0], YColor(0xEB, 0xE8, 0xE6, 0xFF));
    }
}

// The build's archives are what the generator writes on any other run, and the committed fuzz
// seeds are what it writes now.
TEST_F(YShippedStyleTest, TheGeneratorWritesTheSameBytesOnEveryRun)
{
    YScratchFolder styles;
    const std::string generator = std::string("'") + YOMBREL_STYLEGEN_PATH + "' ";
    ASSERT_EQ(std::system((generator + "'" + styles.Posix() + "' '" + YOMBREL_DEJAVU_FONT_PATH + "'").c_str()), 0);
    for (const char* name : kArchives) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadBytes(styles.Posix(name)), ReadBytes(Shipped(name)));
    }
    YScratchFolder seeds;
    ASSERT_EQ(std::system((generator + "--seeds '" + seeds.Posix() + "'").c_str()), 0);
    for (const char* name : {"default-placeholders", "light-cursors-only"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadBytes(seeds.Posix(name)), ReadBytes(std::string(YOMBREL_STYLE_SEEDS_DIR) + "/" + name));
    }
}

TEST_F(YShippedStyleTest, EveryControlTypePaintsFromTheDefaultStyleInEveryState)
{
    YTexturedStyle style;
    LoadShipped(style, "Default.yrf", 1.0);
    for (int32_t type = 0; type < YBaseStyle::ControlTypeCount; ++type) {
        for (int32_t captionType = 0; captionType <= 3; ++captionType) {
            for (uint8_t state = 0; state < 16; ++state) {
                SCOPED_TRACE("type " + std::to_string(type) + " caption " + std::to_string(captionType) + " state " +
                             std::to_string(state));
                YControl control(nullptr, YString("c"));
                control.controlType = type;
                control.captionType = captionType;
                control.width = 90;
                control.height = 40;
                control.enabled = (state & YControl::StateEnabled) != 0 ? 1 : 0;
                YBitmap bitmap(90, 40, false);
                YDrawerToYBitmap drawer(&bitmap);
                ASSERT_EQ(YFailureMessage([&] { style.PaintControl(&control, &drawer); }), "(no exception)");
            }
        }
    }
    // A button leaves visible pixels.
    YControl button(nullptr, YString("b"));
    button.controlType = 6;
    button.width = 90;
    button.height = 24;
    YBitmap bitmap(90, 24, false);
    YDrawerToYBitmap drawer(&bitmap);
    style.PaintControl(&button, &drawer);
    const YColor centre = bitmap.PixelAt(45, 12);
    EXPECT_NE(centre.red + centre.green + centre.blue, 0);
}

// The value box of a tracker shows the product's longest values whole.
TEST_F(YShippedStyleTest, TheTrackersValueBoxHoldsTheLongestValuesTheProductShows)
{
    for (const char* name : kArchives) {
        YTexturedStyle style;
        LoadShipped(style, name, 1.0);
        const int32_t box = style.tracker.valuebutton.states[0].GetMinimalSize().width;
        for (const char* text : {"+24.00 dB", "-40.00 dB", "100.0%"})
            EXPECT_LE(style.fonts[0].GetTextWidth(YString::FromAnsiOrEmpty(text)), box - 4) << name << ": " << text;
    }
}
