#pragma once
// The two ways a discrete value shows its entries for picking: a plain popup menu, or, for a
// long list whose entries fall into groups by their first word, a modal window of buttons with
// one column per group.
#include "core/YString.h"

#include <cstdint>
#include <vector>

class YControl;
class YMenu;
class YValue;

// The text up to its first space when it starts with an ASCII letter, else empty (which never
// matches another key).
YString GetValueListGroupKey(const YString& text);
// The group key of every entry of the value, in order.
std::vector<YString> GetValueListGroupKeys(const YValue& value);
// At least 20 entries with five neighbours in a row sharing one non-empty key.
bool UsesGroupedValueList(const std::vector<YString>& keys);
// The column of each entry in the grouped window: a group fills a column of its own, single
// entries between groups share one.
std::vector<int32_t> GetValueListColumns(const std::vector<YString>& keys);
// A new menu with one entry per value entry (its index as the entry value), in the value's
// column count.
YMenu* CreateValueListMenu(const YValue& value);
// Runs the grouped window at the mouse, owned by the control; the chosen entry, or -1 when the
// window closed otherwise.
int32_t RunGroupedValueList(YControl* control, const YValue& value, const std::vector<YString>& keys);
