// A read document's nodes: few heap blocks for many elements, and a pool that lives exactly
// as long as the last node carved from it, whoever frees it and in whatever order.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "core/YXmlItem.h"
#include "support/YAllocationCounter.h"
#include "system/YMemoryStream.h"

namespace {

// Elements of four attributes whose values repeat, as plug-in states hold them.
std::string Document(int elements)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<state>\n";
    for (int i = 0; i < elements; ++i)
        text += "\t<p Max=\"24\" Min=\"-24\" Name=\"Input gain\" Value=\"0." + std::to_string(i % 10) + "\"/>\n";
    return text + "</state>\n";
}

void LoadText(YXmlItem& item, const std::string& text)
{
    YMemoryStream stream;
    stream.Write(text.data(), static_cast<int32_t>(text.size()));
    stream.Seek(0, YStreamOrigin::Begin);
    ASSERT_TRUE(item.Load(stream));
}

} // namespace

TEST(YXmlNodePoolTest, AReadElementCostsAboutOneHeapBlock)
{
    constexpr int Elements = 400;
    const std::string text = Document(Elements);
    YXmlItem warm;
    LoadText(warm, text); // the run time's first-use allocations stay out of the count
    YXmlItem item;
    int64_t blocks = 0;
    {
        YAllocationCounter::Scope scope;
        LoadText(item, text);
        blocks = scope.Count();
    }
    ASSERT_EQ(item.GetSubItemCount(), Elements);
    EXPECT_EQ(item.GetSubItemAt(7)->GetAttribute("Value"), YString("0.7"));
    // A block per item, per attribute and per attribute array would be six per element; the
    // pool's chunks and the growth of the root's sub-item list are a few dozen.
    EXPECT_LT(blocks, Elements / 4) << blocks;
}

TEST(YXmlNodePoolTest, NodesOutliveTheReaderAndGoInAnyOrder)
{
    YXmlItem item;
    LoadText(item, Document(50));
    // Changes after the load mix heap nodes into the pooled tree.
    YXmlItem* first = item.GetSubItemAt(0);
    first->SetAttribute("Extra", 1);
    first->RemoveAttribute("Min");
    item.GetSubItemAt(1)->Delete();
    item.AddSubItem("added")->SetAttribute("Value", 2);
    item.RemoveSubItems("added");
    ASSERT_EQ(item.GetSubItemCount(), 49);
    EXPECT_EQ(first->GetAttribute("Extra"), YString("1"));

    // The rest of the tree goes on another thread while this one loads a new document.
    auto* other = new YXmlItem();
    LoadText(*other, Document(50));
    std::thread remover([other] { delete other; });
    LoadText(item, Document(20));
    remover.join();
    EXPECT_EQ(item.GetSubItemCount(), 20);
    item.ClearSubItems();
    EXPECT_EQ(item.GetSubItemCount(), 0);
}
