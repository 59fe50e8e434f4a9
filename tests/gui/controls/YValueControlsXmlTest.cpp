// The XML elements of the value controls: each makes its class, and the "value" and
// "maxvalue" children become the values it owns.
#include "core/YXmlItem.h"
#include "gui/controls/YKnob.h"
#include "gui/controls/YRotator.h"
#include "gui/controls/YStatics.h"
#include "gui/controls/YSwitcher.h"
#include "gui/controls/YTracker.h"
#include "gui/core/xml/YXmlLoader.h"
#include "support/YGuiTestKit.h"
#include "system/YMemoryStream.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>

// Loads a panel with one control element from memory and checks the class, the text shown and the
// ownership of the child it creates. An element without a value child must still give a control,
// with empty text and no ownership.
TEST(YValueControlsXmlTest, EachElementMakesItsControlWithTheValuesOfItsChildren)
{
    static std::once_flag registered;
    // The registration is global and outlasts the test, so running the test again in the same
    // process must not add it twice.
    std::call_once(registered, [] { YControl::YXmlLoader::AddLayerRegistration(&YRegisterControlCreators); });
    YGuiEnvironment environment;
    struct Case
    {
        const char* xml;
        int32_t type;
        const char* text;
    };
    // Knob is written in both cases to show that element names ignore case. The tracker's text
    // puts the smaller number first although its value is 60 and its maxvalue 20.
    const Case cases[] = {
        {R"(<Knob><value type="int" min="0" max="10" default="3"/></Knob>)", YKnob::TypeKnob, "3"},
        {R"(<tracker><value type="int" default="60"/><maxvalue type="int" default="20"/></tracker>)",
         YTracker::TypeTracker, "20 .. 60"},
        {R"(<rotator><value type="int" default="7"/></rotator>)", YRotator::TypeRotator, "7"},
        {R"(<switcher><value type="modalvalue"/></switcher>)", YSwitcher::TypeSwitcher, "none"},
        {R"(<knob/>)", YKnob::TypeKnob, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        const std::string xml = std::string("<panel>") + c.xml + "</panel>";
        YMemoryStream stream;
        stream.Write(xml.data(), static_cast<int32_t>(xml.size()));
        // Writing leaves the position at the end, where loading would find nothing.
        stream.Seek(0, YStreamOrigin::Begin);
        YXmlItem item;
        ASSERT_TRUE(item.Load(stream));
        YPanel root(nullptr, YString("root"), false);
        root.LoadFromXml(&item);
        ASSERT_EQ(root.children.GetCount(), 1);
        auto* control = dynamic_cast<YControlValue*>(root.children[0]);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->controlType, c.type);
        EXPECT_EQ(control->GetContent().GetText().ToStdString(), c.text);
        EXPECT_EQ(control->HasFlag(YControlValue::FlagOwnsValue), control->GetValue() != nullptr);
    }
}
