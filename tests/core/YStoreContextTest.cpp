// One Store routine per class, working in both directions through a store context.
#include <gtest/gtest.h>

#include <string>

#include "core/YStoreContext.h"
#include "core/YXmlItem.h"
#include "system/YMemoryStream.h"

namespace {

// A nested settings object of the usual shape: defaults left out, one section, optional
// numbered slots.
struct Filter
{
    double cutoff = 1000.0;
    bool enabled = false;

    void Store(YStoreContext& context)
    {
        YXmlItem& item = *context.Item;
        if (context.IsStoring()) {
            item.SetAttribute("Cutoff", cutoff);
            if (enabled)
                item.SetAttribute("Enabled", 1);
            else
                item.RemoveAttribute("Enabled");
            return;
        }
        cutoff = item.HasAttribute("Cutoff") ? item.GetCachedAttribute().ToDouble() : 1000.0;
        enabled = item.HasAttribute("Enabled") && item.GetCachedAttribute().ToInt64() != 0;
    }
};

struct Settings
{
    YString name = "Init";
    int64_t mode = 0;
    float gain = 0.5f;
    Filter filter;
    bool slotUsed[3] = {false, false, false};
    float steps[4] = {};

    void Store(YStoreContext& context)
    {
        YXmlItem& item = *context.Item;
        if (context.IsStoring()) {
            item.SetAttribute("Name", name);
            if (mode != 0)
                item.SetAttribute("Mode", mode);
            else
                item.RemoveAttribute("Mode");
            item.SetAttribute("Gain", gain);
        } else {
            name = item.HasAttribute("Name") ? item.GetCachedAttribute() : YString("Init");
            mode = item.HasAttribute("Mode") ? item.GetCachedAttribute().ToInt64() : 0;
            gain = item.HasAttribute("Gain") ? static_cast<float>(item.GetCachedAttribute().ToDouble()) : 0.5f;
        }
        YStoreContext section(context.IsStoring(), item.GetSubItem("Filter"));
        filter.Store(section);
        for (int i = 0; i < 3; ++i) {
            YString key = YString("Slot") + YString::FromInt(i);
            if (context.IsStoring()) {
                if (slotUsed[i])
                    item.GetSubItem(key)->SetAttribute("On", 1);
                else
                    item.RemoveSubItems(key);
            } else {
                slotUsed[i] = item.HasSubItem(key) && item.GetCachedSubItem()->GetAttribute("On") == YString("1");
            }
        }
        context.StoreFloatArray(steps, 4, "Item", 0);
    }
};

// Every setting away from its default.
Settings Changed()
{
    Settings s;
    s.name = "Lead";
    s.mode = 3;
    s.gain = 0.25f;
    s.filter.cutoff = 440.5;
    s.filter.enabled = true;
    s.slotUsed[1] = true;
    s.steps[2] = 0.75f;
    return s;
}

void ExpectSame(const Settings& actual, const Settings& expected)
{
    EXPECT_EQ(actual.name, expected.name);
    EXPECT_EQ(actual.mode, expected.mode);
    EXPECT_EQ(actual.gain, expected.gain);
    EXPECT_EQ(actual.filter.cutoff, expected.filter.cutoff);
    EXPECT_EQ(actual.filter.enabled, expected.filter.enabled);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(actual.slotUsed[i], expected.slotUsed[i]) << i;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(actual.steps[i], expected.steps[i]) << i;
}

} // namespace

TEST(YStoreContextTest, AFullContextStoresAndAPairLoadsTheSameShape)
{
    Settings saved = Changed();

    YStoreContext context("settings");
    EXPECT_TRUE(context.IsStoring());
    EXPECT_EQ(context.GetItem(), context.GetRoot());
    EXPECT_EQ(context.GetRoot()->Name, YString("settings"));
    saved.Store(context);
    EXPECT_EQ(context.GetAttribute("Name"), YString("Lead"));
    EXPECT_EQ(context.GetAttribute("Nothing"), YString());

    // Through the packed state form and back.
    YMemoryStream state;
    context.GetRoot()->SavePacked(state);
    state.Seek(0, YStreamOrigin::Begin);
    YXmlItem document;
    ASSERT_TRUE(document.LoadPacked(state));

    Settings loaded;
    YStoreContext pair(false, &document);
    EXPECT_TRUE(pair.IsLoading());
    EXPECT_EQ(pair.GetRoot(), nullptr);
    loaded.Store(pair);
    ExpectSame(loaded, saved);

    // A pair around a section loads the nested object as the full chain does.
    Filter alone;
    YStoreContext section(false, document.GetSubItem("Filter"));
    alone.Store(section);
    EXPECT_EQ(alone.cutoff, 440.5);
    EXPECT_TRUE(alone.enabled);
}

TEST(YStoreContextTest, DefaultsAreLeftOutAndAnEmptyItemLoadsDefaults)
{
    Settings defaults;
    YStoreContext context("Settings");
    defaults.Store(context);
    YXmlItem* root = context.GetRoot();
    EXPECT_EQ(root->GetSubItemCount(), 1); // just the section
    EXPECT_FALSE(root->HasAttribute("Mode"));
    EXPECT_EQ(root->GetRequiredSubItem("Filter")->GetAttributeCount(), 1);

    Settings changed = Changed();
    YXmlItem empty("empty");
    YStoreContext pair(false, &empty);
    changed.Store(pair);
    ExpectSame(changed, Settings());
    // Loading created the missing section empty.
    EXPECT_NE(empty.FindSubItem("Filter"), nullptr);
}
