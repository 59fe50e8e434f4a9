// Buttons and check boxes whose captions are markup: the icon cell, bold title and info of
// a button with information, the title over the info of a check box with information, and
// outside text that only shows literally once escaped.
#include "core/YXmlItem.h"
#include "gui/controls/YButtonWithInfo.h"
#include "gui/controls/YCheckBox.h"
#include "gui/core/stml/YSTML.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every run with text or an object of the container and of the cells of its rows, in order,
// as "text/font"; an object shows as "<obj>".
void CollectRuns(const YSTMLContainer& container, std::vector<std::string>& runs)
{
    for (const auto& item : container.items) {
        if (const auto* paragraph = dynamic_cast<const YSTMLParagraph*>(item.get())) {
            for (const YSTMLRun& run : paragraph->runs)
                if (run.object || !run.text.IsEmpty())
                    runs.push_back((run.object ? std::string("<obj>") : run.text.ToStdString()) + "/" +
                                   std::to_string(run.fontIndex));
        } else if (const auto* row = dynamic_cast<const YSTMLTableRow*>(item.get())) {
            for (const auto& cell : row->cells)
                CollectRuns(*cell, runs);
        }
    }
}

std::vector<std::string> Runs(const YContentRef& content)
{
    std::vector<std::string> runs;
    if (content && content->HasStml())
        CollectRuns(*content->GetStml(), runs);
    return runs;
}

YString Escaped(const char* text)
{
    const YXmlEntityTable entities;
    return YXmlEscapeEntities(entities, YString::CopyFromAnsi(text));
}

} // namespace

TEST(YRichCaptionTest, AButtonWithInfoShowsItsIconCellThenABoldTitleOverTheInfo)
{
    YControl parent(nullptr, YString("p"));
    YButtonWithInfo button(&parent, YString("b"), YString("Load"), YString("Reads a file."), 29);
    const YContentRef content = button.GetContent();
    ASSERT_TRUE(content->HasStml());
    EXPECT_EQ(content->alignment, 1);
    const YSTML& document = *content->GetStml();
    ASSERT_EQ(document.items.size(), 1u);
    const auto* row = dynamic_cast<const YSTMLTableRow*>(document.items[0].get());
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->cells.size(), 2u);
    // The left cell is as wide as the style's widest standard icon.
    EXPECT_EQ(row->cells[0]->width.kind, 2);
    EXPECT_EQ(row->cells[0]->padding, 3);
    EXPECT_TRUE(row->cells[1]->autoSize);
    EXPECT_EQ(Runs(content), (std::vector<std::string>{"<obj>/-1", "Load/1", "Reads a file./-1"}));

    // Without an icon the cell stays, empty.
    YButtonWithInfo plain(&parent, YString("c"), YString("Save"), YString("Writes."), -1);
    const auto* plainRow = dynamic_cast<const YSTMLTableRow*>(plain.GetContent()->GetStml()->items[0].get());
    ASSERT_NE(plainRow, nullptr);
    EXPECT_EQ(plainRow->cells.size(), 2u);
    EXPECT_EQ(plainRow->cells[0]->width.kind, 2);
    EXPECT_EQ(Runs(plain.GetContent()), (std::vector<std::string>{"Save/1", "Writes./-1"}));
}

TEST(YRichCaptionTest, ACheckBoxWithInfoShowsItsBoldTitleOverTheInfoAndReadsMarkup)
{
    YControl parent(nullptr, YString("p"));
    int8_t setting = 1;
    YCheckBoxWithInfo box(&parent, YString("c"), YString("Loud"), YString("Makes it <b>louder</b>."),
                          YValueBinding<int8_t>(&setting));
    const YContentRef content = box.GetContent();
    EXPECT_EQ(content->alignment, 1);
    EXPECT_EQ(box.GetCheckState(), 1);
    EXPECT_EQ(Runs(content), (std::vector<std::string>{"Loud/1", "Makes it /-1", "louder/1", "./-1"}));
}

TEST(YRichCaptionTest, EscapedOutsideTextShowsLiterally)
{
    YControl parent(nullptr, YString("p"));
    const YString name = Escaped("<b>Preset & co</b>");
    YButtonWithInfo button(&parent, YString("b"), name, Escaped("a<b"), -1);
    EXPECT_EQ(Runs(button.GetContent()), (std::vector<std::string>{"<b>Preset & co</b>/1", "a<b/-1"}));

    YCheckBoxWithInfo box(&parent, YString("c"), name, YString());
    EXPECT_EQ(Runs(box.GetContent()).at(0), "<b>Preset & co</b>/1");
}
