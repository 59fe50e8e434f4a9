// Saving and restoring a control's state: its collapsed bit, its linked boolean settings, a
// window's geometry and the state of its children, kept in a ".winstate" file per window.
#include "gui/core/control/YControl.h"

#include "core/YBoundary.h"
#include "core/YFormatter.h"
#include "core/YList.h"
#include "core/YPath.h"
#include "core/YTranslate.h"
#include "core/YXmlItem.h"
#include "gui/core/control/YStyle.h"
#include "gui/core/window/YWindowSystem.h"
#include "system/YFile.h"
#include "system/YModule.h"

#include <algorithm>
#include <climits>

namespace {

const YString CollapsedKey("collapsed");
const YString PositionXKey("windowposx");
const YString PositionYKey("windowposy");
const YString MaximizedKey("maximized");
const YString SizeXKey("windowsizex");
const YString SizeYKey("windowsizey");

// A stored key as a decimal integer clamped to 32 bits, so that arithmetic on it in 64 bits
// never overflows whatever the file holds; the default when the key is absent.
int64_t ReadKey(YXmlItem& item, const YString& key, int64_t defaultValue)
{
    if (!item.HasAttribute(key))
        return defaultValue;
    return std::clamp<int64_t>(item.GetAttribute(key).ToInt64(10), INT32_MIN, INT32_MAX);
}

YBoolSetting* SavedSetting(YControlLink* link)
{
    auto* setting = dynamic_cast<YBoolSetting*>(link);
    return setting != nullptr && setting->saved && setting->value != nullptr ? setting : nullptr;
}

// A child whose name cannot be an element name is kept as <childstate name="..." ...>.
const YString NamedChildElement("childstate");
const YString NamedChildKey("name");

bool IsNameStart(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'_' || c == U':' || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || c == 0x200C || c == 0x200D || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c)
{
    return IsNameStart(c) || c == U'-' || c == U'.' || (c >= U'0' && c <= U'9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || c == 0x203F || c == 0x2040;
}

// An XML name, which the writer puts out as it stands and the reader takes back whole.
bool IsElementName(const YString& name)
{
    const int32_t length = name.GetLength();
    if (length == 0)
        return false;
    for (int32_t i = 0; i < length; ++i) {
        const bool first = i == 0;
        char32_t c = name[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (name[i + 1] - 0xDC00);
            ++i;
        }
        if (!(first ? IsNameStart(c) : IsNameChar(c)))
            return false;
    }
    return true;
}

// Names match as the item's own look-ups match them.
bool SameName(const YString& a, const YString& b)
{
    return a.GetLength() == b.GetLength() && YCompareNames(a, b) == 0;
}

bool IsNamedChildItem(YXmlItem& item)
{
    return SameName(item.Name, NamedChildElement) && item.HasAttribute(NamedChildKey);
}

// The sub-item holding a child's state: named after the child, or for a name that cannot be
// an element's the "childstate" item carrying it.
YXmlItem* FindChildItem(YXmlItem& item, const YString& childName)
{
    const bool named = IsElementName(childName);
    for (int32_t i = 0; i < item.GetSubItemCount(); ++i) {
        YXmlItem* sub = item.GetSubItemAt(i);
        if (named ? SameName(sub->Name, childName) && !IsNamedChildItem(*sub)
                  : IsNamedChildItem(*sub) && SameName(sub->GetAttribute(NamedChildKey), childName))
            return sub;
    }
    return nullptr;
}

// Files written before kept every child as an element of its name; one the reader could take
// back is still read.
YXmlItem* FindChildItemToLoad(YXmlItem& item, const YString& childName)
{
    YXmlItem* sub = FindChildItem(item, childName);
    if (sub == nullptr && !IsElementName(childName))
        for (int32_t i = 0; i < item.GetSubItemCount() && sub == nullptr; ++i)
            if (SameName(item.GetSubItemAt(i)->Name, childName))
                sub = item.GetSubItemAt(i);
    return sub;
}

// The reader would stop at an element or a key whose name is no XML name: such a state is
// not written at all.
void CheckNames(const YXmlItem& item)
{
    const auto check = [](const YString& name) {
        if (!IsElementName(name))
            throw YException(
                YString("YControl::SaveStateToFile"),
                YFormatter(YTranslate(YString("The window state cannot keep the name \"{0}\"."))).Arg(name).ToString());
    };
    check(item.Name);
    for (int32_t i = 0; i < item.GetAttributeCount(); ++i)
        check(item.GetAttributeAt(i).Name);
    for (int32_t i = 0; i < item.GetSubItemCount(); ++i)
        CheckNames(*item.GetSubItemAt(i));
}

} // namespace

bool YControl::SaveState(YXmlItem* item)
{
    auto guard = LockShared();
    bool wrote = false;
    if (collapsible) {
        item->SetAttribute(CollapsedKey, collapsed ? 1 : 0);
        wrote = true;
    }
    for (YControlLink* link : linkedObjects)
        if (YBoolSetting* setting = SavedSetting(link)) {
            item->SetAttribute(setting->name, *setting->value != 0 ? 1 : 0);
            wrote = true;
        }
    if (IsTopWindow()) {
        if (saveWindowPos) {
            item->SetAttribute(PositionXKey, x);
            item->SetAttribute(PositionYKey, y);
            wrote = true;
        }
        if (saveWindowSize) {
            if (IsWindowMaximized()) {
                item->SetAttribute(MaximizedKey, 1);
            } else {
                item->RemoveAttribute(MaximizedKey);
                item->SetAttribute(SizeXKey, width);
                item->SetAttribute(SizeYKey, height);
            }
            wrote = true;
        }
    }
    if (saveSubControlState)
        for (YControl* child : children) {
            if (!child->enableSaveState)
                continue;
            // Two children of one name share a sub-item: one that writes nothing must not
            // take the other's keys with it.
            const YString childName = child->GetName();
            YXmlItem* sub = FindChildItem(*item, childName);
            const bool existed = sub != nullptr;
            const bool named = IsElementName(childName);
            if (!existed)
                sub = item->AddSubItem(named ? childName : NamedChildElement);
            if (child->SaveState(sub)) {
                // After the child's keys: a child may clear its item first.
                if (!named)
                    sub->SetAttribute(NamedChildKey, childName);
                wrote = true;
            } else if (!existed) {
                sub->Delete();
            }
        }
    return wrote;
}

void YControl::LoadState(YXmlItem* item)
{
    auto guard = LockExclusive();
    if (collapsible)
        SetCollapsed(ReadKey(*item, CollapsedKey, 0) != 0);
    if (saveSubControlState)
        for (YControlLink* link : linkedObjects)
            if (YBoolSetting* setting = SavedSetting(link))
                setting->Load(*item);
    if (IsTopWindow() && (saveWindowPos || saveWindowSize))
        LoadWindowGeometry(*item);
    if (saveSubControlState)
        for (YControl* child : children)
            if (child->enableSaveState)
                if (YXmlItem* sub = FindChildItemToLoad(*item, child->GetName()))
                    child->LoadState(sub);
}

void YControl::LoadWindowGeometry(YXmlItem& item)
{
    if (ReadKey(item, MaximizedKey, 0) != 0) {
        MaximizeWindow();
        positionRestored = 1;
        return;
    }
    if (!item.HasAttribute(PositionXKey))
        return;
    int64_t left = ReadKey(item, PositionXKey, x);
    int64_t top = ReadKey(item, PositionYKey, y);
    if (!arrangedOnce)
        UpdateMinimalSizes();
    const int64_t w = ReadKey(item, SizeXKey, width);
    const int64_t h = ReadKey(item, SizeYKey, height);
    // A size below one pixel is as unusable as a place off the monitor.
    if (w < 1 || h < 1)
        return;
    int64_t right = left + w - 1;
    int64_t bottom = top + h - 1;

    YRectangle area;
    if (YWindowSystem* system = GetWindowSystem()) {
        const YVector2DT<int32_t> point{static_cast<int32_t>(left), static_cast<int32_t>(top)};
        system->GetWorkArea(area, &point);
    }
    const int64_t areaWidth = int64_t{area.right} - area.left + 1;
    const int64_t areaHeight = int64_t{area.bottom} - area.top + 1;
    if (areaWidth < 1 || areaHeight < 1)
        return;
    if (left < -areaWidth || top < -areaHeight || right >= 2 * areaWidth || bottom >= 2 * areaHeight)
        return;

    // Into the work area, keeping the size; then never left of or above the screen's origin.
    auto pullIn = [](int64_t& low, int64_t& high, int64_t areaLow, int64_t areaHigh) {
        if (high > areaHigh) {
            low -= high - areaHigh;
            high = areaHigh;
        }
        if (low < areaLow) {
            high += areaLow - low;
            low = areaLow;
        }
        if (low < 0) {
            high -= low;
            low = 0;
        }
    };
    pullIn(left, right, area.left, area.right);
    pullIn(top, bottom, area.top, area.bottom);

    x = static_cast<int32_t>(left);
    y = static_cast<int32_t>(top);
    width = static_cast<int32_t>(std::min(right - left + 1, areaWidth));
    height = static_cast<int32_t>(std::min(bottom - top + 1, areaHeight));
    int32_t boundsWidth = width;
    int32_t boundsHeight = height;
    if (collapsed)
        if (YStyle* current = GetStyle()) {
            int32_t collapsedW = 0, collapsedH = 0;
            current->GetCollapsedSize(this, collapsedW, collapsedH);
            if (collapsedW != 0)
                boundsWidth = collapsedW;
            if (collapsedH != 0)
                boundsHeight = collapsedH;
        }
    SetWindowBounds({x, y, x + boundsWidth - 1, y + boundsHeight - 1});
    positionRestored = 1;
}

YString YControl::GetStateFilePath()
{
    YModule* module = YTheModule.load();
    if (module == nullptr)
        throw YException(YString("YControl::GetStateFilePath"), YString("No module to keep the window state."));
    const YString fileName = YFormatter(YString("{0}.winstate")).Arg(name).ToString();
    return YPath::CombineRelative(module->GetModuleDataPath(), fileName);
}

bool YControl::SaveStateToFile()
{
    return !YBoundary("YControl::SaveStateToFile", [&] {
        YXmlItem root(YString("ControlState"));
        SaveState(&root);
        CheckNames(root);
        root.SaveToFile(GetStateFilePath(), false, YString("utf-8"));
    });
}

bool YControl::LoadStateFromFile()
{
    bool applied = false;
    YBoundary("YControl::LoadStateFromFile", [&] {
        const YString path = GetStateFilePath();
        if (!YFile::Exists(path))
            return;
        YXmlItem root;
        if (!root.LoadFromFile(path))
            return;
        LoadState(&root);
        applied = true;
    });
    return !applied;
}
