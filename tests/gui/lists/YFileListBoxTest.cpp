// The file list: filtering and the single-type names, the sort of files before folders by
// shown name, the selected entry's queries, the XML element and the list's own sorts.
#include "gui/lists/YFileListBox.h"

#include "core/YObject.h"
#include "gui/controls/YStatics.h"
#include "gui/core/YXmlLoader.h"
#include "support/YListTestKit.h"
#include "support/YScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace YListTest;

std::vector<std::string> Shown(YFileListBox* list)
{
    std::vector<std::string> texts;
    for (int32_t i = 0; i < list->GetItemCount(); ++i)
        texts.push_back(list->GetItem(i)->displayText.ToStdString());
    return texts;
}

class YFileListBoxTest : public ::testing::Test
{
protected:
    YFileListBoxTest()
    {
        for (const char* name : {"b.wav", "A.wav", "c.aif"})
            scratch.Write(name, "x");
        std::filesystem::create_directories(scratch.Posix("Kits/inner"));
        std::filesystem::create_directories(scratch.Posix("drums"));
    }
    YFileListBox* Make(bool folders, bool icons)
    {
        auto* list = new YFileListBox(env.window.get(), YString("files"), folders, icons);
        Gui::Place(list, 200, 100);
        return list;
    }
    YString Folder() const { return YString::CopyFromAnsi(scratch.Windows().c_str()); }

    Gui env;
    YScratchFolder scratch;
};

TEST_F(YFileListBoxTest, OneFilterTypeHidesOtherFilesAndTheExtension)
{
    YFileListBox* list = Make(false, false);
    YFileFilterList filters;
    filters.Add(YString("Wave"), YString("wav"));
    list->Fill(Folder(), &filters);
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"A", "b"}));
    EXPECT_EQ(list->GetItem(0)->name, YString("A.wav"));
    EXPECT_EQ(list->GetItem(0)->GetFlags(), 0x24);
    EXPECT_EQ(list->GetFolder(), Folder());

    YFileFilterList two;
    two.Add(YString("Audio"), YString("wav;aif"));
    list->Fill(Folder(), &two);
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"A.wav", "b.wav", "c.aif"}));
}

TEST_F(YFileListBoxTest, FoldersFollowTheFilesAndTheQueriesTellThemApart)
{
    YFileListBox* list = Make(true, true);
    EXPECT_GE(list->itemHeight, 18);
    list->Fill(Folder(), nullptr);
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"A.wav", "b.wav", "c.aif", "drums", "Kits"}));
    EXPECT_TRUE(list->GetItem(4)->IsFolder());
    // A folder without a picture of its own shows the directory icon.
    EXPECT_EQ(list->GetItem(4)->GetDisplayContent(list, 0)->imageKind != 0, true);

    list->SetSelectedIndex(1, false);
    EXPECT_EQ(list->GetSelectedFileName(), YString("b.wav"));
    EXPECT_EQ(list->GetSelectedPath(), YString::CopyFromAnsi(scratch.Windows("b.wav").c_str()));
    list->SetSelectedIndex(4, false);
    EXPECT_EQ(list->GetSelectedFileName(), YString());
    EXPECT_EQ(list->GetSelectedPath(), YString());
    EXPECT_EQ(list->GetSelectedDisplayName(), YString("Kits"));
}

TEST_F(YFileListBoxTest, AnEmptyListAnswersEmptyNames)
{
    YFileListBox* list = Make(false, false);
    EXPECT_EQ(list->GetSelectedDisplayName(), YString());
    EXPECT_EQ(list->GetSelectedPath(), YString());
}

TEST_F(YFileListBoxTest, SelectionSortPutsFilesFirstAndTheEarliestEqualLast)
{
    YFileListBox* list = Make(false, false);
    const char* names[] = {"k", "b", "A", "B", "a"};
    for (int i = 0; i < 5; ++i) {
        const YString name = YString::CopyFromAnsi(names[i]);
        list->AddItem(new YFileListBoxItem(name, name, i == 0 ? YFileListBoxItem::KindFolder : 0));
    }
    YFileListBoxItem* firstB = list->GetItem(1);
    list->SelectionSort(0, 4);
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"A", "a", "B", "b", "k"}));
    // Of equal largest files the earliest moves to the end of the files.
    EXPECT_EQ(list->GetItem(3), firstB);
}

TEST_F(YFileListBoxTest, TheXmlElementStaysEmptyUntilFilled)
{
    static std::once_flag registered;
    std::call_once(registered, [] { YControl::YXmlLoader::AddLayerRegistration(&YRegisterControlCreators); });
    auto document = ParseXml("<panel><filelistbox/></panel>");
    ASSERT_NE(document, nullptr);
    auto panel = std::make_unique<YPanel>(env.window.get(), YString("panel"), false);
    panel->LoadFromXml(document.get());
    ASSERT_EQ(panel->children.GetCount(), 1);
    auto* list = dynamic_cast<YFileListBox*>(panel->children[0]);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_FALSE(list->showFolders);
    EXPECT_TRUE(list->showIcons);
}

} // namespace

TEST(YFileFilterList, FirstExtensionAndCount)
{
    YFileFilterList filters;
    EXPECT_EQ(filters.GetFirstExtension(), YString());
    filters.Add(YString("All"));
    filters.Add(YString("Audio"), YString("wav;aif"));
    EXPECT_EQ(filters.GetFirstExtension(), YString("aif"));
    EXPECT_EQ(filters.Get(1)->GetFirstExtension(), YString("aif"));
    EXPECT_EQ(filters.GetExtensionCount(), 2);
}
