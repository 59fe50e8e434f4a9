// Context help: the collector, the composed text, the request kinds and the HTML form.
#include "gui/core/control/YHelp.h"

#include "core/YContentData.h"
#include "core/YXmlItem.h"
#include "gui/core/control/YControl.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/core/window/YWindows.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The collector puts this in front of each entry, the first one included, so a collected text
// starts with it whenever it isn't empty.
const char* const kSeparator = "<justify><s/></justify>";
// Expected only after a text made by listing the children of a control that has no help text of
// its own.
const char* const kHint =
    "<p/><p><i><cgreen>Move mouse cursor on a control and press F1 to get detailed info about it. If the F1 key is "
    "captured by another application, try using Ctrl+F1, Shift+F1 or another combination.</cgreen></i></p>";
// Opens a table row and a cell that the composed text closes with </td></tr> after the last usage
// line, so the expected strings must add that ending themselves.
const char* const kUsageHeading =
    "<center invert=1 singleline=1><l2>General control usage</l2></center><tr><td><justify></justify>";
const char* const kMeaningHeading = "<center invert=1 singleline=1><l2>Control meaning</l2></center>";

// A control of a kind that describes itself, like a plain knob.
class Described : public YControl
{
public:
    // Keeps the bare pointers from the list, so the texts must outlive the control; the tests pass
    // string literals.
    Described(YControl* parentControl, const char* controlName, std::vector<const char*> usage)
        : YControl(parentControl, YString::FromAnsiOrEmpty(controlName)), lines(std::move(usage))
    {}
    void WriteHelp(YXmlItem* item) override
    {
        YControl::WriteHelp(item);
        item->SetAttribute(YString("controlname"), YString("Dial"));
        item->SetAttribute(YString("control"), YString("Dial turns."));
        // One sub-item per line, in list order. The composed text shows them as <li> entries after
        // the sentence from the "control" attribute.
        for (const char* line : lines)
            item->AddSubItem(YString("controlitem"))->Text = YString::FromAnsiOrEmpty(line);
    }
    std::vector<const char*> lines;
};

// A linked parameter with fixed answers. The two flags are independent, which lets the collector
// test try all four combinations.
class Link : public YControlLink
{
public:
    Link(const char* text, bool flag, bool captionButton) : description(text), enabled(flag), button(captionButton) {}
    YString GetDescription() const override { return YString::FromAnsiOrEmpty(description); }
    bool IsEnabled() const override { return enabled; }
    bool IsCaptionButton() const override { return button; }
    const char* description;
    bool enabled;
    bool button;
};

// Holds both what the recorder saw and what it should answer: generate and failDocumentation are
// set by a test, the other fields are results. Assigning a fresh Shown clears both kinds, so a
// test has to set its answers after a reset.
struct Shown
{
    int32_t runs = 0;
    bool withGenerate = false;
    YControl* owner = nullptr;
    std::string text;
    bool generate = false;
    YControl* documented = nullptr;
    bool failDocumentation = false;
    std::string error;
    YControl* errorOwner = nullptr;
};
Shown gShown;

// The help window, the documentation step and the error box, recorded.
class HelpRecorder final : public YGuiServicesStandIn
{
public:
    // The answer stands for the user's choice in the help window: true makes ShowHelp go on to the
    // documentation step, false ends the request there.
    bool RunHelpWindow(const YContentRef& content, YControl* owner, bool withGenerate) override
    {
        ++gShown.runs;
        gShown.withGenerate = withGenerate;
        gShown.owner = owner;
        gShown.text = content.GetText().ToStdString();
        return gShown.generate;
    }
    void ShowDocumentation(YControl* helped) override
    {
        // Recorded before the throw, so a test can still see which control was reached when the
        // step fails.
        gShown.documented = helped;
        if (gShown.failDocumentation)
            throw YException(YString(), YString("Cannot create the folder."));
    }
    void ReportError(const YString& message, YControl* owner) override
    {
        gShown.error = message.ToStdString();
        gShown.errorOwner = owner;
    }
};

// Composed text starts with the tag sets even when there is no help, so expectations on Compose
// need this wrapper, while those on Collect don't.
std::string Tagged(const std::string& body)
{
    return std::string(YHelpTagSets) + body;
}

std::string Entry(const char* text)
{
    return std::string(kSeparator) + text;
}

// A 100 x 100 window holding a panel with two labels and a button beside the panel.
class YHelpTest : public ::testing::Test
{
protected:
    YHelpTest()
    {
        // The record lives at namespace level and outlasts a single test, so it is cleared before
        // anything here can write to it.
        gShown = Shown();
        window = new YControl(nullptr, YString("w"));
        window->InitializeWindow(nullptr, YString("W"), 1, {500, 300}, {100, 100}, 0);
        // Rectangles hold inclusive corners: 0 to 99 covers the full 100 pixels.
        window->visibleRect = {0, 0, 99, 99};
        window->contentRect = window->visibleRect;
        panel = new YControl(window, YString("panel"));
        // The F1 test depends on this layout: (20, 20) falls on first, (45, 20) on second and (90,
        // 90) on bare window.
        YPlaceInWindow(panel, 10, 10, 60, 40);
        first = new YControl(panel, YString("first"));
        YPlaceInWindow(first, 5, 5, 20, 20);
        second = new YControl(panel, YString("second"));
        YPlaceInWindow(second, 30, 5, 20, 20);
        button = new YControl(window, YString("button"));
        YPlaceInWindow(button, 10, 60, 30, 20);
    }
    // Returns the text; the two optional outputs give ComposeHelp's own answer, whether there is
    // help to show, and the control whose help was used in the end.
    std::string Compose(YControl* control, bool* content = nullptr, YControl** helped = nullptr)
    {
        YString text;
        YControl* reached = nullptr;
        const bool shows = gui.windows->ComposeHelp(control, text, reached);
        if (content != nullptr)
            *content = shows;
        if (helped != nullptr)
            *helped = reached;
        return text.ToStdString();
    }
    std::string Collect(YControl* control) { return gui.windows->CollectHelpText(control).ToStdString(); }
    // Sends the key through the window's dispatch instead of calling ShowHelp, so finding the
    // control under the point is tested too. The key code is the same in all calls; only point and
    // modifiers vary.
    void KeyDown(int32_t x, int32_t y, uint8_t modifiers)
    {
        YSystemEvent event;
        event.type = YSystemEvent::KeyDown;
        event.x = x;
        event.y = y;
        event.keyCode = 0x70;
        event.modifiers = modifiers;
        window->DispatchEvent(&event);
    }

    // Declared before gui, so it is built before the environment and destroyed after it.
    HelpRecorder recorder;
    YGuiEnvironment gui;
    YControl* window = nullptr;
    YControl* panel = nullptr;
    YControl* first = nullptr;
    YControl* second = nullptr;
    YControl* button = nullptr;
};

} // namespace

TEST(YHelpHtmlTest, HelpMarkupBecomesSpansParagraphsAndHeadings)
{
    struct Case
    {
        const char* stml;
        const char* html;
    };
    // Tag names match in any letter case. A bare <p> turns into a line break and its closing tag
    // vanishes, l1 becomes h2, and both l2 and l3 become h1; the remaining help tags turn into
    // spans with the tag name as class.
    const Case cases[] = {
        // A plain label with a name and a value.
        {"<name>Gain</name> sets <value>0 dB</value>.",
         "<span class=\"name\">Gain</span> sets <span class=\"value\">0 dB</span>."},
        {"<P>One</P><p>Two</p>", "<br />One<br />Two"},
        {"<NAME>a</Name><l1>b</l1><l2>c</l2><l3>d</l3>", "<span class=\"name\">a</span><h2>b</h2><h1>c</h1><h1>d</h1>"},
        {"<cred>r</cred><cblue>b</cblue><cgreen>g</cgreen>",
         "<span class=\"cred\">r</span><span class=\"cblue\">b</span><span class=\"cgreen\">g</span>"},
        {"<shortcut>s</shortcut><shortcutnop>n</shortcutnop><control>c</control><range>r</range>",
         "<span class=\"shortcut\">s</span><span class=\"shortcutnop\">n</span><span class=\"control\">c</span>"
         "<span class=\"range\">r</span>"},
        {"<reference>r</reference><symbol>s</symbol><example>e</example>",
         "<span class=\"reference\">r</span><span class=\"symbol\">s</span><span class=\"example\">e</span>"},
        // Tags with attributes and other tags stay.
        {"<p align=1>x<b>y</b><center>z</center>", "<p align=1>x<b>y</b><center>z</center>"},
    };
    for (const Case& c : cases) {
        YString text = YString::FromAnsiOrEmpty(c.stml);
        // Converts in place, so the input is gone afterwards and the failure message prints c.stml
        // instead.
        ConvertHelpToHtml(text);
        EXPECT_EQ(text.ToStdString(), c.html) << c.stml;
    }
}

TEST(YHelpHtmlTest, TheTagSetsAreTheNineInTheirOrder)
{
    // Spelled out in full on purpose of comparison: the other tests build their expectations from
    // YHelpTagSets itself and would follow a changed order or tag without failing.
    EXPECT_EQ(std::string(YHelpTagSets),
              "<tagset name=\"name\"><b><cred></tagset><tagset name=\"shortcut\"><p><cgreen></tagset>"
              "<tagset name=\"shortcutnop\"><cgreen></tagset><tagset name=\"control\"><cgreen></tagset>"
              "<tagset name=\"value\"><cgreen></tagset><tagset name=\"reference\"><cred><i></tagset>"
              "<tagset name=\"symbol\"><cgreen></tagset><tagset name=\"example\"><i></tagset>"
              "<tagset name=\"range\"><cgreen></tagset>");
}

TEST_F(YHelpTest, TheCollectorListsCaptionButtonsThenParametersThenChildren)
{
    first->SetHelpText(YString("First"));
    second->SetHelpText(YString("Second"));
    button->SetHelpText(YString("Button"));
    // The window owns its links.
    window->AddLinkedParameter(new Link("Parameter", true, false));
    // Added between the enabled links, and the caption link after the plain one, so the expected
    // text shows that disabled links drop out and that caption buttons come first whatever the
    // order of adding.
    window->AddLinkedParameter(new Link("Quiet", false, false));
    window->AddLinkedParameter(new Link("Caption", true, true));
    window->AddLinkedParameter(new Link("Hidden caption", false, true));

    // The panel has no help of its own, so it contributes nothing until it passes help through.
    EXPECT_EQ(Collect(window), Entry("Caption") + Entry("Parameter") + Entry("Button"));
    // From here the window's list reaches into the panel, and its labels appear at the panel's
    // place, before the button.
    panel->helpGroup = 1;
    EXPECT_EQ(Collect(window),
              Entry("Caption") + Entry("Parameter") + Entry("First") + Entry("Second") + Entry("Button"));

    // Hidden children, children that do not take part and a group that lists nothing drop out.
    second->visible = 0;
    button->takesPartInHelp = 0;
    EXPECT_EQ(Collect(window), Entry("Caption") + Entry("Parameter") + Entry("First"));
    // First still has its text and is visible, but its group no longer lists it. The button is
    // already out, so only the window's two enabled links remain.
    panel->collectsHelp = 0;
    EXPECT_EQ(Collect(window), Entry("Caption") + Entry("Parameter"));
    // Stops the control's own links as well as its children, which leaves an empty string without
    // even a separator.
    window->collectsHelp = 0;
    EXPECT_EQ(Collect(window), "");
}

TEST_F(YHelpTest, NoHelpShowsNothingForF1AndTheApologyWhenAskedExplicitly)
{
    // Starts as true so that the check below proves ComposeHelp wrote false.
    bool content = true;
    // The text isn't empty even without help, so callers must go by the returned flag and not by
    // the length of the text.
    EXPECT_EQ(Compose(first, &content), Tagged(""));
    EXPECT_FALSE(content);

    // The first argument tells a silent request (0) from an explicit one (1); only the explicit
    // one opens a window when there is no help.
    gui.windows->ShowHelp(0, first);
    EXPECT_EQ(gShown.runs, 0);
    gui.windows->ShowHelp(1, first);
    EXPECT_EQ(gShown.runs, 1);
    EXPECT_FALSE(gShown.withGenerate);
    // The help window belongs to the top window, not to the label that was asked about.
    EXPECT_EQ(gShown.owner, window);
    EXPECT_EQ(gShown.text, "Sorry, no help is defined for this control.");

    // Without a control even an explicit request does nothing: the count stays at 1 from the call
    // before.
    gui.windows->ShowHelp(1, nullptr);
    EXPECT_EQ(gShown.runs, 1);
}

TEST_F(YHelpTest, TheSectionsFollowWhatTheDocumentHolds)
{
    auto* knob = new Described(window, "knob", {"Turn it.", "Wheel it."});
    // The description follows the heading directly, and only the usage lines are wrapped as list
    // items.
    const std::string usage = std::string(kUsageHeading) + "Dial turns.<li>Turn it.</li><li>Wheel it.</li></td></tr>";
    // Only a kind description: the usage section alone, without the meaning heading.
    EXPECT_EQ(Compose(knob), Tagged(usage));
    // Only an own help text: that text alone.
    first->SetHelpText(YString("<name>First</name>"));
    EXPECT_EQ(Compose(first), Tagged(Entry("<name>First</name>")));
    // Both: the meaning heading goes in front.
    knob->SetHelpText(YString("Own"));
    EXPECT_EQ(Compose(knob), Tagged(std::string(kMeaningHeading) + Entry("Own") + "<p/>" + usage));
    // A panel without help of its own lists its children, then the hint.
    second->SetHelpText(YString("Second"));
    // The panel's helpGroup is untouched here. That flag matters when a parent lists the panel,
    // not when the panel itself is the control asked about.
    EXPECT_EQ(Compose(panel), Tagged(Entry("<name>First</name>") + Entry("Second") + kHint));
}

TEST_F(YHelpTest, ParentHelpReplacesTheInfoAndKeepsTheUsageLinesInnermostFirst)
{
    // The chain is inner, panel, window: each control with usesParentHelp set hands the question
    // to its parent, and the window, without the flag, ends it.
    auto* inner = new Described(panel, "inner", {"Inner line."});
    inner->usesParentHelp = 1;
    inner->SetHelpText(YString("Inner"));
    panel->usesParentHelp = 1;
    window->SetHelpText(YString("Window"));
    YControl* helped = nullptr;
    const std::string text = Compose(inner, nullptr, &helped);
    EXPECT_EQ(helped, window);
    // The info comes from the window alone, so "Inner" is missing, while the description and usage
    // line of the inner control survive the climb.
    EXPECT_EQ(text, Tagged(std::string(kMeaningHeading) + Entry("Window") + "<p/>" + kUsageHeading +
                           "Dial turns.<li>Inner line.</li></td></tr>"));

    // Without the flag on the panel the chain stops there.
    panel->usesParentHelp = 0;
    Compose(inner, nullptr, &helped);
    // The panel is reached although it has no help text: the flag decides where the climb ends,
    // not whether help was found.
    EXPECT_EQ(helped, panel);
}

TEST_F(YHelpTest, F1AsksForTheHelpUnderThePointWhateverModifiersAreHeld)
{
    window->SetHelpText(YString("Window"));
    first->SetHelpText(YString("First"));
    const uint8_t modifiers[] = {0, YSystemEvent::Control, YSystemEvent::Shift, YSystemEvent::Alt,
                                 YSystemEvent::Control | YSystemEvent::Alt | YSystemEvent::Shift};
    for (const uint8_t held : modifiers) {
        // Clears the counts and also generate, which the previous round left true.
        gShown = Shown();
        // Empty space of the window: the window's own help.
        KeyDown(90, 90, held);
        EXPECT_EQ(gShown.runs, 1) << int(held);
        EXPECT_TRUE(gShown.withGenerate);
        EXPECT_EQ(gShown.owner, window);
        gShown = Shown();
        // Must come after the reset, which would otherwise turn it back to false and skip the
        // documentation step.
        gShown.generate = true;
        KeyDown(20, 20, held);
        EXPECT_EQ(gShown.runs, 1) << int(held);
        // The documentation is for the control under the point, while the help window's owner is
        // the top window.
        EXPECT_EQ(gShown.documented, first);
    }
    // Closed without "View in web browser": no documentation.
    gShown = Shown();
    KeyDown(20, 20, 0);
    EXPECT_EQ(gShown.documented, nullptr);
    // Over a control without help: nothing at all.
    KeyDown(45, 20, 0);
    // No reset since the press before, so 1 means that this last press opened nothing.
    EXPECT_EQ(gShown.runs, 1);
}

TEST_F(YHelpTest, AFailedDocumentationStepIsReportedOverTheHelpedControl)
{
    first->SetHelpText(YString("First"));
    // Needed to get to the documentation step at all; without it the failure set up next would
    // never happen.
    gShown.generate = true;
    gShown.failDocumentation = true;
    gui.windows->ShowHelp(0, first);
    EXPECT_EQ(gShown.documented, first);
    // ShowHelp catches the exception and passes on its message, the second constructor argument.
    // An exception that escaped would fail the test at the call above.
    EXPECT_EQ(gShown.error, "Cannot create the folder.");
    EXPECT_EQ(gShown.errorOwner, first);
}
