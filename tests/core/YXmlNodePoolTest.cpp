// A read document's nodes and strings: few heap blocks for many elements, and a pool that
// lives exactly as long as the last node or string carved from it, whoever frees it and in
// whatever order.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/YXmlItem.h"
#include "support/YAllocationCounter.h"
#include "support/YFailureMessage.h"
#include "support/YThreadsAtOnce.h"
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

// The heap blocks that loading the text into the item takes, once the run time's first-use
// allocations are out of the way.
int64_t HeapBlocksOfLoad(YXmlItem& item, const std::string& text)
{
    YXmlItem warm;
    LoadText(warm, text);
    YAllocationCounter::Scope scope;
    LoadText(item, text);
    return scope.Count();
}

// The names of the item's sub-items in order, checked against their sibling links, parent
// and level on the way.
std::string Children(const YXmlItem& item)
{
    std::string names;
    const YXmlItem* previous = nullptr;
    for (int32_t i = 0; i < item.GetSubItemCount(); ++i) {
        const YXmlItem* sub = item.GetSubItemAt(i);
        EXPECT_EQ(sub->GetParent(), &item);
        EXPECT_EQ(sub->GetLevel(), item.GetLevel() + 1);
        EXPECT_EQ(sub->GetPreviousSibling(), previous);
        if (previous != nullptr) {
            EXPECT_EQ(previous->GetNextSibling(), sub);
        }
        previous = sub;
        names += (names.empty() ? "" : " ") + sub->Name.ToStdString();
    }
    if (previous != nullptr) {
        EXPECT_EQ(previous->GetNextSibling(), nullptr);
    }
    return names;
}

} // namespace

TEST(YXmlNodePoolTest, ChildListsCostNoHeapBlockEach)
{
    constexpr int Groups = 300;
    std::string text = "<state>";
    for (int i = 0; i < Groups; ++i)
        text += "<g><a/><b/><c/></g>";
    text += "</state>";
    YXmlItem item;
    const int64_t blocks = HeapBlocksOfLoad(item, text);
    ASSERT_EQ(item.GetSubItemCount(), Groups);
    EXPECT_EQ(Children(item).size(), 2u * Groups - 1);
    EXPECT_EQ(Children(*item.GetSubItemAt(Groups - 1)), "a b c");
    // A list of its own for each group would be 300 blocks.
    EXPECT_LT(blocks, Groups / 10) << blocks;
}

TEST(YXmlNodePoolTest, ReadChildListsChangeAsAnyOther)
{
    const std::string text = "<state v=\"1\"><g><a/><b/><c/><b/></g><h><x k=\"&lt;1&gt;\"><y/></x></h><i><a/></i>"
                             "<j><a/><b/></j><k/></state>";
    YXmlItem item;
    LoadText(item, text);
    ASSERT_EQ(Children(item), "g h i j k");
    YXmlItem* g = item.GetSubItemAt(0);
    YXmlItem* h = item.GetSubItemAt(1);
    YXmlItem* i = item.GetSubItemAt(2);
    YXmlItem* j = item.GetSubItemAt(3);
    EXPECT_EQ(Children(*g), "a b c b");
    EXPECT_EQ(Children(*h->GetSubItemAt(0)), "y");
    EXPECT_EQ(h->GetSubItemAt(0)->GetAttribute("k"), YString("<1>"));

    g->AddSubItem("d");
    EXPECT_EQ(Children(*g), "a b c b d");
    g->GetSubItemAt(2)->Delete();
    EXPECT_EQ(Children(*g), "a b b d");
    g->RemoveSubItems("b");
    EXPECT_EQ(Children(*g), "a d");
    h->GetSubItemAt(0)->GetSubItemAt(0)->Delete();
    EXPECT_EQ(Children(*h->GetSubItemAt(0)), "");
    i->CopySubItems(*j, &item, 1);
    EXPECT_EQ(Children(*i), "a a b");
    j->ClearSubItems();
    EXPECT_EQ(Children(*j), "");
    j->AddSubItem("e");
    EXPECT_EQ(Children(*j), "e");
    item.GetSubItem("k")->Assign(*g);
    EXPECT_EQ(Children(*item.GetSubItemAt(4)), "a d");
    EXPECT_EQ(Children(item), "g h i j g");

    // The read strings outlive the tree with their own references only.
    YString kept = i->GetSubItemAt(2)->Name;
    YString value = item.GetAttribute("v");
    item.ClearSubItems();
    EXPECT_EQ(Children(item), "");
    EXPECT_EQ(kept.GetRefCount(), 1);
    EXPECT_EQ(kept, YString("b"));
    EXPECT_EQ(value, YString("1"));
}

TEST(YXmlNodePoolTest, AFailedReadKeepsTheElementsReadSoFar)
{
    YXmlItem broken;
    YMemoryStream stream;
    const std::string text = "<root><a><b/><c x=\"1\"/></a><d><e/></wrong></d></root>";
    stream.Write(text.data(), static_cast<int32_t>(text.size()));
    stream.Seek(0, YStreamOrigin::Begin);
    EXPECT_EQ(YExpectFailure(256, [&] { broken.Load(stream); }),
              "Invalid file contents. Invalid closing element name.");
    EXPECT_EQ(Children(broken), "a d");
    EXPECT_EQ(Children(*broken.GetSubItemAt(0)), "b c");
    EXPECT_EQ(Children(*broken.GetSubItemAt(1)), "e");
}

TEST(YXmlNodePoolTest, AReadElementCostsAboutOneHeapBlock)
{
    constexpr int Elements = 400;
    YXmlItem item;
    const int64_t blocks = HeapBlocksOfLoad(item, Document(Elements));
    ASSERT_EQ(item.GetSubItemCount(), Elements);
    EXPECT_EQ(item.GetSubItemAt(7)->GetAttribute("Value"), YString("0.7"));
    // A block per item, per attribute and per attribute array would be six per element; the
    // pool's chunks are a few dozen.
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

TEST(YXmlNodePoolTest, DistinctValuesCostNoHeapBlockEach)
{
    constexpr int Elements = 400;
    std::string text = "<state>";
    for (int i = 0; i < Elements; ++i)
        text += "<p Name=\"gain " + std::to_string(i) + "\" Value=\"" + std::to_string(i * 7) + "\"/>";
    text += "</state>";
    YXmlItem item;
    const int64_t blocks = HeapBlocksOfLoad(item, text);
    ASSERT_EQ(item.GetSubItemCount(), Elements);
    EXPECT_EQ(item.GetSubItemAt(399)->GetAttribute("Name"), YString("gain 399"));
    EXPECT_EQ(item.GetSubItemAt(399)->GetAttribute("Value"), YString("2793"));
    // Two new strings per element would be 800 blocks of their own.
    EXPECT_LT(blocks, Elements / 4) << blocks;
}

TEST(YXmlNodePoolTest, StringsOutliveTheirTreeOnAnyThread)
{
    // More nodes than a small release table takes, shared and distinct values, a decoded one.
    std::string text = "<state Title=\"a &amp; b\">";
    for (int i = 0; i < 600; ++i)
        text +=
            "<p Name=\"Input gain\" Index=\"" + std::to_string(i) + "\" Value=\"0." + std::to_string(i % 10) + "\"/>";
    text += "<note>some text</note></state>";
    auto* item = new YXmlItem();
    LoadText(*item, text);
    YString root = item->Name;
    YString title = item->GetAttribute("Title");
    YString shared = item->GetSubItemAt(7)->GetAttribute("Value");
    YString element = item->GetSubItemAt(8)->Name;
    YString note = item->GetSubItemAt(600)->Text;
    std::vector<YString> indices;
    for (int i = 0; i < 600; ++i)
        indices.push_back(item->GetSubItemAt(i)->GetAttribute("Index"));

    std::thread remover([item] { delete item; });
    remover.join();
    // Each kept string holds exactly its own reference: the tree gave back all of its own.
    for (const YString* kept : {&root, &title, &shared, &element, &note}) {
        EXPECT_EQ(kept->GetRefCount(), 1) << kept->ToStdString();
        EXPECT_EQ(kept->GetCapacityBytes(), YString(kept->ToStdU16()).GetCapacityBytes()) << kept->ToStdString();
    }
    EXPECT_EQ(root, YString("state"));
    EXPECT_EQ(title, YString("a & b"));
    EXPECT_EQ(shared, YString("0.7"));
    EXPECT_EQ(element, YString("p"));
    EXPECT_EQ(note, YString("some text"));
    // Changed in place within their room, or moved once they outgrow it.
    shared.Delete(0, 1);
    EXPECT_EQ(shared, YString(".7"));
    title += YString(", and a good deal more than that");
    EXPECT_EQ(title, YString("a & b, and a good deal more than that"));

    // The last holders let go on several threads at once.
    YRunOnThreadsAtOnce(4, [&indices](int t) {
        for (size_t i = static_cast<size_t>(t); i < indices.size(); i += 4) {
            EXPECT_EQ(indices[i], YString::FromInt(static_cast<int32_t>(i)));
            indices[i] = YString();
        }
    });
}
