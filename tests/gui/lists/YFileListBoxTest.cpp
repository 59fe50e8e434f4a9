// The file list: filtering and the single-type names, the sort of files before folders by
// shown name, the selected entry's queries, the XML element and the list's own sorts.
#include "gui/lists/YFileListBox.h"

#include "core/YObject.h"
#include "gui/controls/YStatics.h"
#include "gui/core/xml/YXmlLoader.h"
#include "gui/lists/YFileActions.h"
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

// Answers the prompts as a user would and records what was asked.
struct Answers
{
    // The prompt lambdas capture nothing, so the record they share with the test has to be
    // reachable without a pointer. This one static object lives for the whole program, which is
    // why ScopedAnswers resets it before use.
    static Answers& Get()
    {
        static Answers answers;
        return answers;
    }
    std::vector<std::string> asked;
    std::vector<std::string> errors;
    // Answers both the text prompt and the yes/no question. The default true means that a test
    // which sets nothing agrees to whatever it is asked.
    bool confirm = true;
    // Handed back by the text prompt as the typed name, even when confirm is false. A cancelled
    // rename therefore has to go by the return value and not by the text.
    std::string text;
};

// Swaps the prompts of YFileActions for recording ones during a scope and puts the earlier ones
// back at its end, also when an ASSERT leaves the test early. Only the prompts are restored; the
// recorded answers stay until the next object clears them.
class ScopedAnswers
{
public:
    ScopedAnswers()
    {
        Answers::Get() = Answers();
        previous_ = YFileActions::SetPrompts(
            {[](const YString& prompt, YString& text, YControl*) {
                 // Recorded before text is overwritten, so the brackets hold the name that the
                 // list offered and not the reply, as in: Rename file "song" to [song].
                 Answers::Get().asked.push_back(prompt.ToStdString() + " [" + text.ToStdString() + "]");
                 text = YString::CopyFromAnsi(Answers::Get().text.c_str());
                 return Answers::Get().confirm;
             },
             [](const YString& question, YControl*) {
                 Answers::Get().asked.push_back(question.ToStdString());
                 return Answers::Get().confirm;
             },
             [](const YString& message, YControl*) { Answers::Get().errors.push_back(message.ToStdString()); }});
    }
    ~ScopedAnswers() { YFileActions::SetPrompts(previous_); }
    // A copy would put previous_ back a second time, at the end of its own scope, so copying is
    // ruled out.
    ScopedAnswers(const ScopedAnswers&) = delete;
    ScopedAnswers& operator=(const ScopedAnswers&) = delete;
    Answers& operator*() { return Answers::Get(); }
    Answers* operator->() { return &Answers::Get(); }

private:
    YFileActions::Prompts previous_;
};

// Reads displayText, which loses its extension under a single-type filter. The full file name
// stays in the entry's name field, so the two can differ: "A" is shown for A.wav.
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
    // The mixed case matters to the order checks. By character code "Kits" would come before
    // "drums", so finding drums first proves a comparison that ignores case. Kits also holds a
    // subfolder, which gives the delete test something to recurse into.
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
    // One type with one extension: c.aif is filtered out and the remaining names all end in .wav,
    // so the list drops the ending from what it shows.
    filters.Add(YString("Wave"), YString("wav"));
    list->Fill(Folder(), &filters);
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"A", "b"}));
    EXPECT_EQ(list->GetItem(0)->name, YString("A.wav"));
    EXPECT_EQ(list->GetItem(0)->GetFlags(), 0x24);
    EXPECT_EQ(list->GetFolder(), Folder());

    YFileFilterList two;
    // Still a single filter entry, but with two extensions. The names keep their endings here, so
    // the rule goes by the number of extensions and not by the number of entries.
    two.Add(YString("Audio"), YString("wav;aif"));
    list->Fill(Folder(), &two);
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"A.wav", "b.wav", "c.aif"}));
}

// A refill deletes the old entries: their queued check events go with them rather than hand
// a handler a freed entry.
TEST_F(YFileListBoxTest, ARefillTakesTheQueuedCheckEventsOfTheOldEntries)
{
    struct Reader : YEventTarget
    {
        void OnCheck(YOnItemParams<YFileListBoxItem*>* params)
        {
            // The entry is dereferenced on delivery, not when the event is queued. An event that
            // outlived its entry would read freed memory here.
            texts.push_back(params->item->displayText.ToStdString());
        }
        std::vector<std::string> texts;
    } reader;
    YFileListBox* list = Make(false, false);
    list->onItemCheck.Connect<&Reader::OnCheck>(&reader);
    list->Fill(Folder(), nullptr);
    // Queues an event for b.wav and leaves it undelivered, so it is still waiting when the next
    // Fill deletes the entry. The later call checks row 2 of the new entries, c.aif, whose event
    // has to arrive.
    list->SetItemCheck(1, 1, true);
    list->Fill(Folder(), nullptr);
    list->SetItemCheck(2, 1, true);
    Drain();
    EXPECT_EQ(reader.texts, (std::vector<std::string>{"c.aif"}));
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
    // A folder entry gives neither a file name nor a path, so a caller that opens the selected
    // path can't take a folder for a file. Only the display name tells which folder is selected.
    EXPECT_EQ(list->GetSelectedFileName(), YString());
    EXPECT_EQ(list->GetSelectedPath(), YString());
    EXPECT_EQ(list->GetSelectedDisplayName(), YString("Kits"));
}

// Without a Fill there is no entry for the selected index to name. The queries return an empty
// string instead of reaching for one.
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
    // Both bounds are inclusive. Each pass swaps the largest entry to the end of the range: k, b,
    // A, B, a becomes a, b, A, B, k as the folder goes last, then a, B, A, b, k, then a, A, B, b,
    // k, and the last pass swaps the equal pair to A, a.
    list->SelectionSort(0, 4);
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"A", "a", "B", "b", "k"}));
    // Of equal largest files the earliest moves to the end of the files.
    EXPECT_EQ(list->GetItem(3), firstB);
}

TEST_F(YFileListBoxTest, TheXmlElementStaysEmptyUntilFilled)
{
    std::unique_ptr<YXmlItem> document;
    std::unique_ptr<YPanel> panel;
    // The loader fills document and panel through references. They are declared in the test so
    // that they last until the checks on the list are done.
    auto* list =
        LoadSingleChild<YFileListBox>(env.window.get(), "<filelistbox/>", document, panel, &YRegisterControlCreators);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_FALSE(list->showFolders);
    EXPECT_TRUE(list->showIcons);
}

TEST_F(YFileListBoxTest, RenamingTrimsKeepsTheSingleTypeAndReselectsTheNewName)
{
    scratch.Write("song.wav", "s");
    YFileListBox* list = Make(false, false);
    YFileFilterList filters;
    filters.Add(YString("Wave"), YString("wav"));
    list->Fill(Folder(), &filters);
    // The search takes the full name although the row shows only "song". The typed "  tune  " is
    // then trimmed and gets the single type's ending back, which makes tune.wav.
    list->SetSelectedIndex(list->FindItem(YString("song.wav")), false);
    ScopedAnswers answers;
    answers->text = "  tune  ";
    list->OnRename();
    EXPECT_EQ(answers->asked, (std::vector<std::string>{"Rename file \"song\" to [song]"}));
    EXPECT_TRUE(scratch.Exists("tune.wav"));
    EXPECT_FALSE(scratch.Exists("song.wav"));
    EXPECT_EQ(list->GetSelectedFileName(), YString("tune.wav"));
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"A", "b", "tune"}));

    // A rename onto a name that cannot be made is shown and changes nothing.
    answers->text = "no/such/folder/x";
    list->OnRename();
    ASSERT_EQ(answers->errors.size(), 1u);
    EXPECT_EQ(list->GetSelectedFileName(), YString("tune.wav"));
    // A cancelled prompt changes nothing.
    answers->confirm = false;
    list->OnRename();
    EXPECT_TRUE(scratch.Exists("tune.wav"));
}

// A typed name stays in the list's folder: a path separator or a dot name is refused with a
// message, and the file stays where it is.
TEST_F(YFileListBoxTest, RenamingRefusesNamesThatLeaveTheFolder)
{
    // With a single type the ending is added to what was typed, so ".." would grow into the
    // ordinary name "...wav". Both passes expect a refusal, whether or not an ending is added.
    for (const bool singleType : {false, true}) {
        SCOPED_TRACE(singleType ? "single type" : "every type");
        YFileListBox* list = Make(true, false);
        YFileFilterList filters;
        filters.Add(YString("Wave"), YString("wav"));
        list->Fill(Folder(), singleType ? &filters : nullptr);
        for (const char* name : {"../escaped", "drums/inside", "drums\\inside", ".", "..", "  ..  "}) {
            SCOPED_TRACE(name);
            list->SetSelectedIndex(list->FindItem(YString("b.wav")), false);
            // A new object for each name empties the error list, so a count of 1 is the message
            // for this name alone.
            ScopedAnswers answers;
            answers->text = name;
            list->OnRename();
            EXPECT_EQ(answers->errors.size(), 1u);
            EXPECT_TRUE(scratch.Exists("b.wav"));
            EXPECT_EQ(list->GetSelectedFileName(), YString("b.wav"));
        }
    }
    // The target of "../escaped" would lie beside the scratch folder. Both spellings are looked
    // for, because the single-type pass could have added .wav.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(scratch.Posix()).parent_path() / "escaped"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(scratch.Posix()).parent_path() / "escaped.wav"));
    EXPECT_TRUE(std::filesystem::is_empty(scratch.Posix("drums")));
}

TEST_F(YFileListBoxTest, DeletingAFolderEntryAsksTheFolderQuestionAndRemovesItsContents)
{
    scratch.Write("Kits/inner/kick.wav", "k");
    scratch.Write("Kits/a&b.wav", "k");
    YFileListBox* list = Make(true, false);
    list->Fill(Folder(), nullptr);
    // This object serves the whole test, so asked keeps growing. That is why the later question is
    // read with back().
    ScopedAnswers answers;
    // Nothing selected in an empty list: nothing asked.
    list->SetSelectedIndex(list->FindItem(YString("Kits")), false);
    list->OnDelete();
    EXPECT_EQ(answers->asked,
              (std::vector<std::string>{"Are you sure you want to delete directory \"Kits\" and all subdirectories?"}));
    EXPECT_FALSE(scratch.Exists("Kits"));
    // The test doesn't call Fill after the deletion, so OnDelete itself has to bring the list up
    // to date.
    EXPECT_EQ(list->FindItem(YString("Kits")), -1);

    // "No" keeps the file; names are escaped for the question's markup.
    scratch.Write("x&y.wav", "k");
    // x&y.wav was written after the last fill, so without this call FindItem would not find it.
    list->Fill(Folder(), nullptr);
    list->SetSelectedIndex(list->FindItem(YString("x&y.wav")), false);
    answers->confirm = false;
    list->OnDelete();
    EXPECT_EQ(answers->asked.back(), "Are you sure you want to delete file \"x&amp;y.wav\"?");
    EXPECT_TRUE(scratch.Exists("x&y.wav"));
    answers->confirm = true;
    list->OnDelete();
    EXPECT_FALSE(scratch.Exists("x&y.wav"));
}

TEST_F(YFileListBoxTest, TheButtonsAndNoSelection)
{
    YFileListBox* list = Make(false, false);
    list->AddFileButtons(nullptr, true);
    std::vector<std::string> names;
    for (YControl* child : list->children)
        names.push_back(child->GetName().ToStdString());
    // The scroll bar is already the first child, so the added buttons start at index 1.
    EXPECT_EQ(names, (std::vector<std::string>{"VScrollBar", "rename", "delete"}));
    EXPECT_EQ(list->children[1]->controlType, 1);
    EXPECT_EQ(list->children[1]->tabStop, 0);
    ScopedAnswers answers;
    // The list was never filled, so both actions have no entry to work on and must return before
    // any prompt appears.
    list->OnDelete();
    list->OnRename();
    EXPECT_TRUE(answers->asked.empty());
}

} // namespace

TEST(YFileFilterList, FirstExtensionAndCount)
{
    YFileFilterList filters;
    EXPECT_EQ(filters.GetFirstExtension(), YString());
    // A type without extensions adds nothing to the count and is passed over in the search for the
    // first extension. The 2 comes from "wav;aif" alone, for which the answer is aif and not the
    // one written first.
    filters.Add(YString("All"));
    filters.Add(YString("Audio"), YString("wav;aif"));
    EXPECT_EQ(filters.GetFirstExtension(), YString("aif"));
    EXPECT_EQ(filters.Get(1)->GetFirstExtension(), YString("aif"));
    EXPECT_EQ(filters.GetExtensionCount(), 2);
}
