#include "gui/core/xml/YValueCreators.h"

#include "core/YValueEnum.h"
#include "core/YValueUnits.h"
#include "core/YXmlItem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

std::unique_ptr<YValue> Create(const char* type, std::initializer_list<std::pair<const char*, const char*>> keys = {})
{
    YXmlItem item(YString("value"));
    if (type)
        item.SetAttribute(YString("type"), YString::BorrowStatic(type));
    for (const auto& key : keys)
        item.SetAttribute(YString::BorrowStatic(key.first), YString::BorrowStatic(key.second));
    return std::unique_ptr<YValue>(YControl::YXmlLoader::CreateValue(item));
}

} // namespace

TEST(YValueCreatorsTest, TypeNamesIgnoreCase)
{
    auto value = Create("Double", {{"id", "mix"}, {"value", "25"}});
    auto* number = dynamic_cast<YValueNumber<double, double, 0, 0>*>(value.get());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetName(), YString("mix"));
    EXPECT_EQ(number->GetValue(), 25);
    EXPECT_DOUBLE_EQ(number->GetSmallStep(), 0.1);

    EXPECT_EQ(Create("nosuchtype"), nullptr);
    try {
        Create(nullptr);
        FAIL() << "no exception";
    } catch (const YException& e) {
        EXPECT_EQ(e.GetMessage(), YString("Could not find required attribute (type)."));
    }
}

TEST(YValueCreatorsTest, StartingStates)
{
    EXPECT_EQ(Create("frequencylog")->GetDisplayText(), YString("100 Hz"));
    EXPECT_EQ(Create("pitch")->GetDisplayText(), YString("+1.00"));
    EXPECT_EQ(Create("volume")->GetDisplayText(), YString("0.00 dB"));
    EXPECT_EQ(Create("threadpriority", {{"value", "high"}})->GetDisplayText(), YString("High"));
    EXPECT_EQ(Create("stdcolor")->GetCount(), 8);
    EXPECT_EQ(Create("country")->GetCount(), 241);

    // The steps stay those of the starting range.
    auto wide = Create("int", {{"min", "0"}, {"max", "1000"}});
    auto* number = dynamic_cast<YValueNumber<int, int, 1, 0>*>(wide.get());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetSmallStep(), 1);
    EXPECT_EQ(number->GetLargeStep(), 10);
    using Int16 = YValueNumber<short, int, 1, 0>;
    using Int32 = YValueNumber<int, int, 1, 0>;
    EXPECT_NE(dynamic_cast<Int32*>(Create("INT32").get()), nullptr);
    EXPECT_NE(dynamic_cast<Int16*>(Create("int16").get()), nullptr);

    auto time = Create("timems");
    auto* ms = dynamic_cast<YValueTimeMS*>(time.get());
    ASSERT_NE(ms, nullptr);
    EXPECT_EQ(ms->GetSmallStep(), static_cast<double>(0.001f));
    EXPECT_EQ(ms->GetLargeStep(), static_cast<double>(0.01f));
    EXPECT_EQ(ms->GetDisplayText(), YString("1000 ms"));

    auto step = Create("stepdouble", {{"step", "0.5"}, {"value", "1.3"}});
    step->Clip();
    EXPECT_EQ(step->ToString(), YString("1.500000"));
    EXPECT_EQ(Create("signalgeneratorshape")->GetDisplayText(), YString("Sine"));
}

TEST(YValueCreatorsTest, CreatorsAddedOnOneThreadWhileAnotherLooksUpStayConsistent)
{
    // A creator of its own, added again and again while values are made on another thread:
    // the list grows (and moves) under the reader unless both sides take its lock.
    class Custom : public YControl::YXmlLoader::ValueCreator
    {
    public:
        Custom() : ValueCreator(YString("custom-type-never-asked")) {}
        YValue* Create(YXmlItem&) override { return nullptr; }
    };
    Create("int"); // the library's own creators are registered on the first use
    std::atomic<bool> done{false};
    std::thread adder([&] {
        for (int i = 0; i < 300; ++i)
            YControl::YXmlLoader::AddValueCreator(new Custom());
        done.store(true);
    });
    int made = 0;
    for (int i = 0; i < 200 || !done.load(); ++i) {
        made += Create("double") != nullptr;
        made += Create("nosuchtype") != nullptr;
    }
    adder.join();
    EXPECT_GE(made, 200); // every "double" found, no unknown type made
    EXPECT_NE(Create("volume"), nullptr);
}
