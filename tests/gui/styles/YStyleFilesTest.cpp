#include "gui/styles/YStyleFiles.h"

#include <gtest/gtest.h>

#include "support/YFailureMessage.h"
#include "support/YScratchFolder.h"

namespace {

YString Y(const std::string& text)
{
    return YString::CopyFromAnsi(text.c_str());
}

} // namespace

TEST(YStyleFilesTest, TheWantedStyleThenDefaultThenTheFirstInNameOrder)
{
    struct Case
    {
        std::vector<std::string> files;
        std::string wanted;
        std::string chosen;
    };
    const Case cases[] = {
        {{"Default.yrf", "Blue.yrf"}, "Blue", "Blue"},
        {{"Default.yrf", "Blue.yrf"}, "", "Default"},
        {{"Default.yrf", "Blue.yrf"}, "Missing", "Default"},
        // Neither exists: the first of the others, capitals not first, without its extension.
        {{"Zeta.yrf", "alpha.yrf", "Aardvark.txt", "0.yrfx"}, "Missing", "alpha"},
    };
    for (const Case& c : cases) {
        YScratchFolder styles;
        for (const std::string& file : c.files)
            styles.Write(file, "x");
        YString chosen;
        const YString file = YChooseStyleFile(Y(styles.Windows()), Y(c.wanted), chosen);
        EXPECT_EQ(chosen.ToStdString(), c.chosen) << c.wanted;
        EXPECT_EQ(file.ToStdString(), styles.Windows(c.chosen + ".yrf"));
    }
}

TEST(YStyleFilesTest, AFolderWithoutStyleFilesFails)
{
    YScratchFolder styles;
    styles.Write("readme.txt", "x");
    YString chosen;
    for (const std::string& folder : {styles.Windows(), styles.Windows("absent")})
        EXPECT_EQ(YFailureMessage([&] { YChooseStyleFile(Y(folder), YString("Default"), chosen); }),
                  "No styles are available. Please reinstall the software.");
}
