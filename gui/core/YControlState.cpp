// Saving and restoring a control's state: its collapsed bit, its linked boolean settings, a
// window's geometry and the state of its children, kept in a ".winstate" file per window.
#include "gui/core/YControl.h"

#include "core/YBoundary.h"
#include "core/YFormatter.h"
#include "core/YPath.h"
#include "core/YXmlItem.h"
#include "gui/core/YStyle.h"
#include "gui/core/YWindowSystem.h"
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
            const bool existed = item->FindSubItem(child->GetName()) != nullptr;
            YXmlItem* sub = item->GetSubItem(child->GetName());
            if (child->SaveState(sub))
                wrote = true;
            else if (!existed)
                sub->Delete();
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
                if (YXmlItem* sub = item->FindSubItem(child->GetName()))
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
