#include "gui/controls/YValueList.h"

#include "core/YValue.h"
#include "gui/controls/YButton.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/core/window/YWindowSystem.h"
#include "gui/lists/YMenu.h"

namespace {

constexpr size_t kMinimalGroupedCount = 20;
// Entries in a row with one key that make a list worth grouping.
constexpr int32_t kGroupRun = 5;
// The grouped window's buttons end its modal run with this plus their entry.
constexpr int32_t kFirstEntryResult = 100;

bool SameKey(const YString& a, const YString& b)
{
    return a.GetLength() != 0 && a == b;
}

} // namespace

YString GetValueListGroupKey(const YString& text)
{
    if (text.GetLength() == 0)
        return {};
    const char16_t first = text[0];
    if (!((first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z')))
        return {};
    const int space = text.Find(u' ');
    return space < 0 ? text : text.Mid(0, space);
}

std::vector<YString> GetValueListGroupKeys(const YValue& value)
{
    const int count = value.GetCount();
    std::vector<YString> keys;
    keys.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const YContentRef content = value.GetContentByIndex(i);
        keys.push_back(content ? GetValueListGroupKey(content->GetText()) : YString());
    }
    return keys;
}

bool UsesGroupedValueList(const std::vector<YString>& keys)
{
    if (keys.size() < kMinimalGroupedCount)
        return false;
    int32_t run = 1;
    for (size_t i = 1; i < keys.size(); ++i) {
        run = SameKey(keys[i], keys[i - 1]) ? run + 1 : 1;
        if (run >= kGroupRun)
            return true;
    }
    return false;
}

std::vector<int32_t> GetValueListColumns(const std::vector<YString>& keys)
{
    std::vector<int32_t> columns(keys.size(), 0);
    int32_t column = 0;
    int32_t run = 1;
    for (size_t j = 1; j < keys.size(); ++j) {
        if (SameKey(keys[j], keys[j - 1])) {
            ++run;
        } else if (run > 0) {
            ++column;
            run = 0;
        } else if (j + 1 < keys.size() && SameKey(keys[j], keys[j + 1])) {
            ++column;
        }
        columns[j] = column;
    }
    return columns;
}

YMenu* CreateValueListMenu(const YValue& value)
{
    auto* menu = new YMenu(nullptr, YString());
    const int count = value.GetCount();
    for (int i = 0; i < count; ++i)
        menu->AddItem(new YMenuItem(value.GetContentByIndex(i), i));
    if (const int columns = value.GetListColumnCount(); columns > 0)
        menu->SetColumnCount(columns);
    return menu;
}

int32_t RunGroupedValueList(YControl* control, const YValue& value, const std::vector<YString>& keys)
{
    YString name = control->GetName();
    name += YString::BorrowStatic("Menu");
    YWindowMenu window(name);
    const std::vector<int32_t> columns = GetValueListColumns(keys);
    YLayout* layout = nullptr;
    int32_t current = -1;
    for (size_t j = 0; j < columns.size(); ++j) {
        if (columns[j] != current) {
            layout = new YLayoutLeft(&window);
            current = columns[j];
        }
        const auto entry = static_cast<int32_t>(j);
        auto* button = new YButton(&window, YString::FromInt(entry), value.GetContentByIndex(entry));
        button->modalValue = entry + kFirstEntryResult;
        layout->AddControl(button);
    }
    window.UpdateMinimalSizes();
    YVector2DT<int32_t> point;
    if (YWindowSystem* system = window.GetWindowSystem())
        system->GetCursorPos(point);
    window.MoveWindowTo(point);
    const int32_t result = window.ShowModal(control);
    return result >= kFirstEntryResult ? result - kFirstEntryResult : -1;
}
