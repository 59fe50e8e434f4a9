// Short arrays stored as numbered attributes, in both directions of a store context.
#include <gtest/gtest.h>

#include <string>

#include "core/YObject.h"
#include "core/YStoreContext.h"
#include "core/YXmlItem.h"
#include "support/YFailureMessage.h"

namespace {

std::string Attr(YXmlItem& item, const char* name)
{
    return item.GetAttribute(YString::BorrowStatic(name), YString("<none>")).ToStdString();
}

} // namespace

TEST(YArrayStoreTest, FloatsAreWrittenWithSixDecimalsAndReadBack)
{
    YStoreContext save("Steps");
    float values[] = {0.5f, -2.0f, 3.14159265f, 1e-7f};
    save.StoreFloatArray(values, 4, "Item", 0);
    YXmlItem& item = *save.GetItem();
    EXPECT_EQ(Attr(item, "Item0"), "0.500000");
    EXPECT_EQ(Attr(item, "Item1"), "-2.000000");
    EXPECT_EQ(Attr(item, "Item2"), "3.141593");
    EXPECT_EQ(Attr(item, "Item3"), "0.000000");

    float loaded[4] = {9, 9, 9, 9};
    YStoreContext load(false, &item);
    load.StoreFloatArray(loaded, 4, "Item", 0);
    EXPECT_FLOAT_EQ(loaded[0], 0.5f);
    EXPECT_FLOAT_EQ(loaded[1], -2.0f);
    EXPECT_NEAR(loaded[2], 3.141593f, 1e-6f);
    EXPECT_EQ(loaded[3], 0.0f);

    // Other first indexes shift the names; a count of 0 does nothing.
    YXmlItem shifted("s");
    YStoreContext(true, &shifted).StoreFloatArray(values, 2, "Item", 5);
    EXPECT_EQ(Attr(shifted, "Item5"), "0.500000");
    EXPECT_EQ(Attr(shifted, "Item6"), "-2.000000");
    EXPECT_EQ(shifted.GetAttributeCount(), 2);
    YStoreContext(true, &shifted).StoreFloatArray(values, 0, "X", 0);
    EXPECT_EQ(shifted.GetAttributeCount(), 2);
}

TEST(YArrayStoreTest, ThirtyTwoFloatsFromASparseItem)
{
    YXmlItem item("Steps");
    item.SetAttribute("Item3", YString("0.25"));
    item.SetAttribute("Item4", YString("abc"));
    item.GetSubItem("Item5")->SetAttribute("value", YString("2.0"));
    item.SetAttribute("Item5", YString("1.0"));
    float values[32];
    for (float& v : values)
        v = 7.0f;
    YStoreContext(false, &item).StoreFloatArray32(values, "Item", 0);
    for (int i = 0; i < 32; ++i) {
        const float expected = i == 3 ? 0.25f : (i == 5 ? 2.0f : 0.0f);
        EXPECT_EQ(values[i], expected) << i;
    }
}

TEST(YArrayStoreTest, ASubItemWithoutValueStopsTheLoad)
{
    YXmlItem item("Steps");
    item.SetAttribute("Item0", YString("1"));
    item.GetSubItem("Item1");
    float values[3] = {5, 5, 5};
    EXPECT_EQ(YFailureMessage([&] { YStoreContext(false, &item).StoreFloatArray(values, 3, "Item", 0); }),
              "Could not find required attribute (value).");
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(values[1], 5.0f);
    EXPECT_EQ(values[2], 5.0f);
}

TEST(YArrayStoreTest, BytesLeaveOutOnlyTheDefault)
{
    YXmlItem item("Steps");
    item.SetAttribute("Types0", 5); // left by an earlier store
    item.SetAttribute("Types2", 5);
    uint8_t types[] = {0, 1, 0, 2};
    YStoreContext(true, &item).StoreByteArray(types, 4, "Types", 0, 0);
    EXPECT_EQ(Attr(item, "Types0"), "<none>");
    EXPECT_EQ(Attr(item, "Types1"), "1");
    EXPECT_EQ(Attr(item, "Types2"), "<none>");
    EXPECT_EQ(Attr(item, "Types3"), "2");
    uint8_t back[4] = {9, 9, 9, 9};
    YStoreContext(false, &item).StoreByteArray(back, 4, "Types", 0, 0);
    EXPECT_EQ(std::string(back, back + 4), std::string(types, types + 4));

    // A non-zero value other than a non-zero default is written and survives.
    YXmlItem other("o");
    uint8_t two[] = {2, 1, 0, 0xFD};
    YStoreContext(true, &other).StoreByteArray(two, 4, "Types", 0, 1);
    EXPECT_EQ(Attr(other, "Types0"), "2");
    EXPECT_EQ(Attr(other, "Types1"), "<none>");
    EXPECT_EQ(Attr(other, "Types2"), "0");
    EXPECT_EQ(Attr(other, "Types3"), "-3"); // the signed value
    uint8_t reread[4] = {};
    YStoreContext(false, &other).StoreByteArray(reread, 4, "Types", 0, 1);
    EXPECT_EQ(std::string(reread, reread + 4), std::string(two, two + 4));
}

TEST(YArrayStoreTest, ByteTextsKeepTheirLowByte)
{
    YXmlItem item("Steps");
    const struct
    {
        const char* text;
        uint8_t expected;
    } cases[] = {{"300", 44}, {"-1", 255}, {"abc", 0}, {"12xyz", 12}, {"-", 0}};
    int i = 0;
    for (const auto& c : cases)
        item.SetAttribute(YString("B") + YString::FromInt(i++), YString::BorrowStatic(c.text));
    item.GetSubItem("B5")->SetAttribute("value", YString("7"));
    uint8_t values[7] = {1, 1, 1, 1, 1, 1, 1};
    YStoreContext(false, &item).StoreByteArray(values, 7, "B", 0, 99);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(values[k], cases[k].expected) << cases[k].text;
    EXPECT_EQ(values[5], 7);
    EXPECT_EQ(values[6], 99);
}
