// The XML item tree: sorted attributes, lookups and caches, sub-item lists, copies, mixing and
// the iterators.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/YObject.h"
#include "core/YSharedRandom.h"
#include "core/YXmlItem.h"
#include "support/YFailureMessage.h"

namespace {

std::string Str(const YString& s)
{
    return s.ToStdString();
}

std::vector<std::string> AttributeNames(const YXmlItem& item)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < item.GetAttributeCount(); ++i)
        names.push_back(Str(item.GetAttributeAt(i).Name));
    return names;
}

std::vector<std::string> SubItemNames(const YXmlItem& item)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < item.GetSubItemCount(); ++i)
        names.push_back(Str(item.GetSubItemAt(i)->Name));
    return names;
}

// Parent, level and both sibling links of every sub-item agree with the list, recursively.
void ExpectConsistent(const YXmlItem& item)
{
    const int32_t count = item.GetSubItemCount();
    for (int32_t i = 0; i < count; ++i) {
        const YXmlItem* sub = item.GetSubItemAt(i);
        EXPECT_EQ(sub->GetParent(), &item);
        EXPECT_EQ(sub->GetLevel(), item.GetLevel() + 1);
        EXPECT_EQ(sub->GetPreviousSibling(), i > 0 ? item.GetSubItemAt(i - 1) : nullptr);
        EXPECT_EQ(sub->GetNextSibling(), i + 1 < count ? item.GetSubItemAt(i + 1) : nullptr);
        ExpectConsistent(*sub);
    }
}

} // namespace

TEST(YXmlItemTest, AttributeNamesCompareWithoutCaseAndStaySorted)
{
    YXmlItem item("root");
    item.SetAttribute("Gain", 1);
    item.SetAttribute("gain", 2);
    ASSERT_EQ(item.GetAttributeCount(), 1);
    EXPECT_EQ(Str(item.GetAttributeAt(0).Name), "Gain");
    EXPECT_EQ(Str(item.GetAttribute("GAIN")), "2");

    YXmlItem ordered("root");
    for (const char* name : {"b", "A", "c", "\xc3"}) // the last one sorts after every letter
        ordered.SetAttribute(YString::BorrowStatic(name), YString("x"));
    ordered.RemoveAttribute("\xc3");
    EXPECT_EQ(AttributeNames(ordered), (std::vector<std::string>{"A", "b", "c"}));
    ordered.RemoveAttribute("B");
    ordered.RemoveAttribute("missing");
    EXPECT_EQ(AttributeNames(ordered), (std::vector<std::string>{"A", "c"}));

    // Accented letters fold to their base letter.
    YXmlItem accents("root");
    accents.SetAttribute(YString(u"\u00e9t\u00e9"), YString("1"));
    EXPECT_TRUE(accents.HasAttribute("ETE"));
}

TEST(YXmlItemTest, TypedSettersWriteLocaleFreeText)
{
    struct Case
    {
        const char* expected;
        void (*set)(YXmlItem&);
    };
    const Case cases[] = {
        {"0.333333333333", [](YXmlItem& i) { i.SetAttribute("v", 1.0 / 3.0); }},
        {"0.1", [](YXmlItem& i) { i.SetAttribute("v", 0.1); }},
        {"-1.5e-07", [](YXmlItem& i) { i.SetAttribute("v", -1.5e-7); }},
        {"0.500000", [](YXmlItem& i) { i.SetAttribute("v", 0.5f); }},
        {"-7", [](YXmlItem& i) { i.SetAttribute("v", int32_t(-7)); }},
        {"1", [](YXmlItem& i) { i.SetAttribute("v", true); }},
        {"-9223372036854775808", [](YXmlItem& i) { i.SetAttribute("v", INT64_MIN); }},
        {"18446744073709551615", [](YXmlItem& i) { i.SetAttribute("v", UINT64_MAX); }},
    };
    for (const Case& c : cases) {
        YXmlItem item("root");
        c.set(item);
        EXPECT_EQ(Str(item.GetAttribute("v")), c.expected);
    }
}

TEST(YXmlItemTest, LookupsAndCaches)
{
    YXmlItem item("root");
    item.SetAttribute("a", YString("1"));
    EXPECT_EQ(Str(item.GetAttribute("b", "dflt")), "dflt");

    EXPECT_TRUE(item.HasAttribute("A"));
    EXPECT_EQ(Str(item.GetCachedAttribute()), "1");
    EXPECT_FALSE(item.HasAttribute("b"));
    EXPECT_EQ(YFailureMessage([&] { item.GetCachedAttribute(); }),
              "There is no attribute in the cache. Previous call to HasAttribute probably did not succeed.");
    // Removing the cached attribute empties the cache.
    EXPECT_TRUE(item.HasAttribute("a"));
    item.RemoveAttribute("a");
    EXPECT_THROW(item.GetCachedAttribute(), YException);

    EXPECT_EQ(YFailureMessage([&] { item.GetRequiredAttribute("Speed"); }),
              "Could not find required attribute (Speed).");
    EXPECT_EQ(YFailureMessage([&] { item.GetRequiredSubItem("Preset"); }), "Could not find required subitem (Preset).");

    YXmlItem* sub = item.GetSubItem("Sub");
    EXPECT_TRUE(item.HasSubItem("SUB"));
    EXPECT_EQ(item.GetCachedSubItem(), sub);
    EXPECT_FALSE(item.HasSubItem("other"));
    EXPECT_EQ(YFailureMessage([&] { item.GetCachedSubItem(); }),
              "There is no subitem in the cache. Previous call to HasSubItem probably did not succeed.");
    EXPECT_TRUE(item.HasSubItem("Sub"));
    item.RemoveSubItems("sub");
    EXPECT_THROW(item.GetCachedSubItem(), YException);
}

TEST(YXmlItemTest, GetSubItemAppendsOnceAndLinksSiblings)
{
    YXmlItem root("root");
    YXmlItem* first = root.GetSubItem("Section");
    EXPECT_EQ(root.GetSubItem("SECTION"), first);
    YXmlItem* second = root.AddSubItem("Section");
    YXmlItem* third = root.GetSubItem("Other");
    EXPECT_NE(second, first);
    EXPECT_EQ(root.FindSubItem("section"), first);
    EXPECT_EQ(root.FindSubItem("none"), nullptr);
    EXPECT_EQ(third->GetLevel(), 1);
    EXPECT_EQ(third->GetSubItem("Deep")->GetLevel(), 2);
    ExpectConsistent(root);

    root.GetSubItem("Tail");
    root.RemoveSubItems("section");
    EXPECT_EQ(SubItemNames(root), (std::vector<std::string>{"Other", "Tail"}));
    ExpectConsistent(root);

    third->Delete();
    EXPECT_EQ(SubItemNames(root), (std::vector<std::string>{"Tail"}));
    ExpectConsistent(root);
    root.ClearSubItems();
    EXPECT_EQ(root.GetSubItemCount(), 0);
}

TEST(YXmlItemTest, FindSubItemWithAttributeComparesValuesWithoutCase)
{
    YXmlItem root("root");
    root.AddSubItem("preset")->SetAttribute("name", YString("Alpha"));
    YXmlItem* beta = root.AddSubItem("Preset");
    beta->SetAttribute("name", YString("Beta"));
    root.AddSubItem("other")->SetAttribute("name", YString("beta"));
    EXPECT_EQ(root.FindSubItemWithAttribute("PRESET", "Name", "BETA"), beta);
    EXPECT_EQ(root.FindSubItemWithAttribute("preset", "name", "gamma"), nullptr);
}

TEST(YXmlItemTest, AssignMakesAnIndependentDeepCopy)
{
    auto* source = new YXmlItem("src");
    source->Text = "text";
    source->SetAttribute("x", 1);
    YXmlItem* a = source->GetSubItem("a");
    a->SetAttribute("y", 2);
    a->GetSubItem("a1")->GetSubItem("a11")->Text = "leaf";
    a->GetSubItem("a2");
    source->GetSubItem("b");

    YXmlItem holder("holder");
    YXmlItem* copy = holder.GetSubItem("copy");
    copy->GetSubItem("dropped");
    copy->SetAttribute("gone", 1);
    copy->Assign(*source);
    delete source;

    EXPECT_EQ(Str(copy->Name), "src");
    EXPECT_EQ(copy->GetParent(), &holder);
    EXPECT_EQ(copy->GetLevel(), 1);
    EXPECT_EQ(AttributeNames(*copy), (std::vector<std::string>{"x"}));
    EXPECT_EQ(SubItemNames(*copy), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Str(copy->GetSubItem("a")->GetSubItem("a1")->GetSubItem("a11")->Text), "leaf");
    EXPECT_EQ(copy->GetSubItem("a")->GetSubItem("a1")->GetSubItem("a11")->GetLevel(), 4);
    ExpectConsistent(holder);

    // A copy of one's own descendant does not read freed memory.
    YXmlItem* inner = copy->GetSubItem("a");
    copy->Assign(*inner);
    EXPECT_EQ(Str(copy->Name), "a");
    EXPECT_EQ(SubItemNames(*copy), (std::vector<std::string>{"a1", "a2"}));
    ExpectConsistent(holder);

    // Nor does a copy of one's own ancestor walk the tree it is growing.
    YXmlItem* a1 = copy->GetSubItem("a1");
    a1->Assign(holder);
    EXPECT_EQ(Str(a1->Name), "holder");
    EXPECT_EQ(SubItemNames(*a1), (std::vector<std::string>{"a"})); // the former copy
    EXPECT_EQ(SubItemNames(*a1->GetSubItem("a")), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(SubItemNames(*a1->GetSubItem("a")->GetSubItem("a1")), (std::vector<std::string>{"a11"}));
    ExpectConsistent(holder);

    YXmlItem* a2 = a1->GetSubItem("a")->GetSubItem("a2");
    a2->CopySubItems(holder, a2->GetParent(), a2->GetLevel());
    EXPECT_EQ(SubItemNames(*a2), (std::vector<std::string>{"a"}));
    ExpectConsistent(holder);
}

TEST(YXmlItemTest, RandomMixConsumesTheMatchedSubItems)
{
    for (uint32_t seed : {1u, 7u, 12345u, 0xdeadbeefu}) {
        YSharedRandom::SetState(seed);
        YXmlItem mine("p");
        mine.GetSubItem("a")->SetAttribute("v", 1);
        mine.GetSubItem("b")->SetAttribute("v", 1);
        YXmlItem other("p");
        other.GetSubItem("a")->SetAttribute("v", 2);
        other.GetSubItem("b")->SetAttribute("v", 2);
        YXmlItem* extra = other.GetSubItem("extra");
        extra->SetAttribute("w", 3);
        extra->GetSubItem("child");
        other.SetAttribute("z", 9);

        mine.RandomMix(other, true);
        EXPECT_EQ(SubItemNames(other), (std::vector<std::string>{"extra"}));
        ExpectConsistent(other);
        ExpectConsistent(mine);
        // An appended extra comes without its sub-items.
        if (YXmlItem* copied = mine.FindSubItem("extra")) {
            EXPECT_EQ(Str(copied->GetAttribute("w")), "3");
            EXPECT_EQ(copied->GetSubItemCount(), 0);
        }
        for (const char* name : {"a", "b"}) {
            const std::string v = Str(mine.FindSubItem(YString::BorrowStatic(name))->GetAttribute("v"));
            EXPECT_TRUE(v == "1" || v == "2") << v;
        }
    }
}

TEST(YXmlItemTest, IteratorsVisitInDocumentOrder)
{
    YXmlItem root("root");
    for (const char* name : {"resource", "xresource", "resourceEq", "res", "RESOURCEx", "Item", "item"})
        root.AddSubItem(YString::BorrowStatic(name));

    YXmlItemPrefixIterator prefix(&root, "resource");
    std::vector<std::string> seen;
    while (YXmlItem* item = prefix.Next())
        seen.push_back(Str(item->Name));
    EXPECT_EQ(seen, (std::vector<std::string>{"resource", "resourceEq", "RESOURCEx"}));
    EXPECT_EQ(prefix.Next(), nullptr);

    YXmlItemIterator named;
    named.Start(&root, "ITEM");
    EXPECT_EQ(YFailureMessage([&] { named.Current(); }), "XML item iterator has not been initialized.");
    EXPECT_EQ(Str(named.Next()->Name), "Item");
    EXPECT_EQ(Str(named.Current()->Name), "Item");
    EXPECT_EQ(Str(named.Next()->Name), "item");
    EXPECT_EQ(named.Next(), nullptr);
    EXPECT_THROW(named.Current(), YException);
}

TEST(YXmlItemTest, TreeWalkCanRemoveItemsAndStillVisitTheirFollowers)
{
    // Empty leaves (no attributes, no sub-items) are removed during the walk.
    YXmlItem root("root");
    root.AddSubItem("e1");
    YXmlItem* k1 = root.AddSubItem("k1");
    k1->SetAttribute("a", 1);
    k1->AddSubItem("e2");
    k1->AddSubItem("e3");
    k1->AddSubItem("k2")->SetAttribute("a", 1);
    root.AddSubItem("e4");
    root.AddSubItem("k3")->SetAttribute("a", 1);

    YXmlTreeIterator walk;
    walk.Start(&root);
    EXPECT_EQ(walk.Current(), &root);
    std::vector<std::string> kept;
    while (YXmlItem* item = walk.Next()) {
        if (item->GetAttributeCount() == 0 && item->GetSubItemCount() == 0)
            walk.RemoveCurrent();
        else
            kept.push_back(Str(item->Name));
    }
    EXPECT_EQ(kept, (std::vector<std::string>{"k1", "k2", "k3"}));
    EXPECT_EQ(SubItemNames(root), (std::vector<std::string>{"k1", "k3"}));
    EXPECT_EQ(SubItemNames(*k1), (std::vector<std::string>{"k2"}));
    ExpectConsistent(root);
    EXPECT_THROW(walk.Current(), YException);

    // Removing an item that has its own entry on the stack drops its subtree from the walk.
    walk.Start(&root);
    kept.clear();
    while (YXmlItem* item = walk.Next()) {
        kept.push_back(Str(item->Name));
        if (Str(item->Name) == "k1")
            walk.RemoveCurrent();
    }
    EXPECT_EQ(kept, (std::vector<std::string>{"k1", "k3"}));
}
