// The kind descriptions of the graph editor and the vector editor.
#include "core/YXmlItem.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/graphs/YVector2DEditor.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

// Builds both editors in one window and writes each one's help twice, into a fresh item each time:
// before and after the control gets a help text of its own. The first item must hold the kind's
// title, description and number of sub-items but no info attribute; the second must hold the text
// that was set.
TEST(YGraphHelpTextsTest, TheEditorsDescribeTheirKindAndLeaveInfoToTheirOwnHelpText)
{
    YGuiEnvironment gui;
    auto* window = new YWindow(nullptr, YString("w"), YString("W"), 1);
    struct Case
    {
        YControl* control;
        const char* title;
        const char* description;
        int32_t lines;
    };
    const Case cases[] = {
        {new YGraphEditor(window, YString("graphs")), "Graph editor",
         "Graph editor will show and edit one or more graphs.", 4},
        {YVector2DEditor::CreateForXml(window), "Vector editor",
         "Vector editor is a simple control used to specify a 2D vector.", 1},
    };
    for (const Case& c : cases) {
        // Absence of info can be judged here because nothing was written to this item before.
        YXmlItem help{YString()};
        c.control->WriteHelp(&help);
        EXPECT_EQ(help.GetAttribute(YString("controlname")).ToStdString(), c.title);
        EXPECT_EQ(help.GetAttribute(YString("control")).ToStdString(), c.description);
        EXPECT_EQ(help.GetSubItemCount(), c.lines) << c.title;
        EXPECT_FALSE(help.HasAttribute(YString("info"))) << c.title;
        c.control->SetHelpText(YString("Own"));
        YXmlItem own{YString()};
        c.control->WriteHelp(&own);
        EXPECT_EQ(own.GetAttribute(YString("info")), YString("Own")) << c.title;
    }
}
