#include "core/YKeywordTable.h"

#include <gtest/gtest.h>

#include "support/YKeywordTableCheck.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {

const YKeywordTableCase kTables[] = {
    {"RangeMode", YRangeModeKeywords, 5, 2},
    {"NoteControllerMode", YNoteControllerModeKeywords, 6, 1},
    {"ThreadPriority", YThreadPriorityKeywords, 7, 1},
    {"EditorMode", YEditorModeKeywords, 3, 1},
    {"EnvelopePointType", YEnvelopePointTypeKeywords, 12, 2},
    {"EnvelopeSmoothingType", YEnvelopeSmoothingTypeKeywords, 2, 1},
    {"SignalGeneratorMode", YSignalGeneratorModeKeywords, 2, 1},
    {"HorizontalObjectLayout", YHorizontalObjectLayoutKeywords, 3, 1},
    {"VerticalObjectLayout", YVerticalObjectLayoutKeywords, 3, 2},
    {"BitmapFill", YBitmapFillKeywords, 4, 1},
    {"ColorOp", YColorOpKeywords, 17, 8},
    {"Alignment", YAlignmentKeywords, 11, 8},
    {"CaptionType", YCaptionTypeKeywords, 4, 1},
    {"ModalValue", YModalValueKeywords, 5, 2},
    {"CheckBoxState", YCheckBoxStateKeywords, 3, 1},
    {"StdCursor", YStdCursorKeywords, 14, 5},
    {"StdFont", YStdFontKeywords, 8, 6},
    {"StdBitmap", YStdBitmapKeywords, 5, 2},
    {"StdColor", YStdColorKeywords, 8, 3},
    {"ChannelMode", YChannelModeKeywords, 8, 2},
    {"LayoutCorner", YLayoutCornerKeywords, 8, 2},
    {"ControlType", YControlTypeKeywords, 22, 1},
    // The build rule gives 8 for these 27 keys (10 would need five more, unnamed entries).
    {"StyleMetric", YStyleMetricKeywords, 27, 8},
    {"StdIcon", YStdIconKeywords, 53, 11},
    {"LocaleLanguage", YLocaleLanguageKeywords, 142, 9},
    {"LocaleCountry", YLocaleCountryKeywords, 241, 10},
};

TEST(YKeywordTableTest, EveryTableBuildsWithItsPrefixAndFindsEveryName)
{
    for (const YKeywordTableCase& c : kTables)
        YCheckKeywordTable(c);
}

TEST(YKeywordTableTest, LookupsFoldCaseAndUnknownNamesAnswerZero)
{
    EXPECT_EQ(YStdFontKeywords.Find(YString("bold")), 1);
    EXPECT_EQ(YStdFontKeywords.Find(YString("BOLD")), 1);
    EXPECT_EQ(YStdFontKeywords.Find(YString("bolder")), 0);
    EXPECT_EQ(YVerticalObjectLayoutKeywords.Find(YString("BOTTOM")), 2);
    EXPECT_EQ(YStdIconKeywords.Find(YString("bullet2")), 45);
    EXPECT_EQ(YAlignmentKeywords.NameAt(3).ToStdString(), "yyy");
    EXPECT_TRUE(YAlignmentKeywords.NameAt(3).IsLiteral()); // borrowed, not copied
}

TEST(YKeywordTableTest, TheWorkedPlacementsComeOut)
{
    YVerticalObjectLayoutKeywords.Build();
    EXPECT_EQ(YVerticalObjectLayoutKeywords.GetSlots(), (std::vector<int32_t>{2, 0, 1}));
    EXPECT_EQ(YVerticalObjectLayoutKeywords.GetNext(), (std::vector<int32_t>{3, 3, 0}));
    EXPECT_EQ(YVerticalObjectLayoutKeywords.Hash(YString("Bottom")), 881);

    YEnvelopeSmoothingTypeKeywords.Build();
    EXPECT_EQ(YEnvelopeSmoothingTypeKeywords.GetSlots(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(YEnvelopeSmoothingTypeKeywords.GetNext(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(YEnvelopeSmoothingTypeKeywords.Find(YString("mode 2")), 1);
}

TEST(YKeywordTableTest, EmptyNameAnswersZeroWithoutBuilding)
{
    static const char* const names[] = {"one", "two", nullptr, "four"};
    YKeywordTableData table(names, 4);
    EXPECT_EQ(table.Find(YString()), 0);
    EXPECT_FALSE(table.IsBuilt());
    EXPECT_EQ(table.Find(YString("FOUR")), 3);
    EXPECT_TRUE(table.IsBuilt());
    EXPECT_TRUE(table.NameAt(2).IsEmpty()); // a null entry reads as ""
}

TEST(YKeywordTableTest, FirstBuildIsSafeWhenThreadsRace)
{
    for (int round = 0; round < 20; ++round) {
        static const char* const names[] = {"arrow", "wait", "cross", "ibeam", "link", "no", "pen",
                                            "eraser", "selection", "move", "size", "arrowud", "arrowlr", "hollow"};
        YKeywordTableData table(names, 14);
        std::atomic<bool> go{false};
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&, t] {
                while (!go.load())
                    ;
                for (int i = 0; i < 14; ++i) {
                    const int index = (i + t) % 14;
                    if (table.Find(YString(names[index])) != index)
                        ++wrong;
                }
            });
        }
        go = true;
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(wrong.load(), 0);
        EXPECT_EQ(table.GetPrefixLength(), 5);
    }
}

enum class TestFont
{
    Normal,
    Bold,
};

} // namespace

Y_KEYWORD_TABLE(TestFont, YStdFontKeywords);

namespace {

TEST(YKeywordTableTest, EnumerationsReachTheirTableThroughTheTemplate)
{
    EXPECT_EQ(YKeywordTable<TestFont>::Find(YString("Bold")), static_cast<int>(TestFont::Bold));
    EXPECT_EQ(YKeywordTable<TestFont>::NameAt(0).ToStdString(), "normal");
}

} // namespace
