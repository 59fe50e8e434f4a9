// The preset bar, the Random button and the preset menu on a window of the shipped style: where
// the caption buttons stand, what their clicks do, and what the menu lists and carries out.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/YFont.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionPanel.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "gui/lists/YMenu.h"
#include "gui/styles/YTexturedStyle.h"
#include "platform/win32/presenting.h"
#include "dsp/YEnvelope.h"
#include "presets/YPresetBar.h"
#include "presets/YPresetInstances.h"
#include "presets/YPresetTestSupport.h"
#include "support/YGuiTestKit.h"
#include "support/YModalAnswer.h"
#include "support/YStyleTestKit.h"

namespace {

// Records the preset windows it is asked to open and the randomiser runs.
class RecordingManager : public YPresetManagerT<PresetTarget>
{
public:
    using YPresetManagerT::YPresetManagerT;
    // Opens nothing and keeps the owner, so the length of the list tells how often a window was
    // asked for and its entries for which control.
    void ShowPresetWindow(YControl* owner) override { windows.push_back(owner); }
    int32_t Randomize() override
    {
        ++randomized;
        return 0;
    }

    // Borrowed pointers that the tests compare with the fixture's window and never dereference.
    std::vector<YControl*> windows;
    int randomized = 0;
};

// The fixture owns the window through a raw pointer: SetUp creates it and TearDown deletes it,
// while the members gui and style still exist. Records are added to the window by the tests
// themselves.
class YPresetBarTest : public PresetTest
{
protected:
    // The module brings FreeType up for the style's fonts.
    static void SetUpTestSuite() { YEnsureModule(); }
    // Runs after the last test of a suite, when no fixture and so no style is left.
    // YPresetMenuTest inherits both suite functions, so its suite brings the fonts up and releases
    // them once more.
    static void TearDownTestSuite() { YFont::ReleaseSystemFonts(); }

    void SetUp() override
    {
        PresetTest::SetUp();
        bar.NamePrefix = YString("Test");
        // The bar got the address of the target in its initializer; this sets the link back from
        // the target to the bar.
        target.manager = &bar;
        const std::string archive = YShippedStyleBytes();
        // A failure here leaves SetUp with window still null. The test body is then skipped, but
        // TearDown still runs, and its delete of a null pointer does nothing.
        ASSERT_FALSE(archive.empty()) << "the shipped styles have not been built";
        YLoadStyleArchive(style, archive);
        style.Load(nullptr);
        window = new YControl(nullptr, YString("window"));
        window->InitializeWindow(nullptr, YString("Window"), 1, {0, 0}, {400, 200}, 0);
        window->SetStyle(&style);
        window->controlType = YControl::TypeWindow;
        window->captionType = 2;
        window->captionOptions = 0;
        window->width = 400;
        window->height = 200;
    }
    void TearDown() override { delete window; }

    // Prepares the window again on each call, because tests add and clear records after SetUp.
    // Once this has run, further records of the same layout can be looked up with
    // GetCaptionInstance alone.
    YControl* Placed(YCaptionButton* record)
    {
        style.PrepareControl(window);
        return style.GetCaptionInstance(window, record);
    }
    // The cast is unchecked: it relies on the list holding caption button records, and i must be
    // below its count. Indices follow the order of adding: with the Random button first, the
    // arrows are 2 and 3; without it they are 1 and 2.
    YCaptionButton* Record(int32_t i) { return static_cast<YCaptionButton*>(window->linkedObjects[i]); }
    std::vector<std::string> Identifiers()
    {
        std::vector<std::string> ids;
        for (int32_t i = 0; i < window->linkedObjects.GetCount(); ++i)
            ids.push_back(Record(i)->identifier.ToStdString());
        return ids;
    }
    // A click on the button the caption panel made for the record.
    void Click(YCaptionButton* record)
    {
        auto* button = dynamic_cast<YButton*>(Placed(record));
        // Catches both a missing control and one that is no YButton, since the cast gives null for
        // either. The assertion leaves only Click; the calling test goes on with its own
        // expectations.
        ASSERT_NE(button, nullptr);
        // Fires the click handlers directly instead of sending mouse input, so a test of Ctrl has
        // to feed the key itself beforehand.
        button->onClick.FireNow(YOnClickParams{nullptr, button, 0, 0});
    }
    void SaveAB()
    {
        YXmlItem root(RootName());
        AddPreset(root, "A");
        AddPreset(root, "B");
        Save(root);
    }

    // Declared before style and bar, so it is constructed before them and destroyed after them.
    YGuiEnvironment gui{new YWindowSystemMSWindows};
    YTexturedStyle style;
    YControl* window = nullptr;
    RecordingManager bar{&target};
};

// The right edge of a placed button.
int32_t Right(YControl* button)
{
    // The edge is exclusive: the next button's x minus this value is the gap between the two, and
    // 0 means that they touch.
    return button->x + button->width;
}

TEST_F(YPresetBarTest, FullAndCompactBarsAndTheRandomButtonStandInTheirOrderWithTheirGaps)
{
    bar.AddRandomButton(window);
    YCaptionButton* presets = bar.AddPresetBar(window, true, false);
    EXPECT_EQ(Identifiers(), (std::vector<std::string>{"Random", "presetbutton", "presetprevious", "presetnext"}));
    // The returned record is the preset button's, which stands at index 1 here because the Random
    // button was added before it.
    EXPECT_EQ(presets, Record(1));
    EXPECT_EQ(presets->content.GetText().ToStdString(), "Presets");
    EXPECT_EQ(presets->content->imageValue, YPresetBar::IconProcess);
    EXPECT_EQ(Record(0)->content.GetText().ToStdString(), "Random");
    EXPECT_EQ(Record(0)->content->textFlags, 0x18);
    EXPECT_EQ(Record(2)->content->imageValue, YPresetBar::IconLeft);
    EXPECT_EQ(Record(3)->content->imageValue, YPresetBar::IconRight);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_FALSE(window->GetLinkedDescription(Record(i)).IsEmpty()) << i;

    // Placed lays the caption out once; the three lookups below read from that same layout, so the
    // positions can be compared with each other.
    YControl* random = Placed(Record(0));
    YControl* presetsButton = style.GetCaptionInstance(window, Record(1));
    YControl* previous = style.GetCaptionInstance(window, Record(2));
    YControl* next = style.GetCaptionInstance(window, Record(3));
    ASSERT_TRUE(random && presetsButton && previous && next);
    // The arrows keep the caption's own spacing; a separated button keeps 8 pixels more.
    const int32_t spacing = next->x - Right(previous);
    EXPECT_GE(spacing, 0);
    // The spacing is measured between the arrows, not written down, so the check holds for
    // whatever spacing the style uses. With arrows 2 pixels apart, this gap and the next would
    // have to be 10.
    EXPECT_EQ(presetsButton->x - Right(random), spacing + 8);
    EXPECT_EQ(previous->x - Right(presetsButton), spacing + 8);
    EXPECT_LT(Right(next), window->width);

    // Empties the list so that the compact bar's record is the first and only one. The records and
    // controls taken above are not used after this.
    window->linkedObjects.Clear();
    // With false as the second argument the bar is a single button that has the icon but neither
    // text nor arrows.
    YCaptionButton* compact = bar.AddPresetBar(window, false, false);
    EXPECT_EQ(Identifiers(), (std::vector<std::string>{"presetbutton"}));
    EXPECT_TRUE(compact->content.GetText().IsEmpty());
    EXPECT_EQ(compact->content->imageValue, YPresetBar::IconProcess);
    EXPECT_NE(Placed(compact), nullptr);
}

TEST_F(YPresetBarTest, CtrlClickLoadsARandomPresetAndAPlainClickOpensTheWindowForTheOwner)
{
    SaveAB();
    YCaptionButton* presets = bar.AddPresetBar(window, true, false);
    // The key counts as held until it is fed as released. Without the release after the click, the
    // plain clicks below would be Ctrl clicks too.
    Win32Presenting::FeedKey(VK_CONTROL, true);
    Click(presets);
    Win32Presenting::FeedKey(VK_CONTROL, false);
    // Either A or B may be drawn, so the number of loads is checked and not the name.
    EXPECT_EQ(target.applied.size(), 1u);
    EXPECT_EQ(target.controls, (std::vector<YControl*>{window}));
    EXPECT_TRUE(bar.windows.empty());

    Click(presets);
    Click(presets);
    EXPECT_EQ(bar.windows, (std::vector<YControl*>{window, window}));
    EXPECT_EQ(target.applied.size(), 1u);
}

TEST_F(YPresetBarTest, TheArrowsStepWithTheOwnerAndRandomRunsTheRandomiser)
{
    SaveAB();
    bar.AddRandomButton(window);
    bar.AddPresetBar(window, true, false);
    // Starts on A, index 0. Next goes to B, next again wraps round to A, and previous wraps back
    // from A to B, which leaves index 1.
    bar.CurrentPreset = 0;
    Click(Record(3));
    Click(Record(3));
    Click(Record(2));
    EXPECT_EQ(target.applied, (std::vector<std::string>{"B", "A", "B"}));
    EXPECT_EQ(target.controls, (std::vector<YControl*>{window, window, window}));
    EXPECT_EQ(bar.CurrentPreset, 1);
    Click(Record(0));
    EXPECT_EQ(bar.randomized, 1);
    EXPECT_TRUE(bar.windows.empty());
}

TEST_F(YPresetBarTest, WithoutAPresetsFileTheMenuButtonOpensTheWindowAndCtrlAndArrowsDoNothing)
{
    // With true as the third argument a click on the button asks for the preset menu instead of
    // going straight to the window.
    YCaptionButton* presets = bar.AddPresetBar(window, true, true);
    // An empty script, as no menu is expected: without a presets file the click has to end in
    // ShowPresetWindow.
    YModalAnswer noMenu({});
    Click(presets);
    EXPECT_EQ(bar.windows, (std::vector<YControl*>{window}));
    window->linkedObjects.Clear();
    YCaptionButton* plain = bar.AddPresetBar(window, true, false);
    Win32Presenting::FeedKey(VK_CONTROL, true);
    Click(plain);
    Win32Presenting::FeedKey(VK_CONTROL, false);
    Click(Record(1));
    Click(Record(2));
    EXPECT_TRUE(target.applied.empty());
    // The one entry is from the first click. A Ctrl click that finds no preset to load does not
    // fall back to opening the window.
    EXPECT_EQ(bar.windows.size(), 1u);
}

// The preset menu run with one answer: the step sees the menu, records its rows and picks
// the row whose value is given (none: Escape).
class YPresetMenuTest : public YPresetBarTest
{
protected:
    // ShowPresetMenu blocks in its modal loop until the step has chosen a row or cancelled, and
    // its result is passed on: true for the Edit row, false for the other choices tried here. A
    // value that no row has ends in Cancel.
    bool Run(int32_t value, const std::function<void()>& before = nullptr)
    {
        YModalAnswer answer({[this, value, before](YControl* foreground) {
            auto* menu = dynamic_cast<YMenu*>(foreground);
            ASSERT_NE(menu, nullptr);
            rows.clear();
            for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
                YMenuItem* item = menu->GetItem(i);
                // Fixed rows are recorded by number and preset rows by text. CloseValue is -1 and
                // EditValue 100000, so -1, 100000 and 100001 become numbers, while a row with the
                // value 2 is recorded by its text.
                rows.push_back(item->value < YPresetBar::CloseValue + 1 || item->value >= YPresetBar::EditValue
                                   ? std::to_string(item->value)
                                   : item->content.GetText().ToStdString());
            }
            // Runs with the menu already built and still open, so a change made here meets the
            // choice but not the rows.
            if (before)
                before();
            for (int32_t i = 0; i < menu->GetItemCount(); ++i)
                if (menu->GetItem(i)->value == value && value != -2) {
                    // Takes the row's position, not its value: the preset with the value 2 can
                    // stand in row 1.
                    menu->SetSelectedIndex(i, false);
                    menu->ChooseSelected();
                    return;
                }
            menu->Cancel();
        }});
        const bool opens =
            bar.ShowPresetMenu(window, YPresetBar::EditDescription(), YPresetBar::CloseDescription());
        // Without this check a menu that never opened would go unnoticed, and rows would still
        // hold what an earlier run recorded.
        EXPECT_EQ(answer.StepsTaken(), 1u);
        return opens;
    }
    // A, an unnamed preset (no row), a folder, "<b>&B" with the value "B".
    void SaveMenuPresets()
    {
        YXmlItem root(RootName());
        AddPreset(root, "A");
        AddPreset(root, nullptr, "unnamed");
        AddPreset(*AddFolder(root, "X"), "C");
        AddPreset(root, "<b>&B", "B");
        PackPresets(root);
        Save(root);
    }

    std::vector<std::string> rows;
};

TEST_F(YPresetMenuTest, TheMenuListsTheRootsDescribedPresetsAsNamedAndEachRowLoadsItsOwnPreset)
{
    SaveMenuPresets();
    // A row's value counts the root's own presets, with or without a name: A is 0, the unnamed one
    // 1 and "<b>&B" 2. The preset in the folder takes no number, and the gap at 1 shows that
    // values are not row positions.
    EXPECT_FALSE(Run(2));
    EXPECT_EQ(rows, (std::vector<std::string>{"A", "<b>&B", "100001", "100000", "-1"}));
    EXPECT_EQ(target.applied, (std::vector<std::string>{"B"}));
    EXPECT_EQ(target.controls, (std::vector<YControl*>{window}));
    EXPECT_FALSE(Run(0));
    EXPECT_EQ(target.applied, (std::vector<std::string>{"B", "A"}));
}

TEST_F(YPresetMenuTest, EditAsksForTheWindowCloseAndCancelChangeNothing)
{
    SaveMenuPresets();
    const std::string before = PresetsText();
    // Choosing Edit just returns true; opening the window is left to the caller, so nothing is
    // loaded or written here.
    EXPECT_TRUE(Run(YPresetBar::EditValue));
    EXPECT_FALSE(Run(YPresetBar::CloseValue));
    EXPECT_FALSE(Run(-2));
    EXPECT_TRUE(target.applied.empty());
    EXPECT_EQ(PresetsText(), before);

    // Only folders: just the three fixed entries; the menu button opens the window on "Edit".
    YXmlItem root(RootName());
    AddPreset(*AddFolder(root, "X"), "C");
    Save(root);
    EXPECT_TRUE(Run(YPresetBar::EditValue));
    EXPECT_EQ(rows, (std::vector<std::string>{"100001", "100000", "-1"}));
}

TEST_F(YPresetMenuTest, AddStoresANamedPresetAndAFailedAddShowsItsErrorAndLeavesTheFile)
{
    SaveAB();
    DialogScript dialogs;
    dialogs.answers.push_back("New");
    target.value = "new";
    EXPECT_FALSE(Run(YPresetBar::AddValue));
    YXmlItem root;
    ASSERT_TRUE(YPresets::ReadPresetsFile(bar.GetPresetsFilePath(), YString("Test"), root));
    YArray<YXmlItem*> list;
    // The list points into root, which therefore has to outlive it.
    CollectPresets(root, list);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list[2]->GetAttribute(YString("name")).ToStdString(), "New");

    // The file turns unreadable while the menu is open.
    const std::string damaged = "<Testpresets><preset";
    // The rows come from the intact file, but Add meets the damaged one, because the hook writes
    // it before the row is chosen.
    EXPECT_FALSE(Run(YPresetBar::AddValue, [&] { WriteFile(PresetsPath(), damaged); }));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].rfind("error: ", 0), 0u) << dialogs.messages[0];
    // The damaged text has to survive: writing a new file after the failed read would destroy what
    // could still be recovered from it.
    EXPECT_EQ(PresetsText(), damaged);
}

} // namespace

namespace {

class RangeOwner : public YEnvelopePresetBase
{
public:
    RangeOwner() { envelope.AddEndPoints(0.0, 1.0); }
    // Hands out the address of a member, so the owner must outlive the manager that works on it.
    // The test declares the owner before access for that reason.
    YEnvelope* GetEnvelope() override { return &envelope; }

    YEnvelope envelope;
};

// The values of the preset rows of the menu that the next modal loop shows; it is cancelled.
std::vector<int32_t> PresetRows(YPresetManagerT<YEnvelopePresets>& manager, YControl* owner)
{
    std::vector<int32_t> values;
    YModalAnswer answer({[&](YControl* foreground) {
        auto* menu = dynamic_cast<YMenu*>(foreground);
        ASSERT_NE(menu, nullptr);
        // Keeps the values from 0 up to just below EditValue, which leaves out Close at -1 as well
        // as Edit and Add.
        for (int32_t i = 0; i < menu->GetItemCount(); ++i)
            if (menu->GetItem(i)->value >= 0 && menu->GetItem(i)->value < YPresetBar::EditValue)
                values.push_back(menu->GetItem(i)->value);
        menu->Cancel();
    }});
    EXPECT_FALSE(manager.ShowPresetMenu(owner, YString(), YString()));
    return values;
}

TEST_F(YPresetBarTest, EnvelopePresetsOfOtherRangesHaveNoRowUntilTheGraphHasTheirRangesAgain)
{
    RangeOwner owner;
    std::unique_ptr<YPresetManagerAccess> access(
        YCreateEnvelopePresetManager(YString("yenvelope"), &owner, window));
    // An unchecked cast that relies on the factory making its manager for YEnvelopePresets.
    auto& envelopes = static_cast<YPresetManagerAccessT<YEnvelopePresets>*>(access.get())->manager;
    YXmlItem root(YString("yenvelopepresets"));
    owner.SavePreset(*root.AddSubItem(YString("preset")));
    // The first preset was saved with the initial range, the second is saved with a MaxX of 2. The
    // range at the time of saving decides later when a preset gets a row.
    owner.envelope.MaxX = 2.0;
    owner.SavePreset(*root.AddSubItem(YString("preset")));
    YPresets::WritePresetsFile(envelopes.GetPresetsFilePath(), root);

    // The single row keeps the value 1, its place in the file, although it is the first row shown.
    // Renumbering the visible rows would load the wrong preset.
    EXPECT_EQ(PresetRows(envelopes, window), (std::vector<int32_t>{1}));
    owner.envelope.MaxX = 1.0;
    EXPECT_EQ(PresetRows(envelopes, window), (std::vector<int32_t>{0}));
}

} // namespace
