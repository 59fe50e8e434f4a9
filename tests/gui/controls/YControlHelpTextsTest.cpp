// The kind descriptions that the standard controls write into a help document.
#include "core/YValueNumber.h"
#include "core/YXmlItem.h"
#include "gui/controls/YComboEdit.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YKnob.h"
#include "gui/controls/YMultiLineEdit.h"
#include "gui/controls/YProgressBar.h"
#include "gui/controls/YRotator.h"
#include "gui/controls/YSplitter.h"
#include "gui/controls/YSwitcher.h"
#include "gui/controls/YTabSet.h"
#include "gui/controls/YTracker.h"
#include "gui/controls/YValueButton.h"
#include "gui/controls/YZoomer.h"
#include "gui/core/window/YWindows.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Number = YValueNumber<double, double, 0, 0>;

// The expected lines are compared as a whole vector, so their wording and their order both count.
// The third and the fifth entry are each split over two source lines: adjacent literals join into
// one string, so the list holds five entries, and a comma added at the split would make it six.
const std::vector<std::string> kEditLines = {
    "<control>Shift+arrows/home/end</control> modifies selection.",
    "<control>Ctrl+C</control> copies selected text to clipboard.",
    "<control>Ctrl+V</control> pastes text from clipboard replacing selected text or inserting it into current "
    "cursor position.",
    "<control>Ctrl+A</control> selects the whole text.",
    "<control>Ctrl+Tab</control> inserts a tabulator character. This combination is provided because tab key alone "
    "moves keyboard focus to the next control.",
};

struct Written
{
    std::string title;
    std::string description;
    std::vector<std::string> lines;
    bool hasInfo = false;
};

// Lets the control fill a fresh help item and copies the result into plain strings, so that a test
// can compare after the item is gone. The title comes from "controlname", the description from
// "control", and each sub-item gives one line in document order. Nothing carries over between two
// calls for the same control.
Written Write(YControl* control)
{
    YXmlItem help{YString()};
    control->WriteHelp(&help);
    Written written;
    written.title = help.GetAttribute(YString("controlname")).ToStdString();
    written.description = help.GetAttribute(YString("control")).ToStdString();
    written.hasInfo = help.HasAttribute(YString("info"));
    for (int32_t i = 0; i < help.GetSubItemCount(); ++i) {
        // EXPECT rather than ASSERT, because an ASSERT returns without a value and so does not
        // compile in a function that answers one. A wrongly named sub-item is reported, and its
        // text is still collected.
        EXPECT_EQ(help.GetSubItemAt(i)->GetName(), YString("controlitem"));
        written.lines.push_back(help.GetSubItemAt(i)->Text.ToStdString());
    }
    return written;
}

class YControlHelpTextsTest : public ::testing::Test
{
protected:
    // Makes a new number at the middle of 0..1 on each call. A range tracker calls it twice and so
    // gets two separate limits.
    Number* MakeNumber() { return new Number(YValueBinding<double>(0.5), 0, 1); }

    // Members are initialised in the order they are declared, so the environment exists before the
    // window is built and is destroyed after the window pointer goes. Keep it first.
    YGuiEnvironment gui;
    YWindow* window = new YWindow(nullptr, YString("w"), YString("W"), 1);
};

} // namespace

TEST_F(YControlHelpTextsTest, AComboEditGivesItsOwnDescriptionAfterTheFiveEditLines)
{
    auto* combo = new YComboEdit(window, YString("c"), YString());
    const Written written = Write(combo);
    EXPECT_EQ(written.title, "Combo-edit");
    EXPECT_EQ(written.description, "Combo-edit control is editable like normal editor, however you can use button "
                                   "located on the right side to show a menu containing predefined values ");
    // Copies the shared five and appends the combo's own line, so the vectors match only if the
    // help holds six lines with the menu line last.
    std::vector<std::string> lines = kEditLines;
    lines.push_back("<control>Up, Down or Space key</control> or a click on the button shows the menu.");
    EXPECT_EQ(written.lines, lines);
}

TEST_F(YControlHelpTextsTest, EachKindHasItsTitleAndItsNumberOfLines)
{
    // One control kind and what its help must hold. The kind only labels a failure. A null
    // description means that the text is checked for being present but not for its wording.
    struct Case
    {
        const char* kind;
        // Kept as a function so that a control is created when its turn comes in the loop, not
        // while the table is being built.
        std::function<YControl*()> make;
        const char* title;
        size_t lines;
        const char* description;
    };
    // Two kinds repeat the title and line count of another: the multi-line edit is also an "Edit"
    // with 5 lines, the rotator also a "Knob" with 6. The tracker changes both when it gets a
    // second number: from "Tracker" with 6 lines to "Interval tracker" with 7.
    const Case cases[] = {
        {"edit", [&] { return new YEdit(window, YString(), YString(), false); }, "Edit", 5,
         "Edit control provides standard way to specify any kind of text string. It can have limited length or "
         "limited set of allowed characters. "},
        {"multi-line edit", [&] { return new YMultiLineEdit(window, YString(), YString(), false); }, "Edit", 5,
         nullptr},
        {"knob", [&] { return new YKnob(window, YString(), MakeNumber(), true); }, "Knob", 6,
         "Knob is an alternative to trackers, which simulates physical knobs."},
        {"rotator", [&] { return new YRotator(window, YString(), MakeNumber(), true); }, "Knob", 6, nullptr},
        {"tracker", [&] { return new YTracker(window, YString(), MakeNumber(), true); }, "Tracker", 6, nullptr},
        {"range tracker", [&] { return new YTracker(window, YString(), MakeNumber(), true, MakeNumber(), true); },
         "Interval tracker", 7, nullptr},
        {"switcher", [&] { return new YSwitcher(window, YString(), MakeNumber(), true); }, "Switcher", 2,
         "Switcher is an alternative to tracker or knob controls, but it has only a limited set of values."},
        {"value button", [&] { return new YValueButton(window, YString(), MakeNumber(), true); }, "Value button", 5,
         nullptr},
        {"zoomer", [&] { return new YZoomer(window, YString()); }, "Zoomer", 3,
         "Zoomer provides a simple way to zoom and move in an enlargeable view. "},
        {"tab set", [&] { return new YTabSet(window, YString(), false); }, "Tab-set", 4, nullptr},
        {"splitter", [&] { return new YSplitter(window, YString(), false); }, "Splitter", 2,
         "Splitter is typically used to subdivide an area between multiple editors. "},
        {"progress bar", [&] { return new YProgressBar(window, YString(), 0, 100); }, "Progress-bar", 0,
         "Progressbar shows state during a time consuming operation. The operation shall finish when the percentage "
         "reaches 100%."},
    };
    for (const Case& c : cases) {
        YControl* control = c.make();
        const Written written = Write(control);
        EXPECT_EQ(written.title, c.title) << c.kind;
        EXPECT_EQ(written.lines.size(), c.lines) << c.kind;
        EXPECT_FALSE(written.description.empty()) << c.kind;
        // The guard is needed because comparing a std::string with a null character pointer is
        // undefined.
        if (c.description != nullptr) {
            EXPECT_EQ(written.description, c.description) << c.kind;
        }
        // Only a control with a help text of its own gets "info".
        EXPECT_FALSE(written.hasInfo) << c.kind;
        // Must come after the first Write, which has to see the control without a text of its own.
        // The second Write then shows that the same control gains "info".
        control->SetHelpText(YString("Own"));
        EXPECT_TRUE(Write(control).hasInfo) << c.kind;
    }
}

TEST_F(YControlHelpTextsTest, TheTrackerKindsAndTheValueButtonShareTheirLinesWhereTheyAgree)
{
    const Written knob = Write(new YKnob(window, YString(), MakeNumber(), true));
    const Written tracker = Write(new YTracker(window, YString(), MakeNumber(), true));
    const Written range = Write(new YTracker(window, YString(), MakeNumber(), true, MakeNumber(), true));
    const Written button = Write(new YValueButton(window, YString(), MakeNumber(), true));
    EXPECT_EQ(knob.lines, tracker.lines);
    // Only the title and the lines tell a range tracker from a plain one; the description stays
    // the same.
    EXPECT_EQ(tracker.description, range.description);
    EXPECT_EQ(range.lines[0], "<control>Click/drag using left mouse button</control> to change the bottom limit.");
    // Index 6 is the last of the seven lines of a range tracker. Operator [] does not check its
    // index, so these lines rely on the count tested above.
    EXPECT_EQ(range.lines[6], "<control>Home key</control> configures minimal possible value, conversely "
                              "<control>End key</control> setups maximal one to the bottom limit. Hold "
                              "<control>Alt key</control> to apply remarked tasks to the top limit.");
    EXPECT_EQ(std::vector<std::string>(button.lines.begin(), button.lines.begin() + 4),
              std::vector<std::string>(tracker.lines.begin(), tracker.lines.begin() + 4));
    EXPECT_EQ(button.lines[4], "<control>Shift + left mouse button</control> or <control>double-click using left "
                               "mouse button</control> lets you edit the value as text.");
}
