#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/YPluginChannelNames.h"
#include "system/YByteArray.h"

namespace {

using Names = std::vector<std::string>;

Names Texts(const YStringList& list)
{
    Names out;
    for (const YString& s : list) {
        const YByteArray bytes = s.ToAnsi(false);
        out.emplace_back(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
    }
    return out;
}

Names Numbered(const std::string& prefix)
{
    Names out;
    for (int n = 0; n < 8; ++n)
        out.push_back(prefix + std::to_string(n));
    return out;
}

Names Join(Names a, const Names& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(YPluginChannelNames, StereoAndSurroundGroups)
{
    struct Case
    {
        int32_t groups;
        bool surround;
        int32_t channels;
        Names inputs;
        Names outputs;
    } cases[] = {
        {1, false, 2, {"In L", "In R"}, {"Out L", "Out R"}},
        {2, false, 2, {"In L", "In R", "Sidechain L", "Sidechain R"}, {"Out L", "Out R"}},
        {3,
         false,
         2,
         {"In L", "In R", "Sidechain L 1", "Sidechain R 1", "Sidechain L 2", "Sidechain R 2"},
         {"Out L", "Out R"}},
        {1, true, 8, Numbered("In "), Numbered("Out ")},
        {2, true, 8, Join(Numbered("In "), Numbered("Sidechain ")), Numbered("Out ")},
        {3, true, 8, Join(Join(Numbered("In "), Numbered("Sidechain 1 ")), Numbered("Sidechain 2 ")), Numbered("Out ")},
    };
    for (const Case& c : cases) {
        YStringList inputs, outputs;
        EXPECT_EQ(YBuildPluginChannelNames(c.groups, c.surround, inputs, outputs), c.channels);
        EXPECT_EQ(Texts(inputs), c.inputs) << c.groups << (c.surround ? " surround" : " stereo");
        EXPECT_EQ(Texts(outputs), c.outputs) << c.groups << (c.surround ? " surround" : " stereo");
    }
}

TEST(YPluginChannelNames, NamesAreAppended)
{
    YStringList inputs, outputs;
    inputs.Add(YString("Existing"));
    YBuildPluginChannelNames(1, false, inputs, outputs);
    EXPECT_EQ(Texts(inputs), (Names{"Existing", "In L", "In R"}));
}

} // namespace
