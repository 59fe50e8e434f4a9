// The XML loader's registry as the start-up fills it: every element name and value type name
// is there and makes exactly its own class, and nothing else is registered.
#include "gui/core/xml/YXmlLoader.h"

#include "core/YLocale.h"
#include "core/YValue.h"
#include "core/YValueEnum.h"
#include "core/YValueNumber.h"
#include "core/YValueUnits.h"
#include "core/YXmlItem.h"
#include "dsp/YValueSignalGeneratorShape.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YColorButton.h"
#include "gui/controls/YColorEditor.h"
#include "gui/controls/YComboEdit.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YKnob.h"
#include "gui/controls/YMultiLineEdit.h"
#include "gui/controls/YProgressBar.h"
#include "gui/controls/YRepeaterButton.h"
#include "gui/controls/YRotator.h"
#include "gui/controls/YScrollBar.h"
#include "gui/controls/YSplitter.h"
#include "gui/controls/YStatics.h"
#include "gui/controls/YSwitcher.h"
#include "gui/controls/YTabSet.h"
#include "gui/controls/YTracker.h"
#include "gui/controls/YZoomer.h"
#include "gui/core/xml/YCreatorRegistry.h"
#include "gui/core/xml/YElementCreators.h"
#include "gui/core/layout/YGridLayout.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/core/control/YStdTypes.h"
#include "gui/core/xml/YValueCreators.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/graphs/YSignalGeneratorEditor.h"
#include "gui/graphs/YVector2DEditor.h"
#include "gui/lists/YDirectoryTree.h"
#include "gui/lists/YFileListBox.h"
#include "gui/lists/YFileSelector.h"
#include "gui/lists/YListBox.h"
#include "gui/lists/YMenuBar.h"
#include "gui/lists/YTreeControl.h"
#include "support/YGuiTestKit.h"
#include "system/YThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace {

// One expected row of the registry: an element name, the exact class it must make, and whether the
// new object lands in the parent's layouts or in its children.
struct Element
{
    const char* name;
    // A type_info can't be copied, so the row holds a type_index, which can be stored in a vector.
    std::type_index type;
    bool layout;
};

// The class is given once as a template argument, and the flag is fixed by the choice between this
// helper and ControlOf.
template <class T>
Element LayoutOf(const char* name)
{
    return {name, typeid(T), true};
}

template <class T>
Element ControlOf(const char* name)
{
    return {name, typeid(T), false};
}

// The table is built on the first call and then shared, so the pointers EntryNamed returns into it
// stay valid for the whole run.
const std::vector<Element>& Elements()
{
    // Ten layouts come first, then thirty-one controls. A new element needs a row here and a new
    // total in the count test. Names need not resemble the class: "overlay" makes YLayoutSwitch.
    static const std::vector<Element> elements = {
        LayoutOf<YLayoutGrid>("grid"),
        LayoutOf<YLayoutTop>("top"),
        LayoutOf<YLayoutLeft>("left"),
        LayoutOf<YLayoutRight>("right"),
        LayoutOf<YLayoutBottom>("bottom"),
        LayoutOf<YLayoutCorner>("corner"),
        LayoutOf<YLayoutVertical>("vertical"),
        LayoutOf<YLayoutHorizontal>("horizontal"),
        LayoutOf<YLayoutSwitch>("overlay"),
        LayoutOf<YLayoutOccupyBorder>("occupyborder"),
        ControlOf<YControl>("control"),
        ControlOf<YPanel>("panel"),
        ControlOf<YContainer>("container"),
        ControlOf<YStatic>("static"),
        ControlOf<YStaticMultiLine>("multilinestatic"),
        ControlOf<YButton>("button"),
        ControlOf<YRepeaterButton>("repeaterbutton"),
        ControlOf<YCheckBox>("checkbox"),
        ControlOf<YComboEdit>("comboedit"),
        ControlOf<YEdit>("edit"),
        ControlOf<YMultiLineEdit>("multilineedit"),
        ControlOf<YTabSet>("tabset"),
        ControlOf<YListBox>("listbox"),
        ControlOf<YTreeControl>("treecontrol"),
        ControlOf<YMenuBar>("menubar"),
        ControlOf<YProgressBar>("progressbar"),
        ControlOf<YScrollBar>("scrollbar"),
        ControlOf<YTracker>("tracker"),
        ControlOf<YRotator>("rotator"),
        ControlOf<YKnob>("knob"),
        ControlOf<YZoomer>("zoomer"),
        ControlOf<YSplitter>("splitter"),
        ControlOf<YSwitcher>("switcher"),
        ControlOf<YDirectoryTreeControl>("directorytree"),
        ControlOf<YColorEditor>("coloreditor"),
        ControlOf<YColorSelectButton>("colorselectbutton"),
        ControlOf<YFileListBox>("filelistbox"),
        ControlOf<YFileSelector>("fileselector"),
        ControlOf<YGraphEditor>("grapheditor"),
        ControlOf<YSignalGeneratorEditor>("signalgeneratoreditor"),
        ControlOf<YVector2DEditor>("vector2deditor"),
    };
    return elements;
}

// Unlike Element this has no layout flag, because a value creator returns its object instead of
// adding it to a parent.
struct ValueType
{
    const char* name;
    std::type_index type;
};

template <class T>
ValueType ValueOf(const char* name)
{
    return {name, typeid(T)};
}

const std::vector<ValueType>& ValueTypes()
{
    // "int" and "int32" name the same class, so the expected thirty counts names and not distinct
    // classes.
    static const std::vector<ValueType> values = {
        ValueOf<YValueNumber<int, int, 1, 0>>("int"),
        ValueOf<YValueNumber<int, int, 1, 0>>("int32"),
        ValueOf<YValueNumber<int64_t, int64_t, 1, 0>>("int64"),
        ValueOf<YValueNumber<short, int, 1, 0>>("int16"),
        ValueOf<YValueNumber<float, double, 0, 0>>("float"),
        ValueOf<YValueNumber<double, double, 0, 0>>("double"),
        ValueOf<YValueStepDouble>("stepdouble"),
        ValueOf<YValuePercents>("percents"),
        ValueOf<YValueSignalGeneratorShape>("signalgeneratorshape"),
        ValueOf<YValueFrequency>("frequency"),
        ValueOf<YValueFrequencyLog>("frequencylog"),
        ValueOf<YValueFrequencyLinear>("frequencylinear"),
        ValueOf<YValueVolume>("volume"),
        ValueOf<YValuePan>("panorama"),
        ValueOf<YValuePitch>("pitch"),
        ValueOf<YValueTimeMS>("timems"),
        ValueOf<YValueEnum<YStdIcon>>("stdicon"),
        ValueOf<YValueEnum<YStdBitmap>>("stdbitmap"),
        ValueOf<YValueEnum<YStdCursor>>("stdcursor"),
        ValueOf<YValueEnum<YStdFont>>("stdfont"),
        ValueOf<YValueEnum<YStdColor>>("stdcolor"),
        ValueOf<YValueEnum<YHorizontalObjectLayout>>("horizontalobjectlayout"),
        ValueOf<YValueEnum<YVerticalObjectLayout>>("verticalobjectlayout"),
        ValueOf<YValueEnum<YLocale::Language>>("language"),
        ValueOf<YValueEnum<YLocale::Country>>("country"),
        ValueOf<YValueEnum<YThread::Priority>>("threadpriority"),
        ValueOf<YValueEnum<YControlType>>("controltype"),
        ValueOf<YValueEnum<YCaptionType>>("captiontype"),
        ValueOf<YValueEnum<YModalValue>>("modalvalue"),
        ValueOf<YValueEnum<YCheckBoxState>>("checkboxstate"),
    };
    return values;
}

// Every creator record of the buckets.
template <std::size_t N>
std::vector<YCreatorRecord*> RecordsIn(const YCreatorRegistry::Bucket (&buckets)[N])
{
    // N is deduced from the array, so the number of buckets can change without touching the tests.
    // Records come out in bucket order, which says nothing about their names; repeated
    // registrations are kept, and the pointers still belong to the registry.
    std::vector<YCreatorRecord*> records;
    for (const YCreatorRegistry::Bucket& bucket : buckets)
        for (int32_t i = 0; i < bucket.GetCount(); ++i)
            records.push_back(bucket[i]);
    return records;
}

// The distinct names, sorted. Tests in one process may hand the start-up's registrations over
// again, which registers each name once more; the names stay the same.
template <class Names>
std::vector<std::string> Distinct(Names names)
{
    std::vector<std::string> sorted(names.begin(), names.end());
    // std::unique removes only neighbouring duplicates, so the sort has to come first: top, grid,
    // top becomes grid, top, top and then grid, top.
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
}

template <std::size_t N>
std::vector<std::string> NamesIn(const YCreatorRegistry::Bucket (&buckets)[N])
{
    // The names are copied into std::string, so the result does not depend on the records.
    std::vector<std::string> names;
    for (YCreatorRecord* record : RecordsIn(buckets))
        names.push_back(record->name.ToStdString());
    return Distinct(names);
}

// Works for both tables, since it needs only a name in each entry. A name entered twice in a table
// collapses here and makes the size check fail.
template <class Table>
std::vector<std::string> NamesOf(const Table& table)
{
    std::vector<std::string> names;
    for (const auto& entry : table)
        names.emplace_back(entry.name);
    return Distinct(names);
}

// Finds the row of a name, or gives null when the table has none. The caller must check for null
// before using the row.
template <class Table>
const typename Table::value_type* EntryNamed(const Table& table, const std::string& name)
{
    // The left side is a std::string, so the characters are compared and not the pointers.
    for (const auto& entry : table)
        if (name == entry.name)
            return &entry;
    return nullptr;
}

TEST(YXmlRegistryTest, HoldsTheFortyOneElementsAndThirtyValueTypesAndNothingElse)
{
    // The tables are checked first: a duplicated or dropped row would otherwise distort the
    // comparison with the registry.
    ASSERT_EQ(NamesOf(Elements()).size(), 41u);
    ASSERT_EQ(NamesOf(ValueTypes()).size(), 30u);
    // Filling the registry here makes the test independent of which tests ran before it.
    YControl::YXmlLoader::RegisterCreators();
    const YCreatorRegistry& registry = YCreatorRegistry::Get();
    // Both lists are sorted and free of duplicates, so plain equality catches a missing name as
    // well as an extra one.
    EXPECT_EQ(NamesIn(registry.elements), NamesOf(Elements()));
    EXPECT_EQ(NamesIn(registry.values), NamesOf(ValueTypes()));
}

TEST(YXmlRegistryTest, EachElementIsFoundAndCreatesTheClassItNames)
{
    YGuiEnvironment gui;
    for (const Element& element : Elements()) {
        SCOPED_TRACE(element.name);
        YXmlItem item(YString::BorrowStatic(element.name));
        // This loop covers the lookup by element name only. A lookup yields one record per name,
        // so creation is tested on the records themselves below.
        EXPECT_NE(YControl::YXmlLoader::FindCreator(item), nullptr);
    }
    // Every creator in the registry, so that no second one of a name makes another class.
    for (YCreatorRecord* record : RecordsIn(YCreatorRegistry::Get().elements)) {
        const std::string name = record->name.ToStdString();
        SCOPED_TRACE(name);
        const Element* element = EntryNamed(Elements(), name);
        // Stops the test at an unknown name, because the row is dereferenced further down.
        ASSERT_NE(element, nullptr);
        // A fresh root for each record makes the counts below speak of this one creation.
        YPanel root(nullptr, YString("root"), false);
        YXmlItem item(record->name);
        // The cast is unchecked: it relies on the element buckets holding element creators only,
        // just as the value buckets hold value creators.
        static_cast<YControl::YXmlLoader::Creator*>(record)->Create(&root, &item, false);
        if (element->layout) {
            ASSERT_EQ(root.layouts.GetCount(), 1);
            // typeid of the dereferenced object gives its dynamic class, so a class derived from
            // the expected one fails too. Comparing the names as text makes a failure show both
            // classes.
            EXPECT_STREQ(typeid(*root.layouts[0]).name(), element->type.name());
            // The other list must stay empty, so a layout is not also added as a child; the branch
            // for controls checks the reverse.
            EXPECT_EQ(root.children.GetCount(), 0);
        } else {
            ASSERT_EQ(root.children.GetCount(), 1);
            EXPECT_STREQ(typeid(*root.children[0]).name(), element->type.name());
            EXPECT_EQ(root.layouts.GetCount(), 0);
        }
    }
}

TEST(YXmlRegistryTest, EachValueTypeIsFoundAndCreatesTheClassItNames)
{
    for (const ValueType& type : ValueTypes()) {
        SCOPED_TRACE(type.name);
        YXmlItem item(YString("value"));
        // For values the "type" attribute selects the creator, while the element's own name
        // selects it for controls and layouts.
        item.SetAttribute(YString("type"), YString::BorrowStatic(type.name));
        // The caller owns the created value, so it is held by a unique_ptr and freed in each
        // round.
        std::unique_ptr<YValue> value(YControl::YXmlLoader::CreateValue(item));
        // The pointer is dereferenced for typeid next, so a null result must end the test here.
        ASSERT_NE(value, nullptr);
        EXPECT_STREQ(typeid(*value).name(), type.type.name());
    }
    // As with the elements, going through the records also reaches repeated registrations that a
    // lookup by name would hide.
    for (YCreatorRecord* record : RecordsIn(YCreatorRegistry::Get().values)) {
        const std::string name = record->name.ToStdString();
        SCOPED_TRACE(name);
        const ValueType* type = EntryNamed(ValueTypes(), name);
        ASSERT_NE(type, nullptr);
        YXmlItem item(YString("value"));
        item.SetAttribute(YString("type"), record->name);
        std::unique_ptr<YValue> value(static_cast<YControl::YXmlLoader::ValueCreator*>(record)->Create(item));
        ASSERT_NE(value, nullptr);
        EXPECT_STREQ(typeid(*value).name(), type->type.name());
    }
}

} // namespace
