#include "dsp/YEnvelope.h"

#include <cmath>

#include "core/YStoreContext.h"
#include "core/YXmlItem.h"
#include "dsp/YEnvelopeComputer.h"
#include "dsp/YEnvelopeKeywordTables.h"
#include "system/YSync.h"

namespace {

constexpr double kEqual = 1e-50;
constexpr double kStep = 1e-10;
constexpr double kFar = 1.7e308;

const char* const kSmoothDescription = "Fast, no curvature, provides smooth connection between neighboring segments.";

const YPointTypeInfo kPointTypes[YPointTypeInfo::Count] = {
    {"Mode 1", 6, "Fastest, minimal curvature freedom."},
    {"Mode 2", 6, "Fast, average curvature freedom."},
    {"Mode 3", 6, "Very slow, very high curvature freedom."},
    {"Free 1", 3, "Normal speed, curvature adjustable in both axes."},
    {"Double 1", 6, "Double curved shape."},
    {"Smooth 1", 4, kSmoothDescription},
    {"Smooth 2", 4, kSmoothDescription},
    {"Stairs", 2, "Stairs-like image, curvature controls number of stairs."},
    {"Pulses", 2, "Pulses, curvature controls number of pulses."},
    {"Saw", 2, "Saw, curvature controls number of saw teeth."},
    {"Triangles", 2, "Triangles, curvature controls number of triangles."},
    {"Sines", 2, "Sines, curvature controls number of waves."},
};

const YSmoothingTypeInfo kSmoothingTypes[YSmoothingTypeInfo::Count] = {
    {"Mode 1", "Slower, but usually gives less unnecessary curving."},
    {"Mode 2", "Faster, but can give unnecessary curving."},
};

bool IsDefault(double value, double defaultValue)
{
    return std::fabs(value - defaultValue) < kEqual;
}

// Clamps to lo..hi; a NaN becomes lo.
double Clamp(double value, double lo, double hi)
{
    if (value > hi)
        value = hi;
    if (!(value >= lo))
        value = lo;
    return value;
}

void StoreDouble(YXmlItem& item, const YString& name, double value, double defaultValue)
{
    if (IsDefault(value, defaultValue))
        item.RemoveAttribute(name);
    else
        item.SetAttribute(name, value);
}

double LoadDouble(YXmlItem& item, const YString& name, double defaultValue)
{
    return item.HasAttribute(name) ? item.GetCachedAttribute().ToDouble() : defaultValue;
}

void StoreInt(YXmlItem& item, const YString& name, int32_t value)
{
    if (value == 0)
        item.RemoveAttribute(name);
    else
        item.SetAttribute(name, value);
}

int64_t LoadInt(YXmlItem& item, const YString& name)
{
    return item.HasAttribute(name) ? item.GetCachedAttribute().ToInt64() : 0;
}

bool LoadByteBool(YXmlItem& item, const YString& name)
{
    return (static_cast<uint64_t>(LoadInt(item, name)) & 0xFFu) != 0;
}

// Curvatures loaded from text: -1..1, a NaN reads as 0.
double LoadCurvature(YXmlItem& item, const YString& name)
{
    const double value = LoadDouble(item, name, 0.0);
    return std::isnan(value) ? 0.0 : Clamp(value, -1.0, 1.0);
}

double LoadFinite(YXmlItem& item, const YString& name)
{
    const double value = LoadDouble(item, name, 0.0);
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

const YPointTypeInfo* YPointTypeInfo::Get(int32_t type)
{
    return type >= 0 && type < Count ? &kPointTypes[type] : nullptr;
}

const YSmoothingTypeInfo* YSmoothingTypeInfo::Get(uint32_t type)
{
    return type < static_cast<uint32_t>(Count) ? &kSmoothingTypes[type] : nullptr;
}

YEnvelopePoint::YEnvelopePoint(double px, double py, double pc) : x(px), y(py), c(pc) {}

void YEnvelopePoint::Store(YStoreContext& context)
{
    YXmlItem& item = *context.Item;
    const int32_t defaultType = std::fabs(c) < kEqual ? 1 : 2;
    if (context.IsStoring()) {
        StoreDouble(item, "x", x, 0.0);
        StoreDouble(item, "y", y, 0.0);
        StoreDouble(item, "c", c, 0.0);
        StoreDouble(item, "cx", cx, 0.0);
        if (Type != defaultType && YPointTypeInfo::Get(Type) != nullptr)
            item.SetAttribute(YString("Type"), YEnvelopePointTypeKeywords.NameAt(Type));
        else
            item.RemoveAttribute(YString("Type"));
        item.SetAttribute(YString("Flags"), static_cast<int32_t>(Flags));
        if (SmoothingType != 0 && YSmoothingTypeInfo::Get(SmoothingType) != nullptr)
            item.SetAttribute(YString("SmoothingType"),
                              YEnvelopeSmoothingTypeKeywords.NameAt(static_cast<int32_t>(SmoothingType)));
        else
            item.RemoveAttribute(YString("SmoothingType"));
        StoreDouble(item, "SmoothX1", SmoothX1, 0.0);
        if ((Flags & LockSides) != 0)
            item.RemoveAttribute(YString("SmoothX2"));
        else
            StoreDouble(item, "SmoothX2", SmoothX2, 0.0);
        return;
    }
    x = LoadDouble(item, "x", 0.0);
    y = LoadDouble(item, "y", 0.0);
    c = LoadCurvature(item, "c");
    cx = LoadCurvature(item, "cx");
    const int32_t loadedDefaultType = std::fabs(c) < kEqual ? 1 : 2;
    Type = item.HasAttribute(YString("Type")) ? YEnvelopePointTypeKeywords.Find(item.GetCachedAttribute())
                                              : loadedDefaultType;
    if (item.HasAttribute(YString("Flags")))
        Flags = static_cast<uint8_t>(item.GetCachedAttribute().ToInt64());
    else
        Flags = static_cast<uint8_t>(static_cast<uint8_t>(LoadInt(item, "fixed")) | LockSides | Proportional);
    SmoothingType = item.HasAttribute(YString("SmoothingType"))
                        ? static_cast<uint32_t>(YEnvelopeSmoothingTypeKeywords.Find(item.GetCachedAttribute()))
                        : 0u;
    SmoothX1 = LoadFinite(item, "SmoothX1");
    SmoothX2 = (Flags & LockSides) != 0 ? SmoothX1 : LoadFinite(item, "SmoothX2");
}

// A range must be finite and not empty, or nothing that divides by it is safe.
void YEnvelope::RepairRange(double& lo, double& hi)
{
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
        lo = 0.0;
        hi = 1.0;
        return;
    }
    if (hi < lo) {
        const double t = lo;
        lo = hi;
        hi = t;
    }
    if (!(hi > lo))
        hi = lo + (std::fabs(lo) > 1.0 ? std::fabs(lo) : 1.0);
    if (!std::isfinite(hi - lo) || !(hi > lo)) {
        lo = 0.0;
        hi = 1.0;
    }
}

void YEnvelope::Validate()
{
    RepairRange(MinX, MaxX);
    RepairRange(MinY, MaxY);
    // A flag rather than MaxX + 1, which equals MaxX for a wide range.
    double tracker = MinX;
    bool unordered = false;
    for (YEnvelopePoint* point : Points) {
        point->x = Clamp(point->x, MinX, MaxX);
        point->y = Clamp(point->y, MinY, MaxY);
        if (!unordered && point->x >= tracker)
            tracker = point->x;
        else
            unordered = true;
    }
    for (int32_t i = 0; i < Points.GetCount();) {
        YEnvelopePoint& point = *Points[i];
        if ((point.Flags & (YEnvelopePoint::FirstEnd | YEnvelopePoint::Locked)) != 0) {
            ++i;
            continue;
        }
        if (i > 0 && Points[i - 1]->x >= point.x) {
            point.x = Points[i - 1]->x + kStep;
            if (point.x > MaxX) {
                Points.RemoveAt(i);
                continue;
            }
        }
        if (i < Points.GetCount() - 1 && point.x >= Points[i + 1]->x) {
            point.x = Points[i + 1]->x - kStep;
            if (point.x < MinX) {
                Points.RemoveAt(i);
                continue;
            }
        }
        ++i;
    }
    if (unordered)
        SortPoints();
}

void YEnvelope::SortPoints()
{
    const auto outOfOrder = [](const YEnvelopePoint& a, const YEnvelopePoint& b) {
        constexpr uint8_t ends = YEnvelopePoint::FirstEnd | YEnvelopePoint::LastEnd;
        if (a.x - b.x > kEqual)
            return true;
        return std::fabs(a.x - b.x) <= kEqual && (b.Flags & ends) == ends && (a.Flags & ends) != ends;
    };
    const int32_t n = Points.GetCount();
    // A sorted list needs at most n passes; the cap keeps odd tolerance chains from cycling.
    for (int32_t pass = 0; pass < 2 * n + 2; ++pass) {
        bool swapped = false;
        const bool forward = (pass & 1) == 0;
        for (int32_t k = 1; k < n; ++k) {
            const int32_t i = forward ? k : n - k;
            if (outOfOrder(*Points[i - 1], *Points[i])) {
                YEnvelopePoint* t = Points[i - 1];
                Points[i - 1] = Points[i];
                Points[i] = t;
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

void YEnvelope::AddEndPoints(double yStart, double yEnd)
{
    YEnvelopePoint* first = new YEnvelopePoint(MinX, yStart, 0.0);
    first->Flags |= YEnvelopePoint::FirstEnd;
    Points.Add(first);
    YEnvelopePoint* last = new YEnvelopePoint(MaxX, yEnd, 0.0);
    last->Flags |= YEnvelopePoint::FirstEnd;
    Points.Add(last);
}

void YEnvelope::RemoveDuplicatePoints()
{
    for (int32_t i = 1; i < Points.GetCount();) {
        const YEnvelopePoint& a = *Points[i - 1];
        const YEnvelopePoint& b = *Points[i];
        if (std::fabs(a.x - b.x) < kEqual && std::fabs(a.y - b.y) < kEqual)
            Points.RemoveAt(i);
        else
            ++i;
    }
}

int32_t YEnvelope::FindPoint(double x) const
{
    const int32_t n = Points.GetCount();
    if (n == 0 || x >= Points[n - 1]->x)
        return n;
    if (x < Points[0]->x)
        return -1;
    int32_t lo = 0;
    int32_t hi = n - 1; // x_lo <= x < x_hi
    while (hi - lo > 1) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (Points[mid]->x <= x)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

void YEnvelope::GetPointRange(int32_t index, double& lo, double& hi) const
{
    const int32_t n = Points.GetCount();
    const YEnvelopePoint& point = *Points[index];
    const double x = point.x;
    lo = hi = x; // a lone point owns no width
    if ((point.Flags & YEnvelopePoint::Proportional) != 0) {
        const double left = index > 0 ? (x - Points[index - 1]->x) / 2.0 : kFar;
        const double right = index < n - 1 ? (Points[index + 1]->x - x) / 2.0 : kFar;
        const double a = left < right ? left : right;
        lo = x - a;
        hi = x + a;
        return;
    }
    if (index > 0)
        lo = (x + Points[index - 1]->x) / 2.0;
    if (index < n - 1)
        hi = (x + Points[index + 1]->x) / 2.0;
    if (index == 0)
        lo = x - (hi - x);
    if (index == n - 1)
        hi = x + (x - lo);
}

void YEnvelope::GetSmoothingRange(int32_t index, double& l, double& r) const
{
    double lo = 0.0;
    double hi = 0.0;
    GetPointRange(index, lo, hi);
    const YEnvelopePoint& point = *Points[index];
    const double a = point.SmoothX1;
    const double b = (point.Flags & YEnvelopePoint::LockSides) != 0 ? a : point.SmoothX2;
    l = (1.0 - a) * point.x + a * lo;
    r = (1.0 - b) * point.x + b * hi;
}

int32_t YEnvelope::CountSelected() const
{
    int32_t selected = 0;
    for (const YEnvelopePoint* point : Points)
        selected += (point->Flags & YEnvelopePoint::Selected) != 0 ? 1 : 0;
    return selected;
}

void YEnvelope::SelectAll()
{
    for (YEnvelopePoint* point : Points)
        point->Flags |= YEnvelopePoint::Selected;
}

void YEnvelope::DeselectAll()
{
    for (YEnvelopePoint* point : Points)
        point->Flags &= static_cast<uint8_t>(~YEnvelopePoint::Selected);
}

void YEnvelope::DeleteSelected()
{
    constexpr uint8_t ends = YEnvelopePoint::FirstEnd | YEnvelopePoint::LastEnd;
    for (int32_t i = Points.GetCount() - 1; i >= 0; --i) {
        const uint8_t flags = Points[i]->Flags;
        if ((flags & YEnvelopePoint::Selected) != 0 && (flags & ends) == 0)
            Points.RemoveAt(i);
    }
}

void YEnvelope::NormaliseY()
{
    const int32_t n = Points.GetCount();
    if (n == 0)
        return;
    double lo = Points[0]->y;
    double hi = lo;
    for (const YEnvelopePoint* point : Points) {
        lo = point->y < lo ? point->y : lo;
        hi = point->y > hi ? point->y : hi;
    }
    if (!(lo < hi - 1e-20))
        return;
    const double scale = (MaxY - MinY) / (hi - lo);
    for (int32_t i = 1; i < n; ++i)
        Points[i]->y = (Points[i]->y - lo + MinY) * scale;
}

double YEnvelope::GetValueAt(double x) const
{
    YEnvelopeComputer computer(*this);
    return computer.GetValue(x);
}

void YEnvelope::Store(YStoreContext& context)
{
    YXmlItem& item = *context.Item;
    if (context.IsStoring()) {
        StoreInt(item, "DrawingMode", DrawingMode ? 1 : 0);
        StoreInt(item, "SnapToGridX", SnapToGridX ? 1 : 0);
        StoreInt(item, "SnapToGridY", SnapToGridY ? 1 : 0);
        StoreInt(item, "OverrideUnitsX", OverrideUnitsX);
        StoreInt(item, "OverrideUnitsY", OverrideUnitsY);
        if (StoreRanges) {
            StoreDouble(item, "MinX", MinX, 0.0);
            StoreDouble(item, "MinY", MinY, 0.0);
            StoreDouble(item, "MaxX", MaxX, 1.0);
            StoreDouble(item, "MaxY", MaxY, 1.0);
        }
    } else {
        DrawingMode = LoadByteBool(item, "DrawingMode");
        SnapToGridX = LoadByteBool(item, "SnapToGridX");
        SnapToGridY = LoadByteBool(item, "SnapToGridY");
        OverrideUnitsX = static_cast<int32_t>(LoadInt(item, "OverrideUnitsX"));
        OverrideUnitsY = static_cast<int32_t>(LoadInt(item, "OverrideUnitsY"));
        if (StoreRanges) {
            MinX = LoadDouble(item, "MinX", 0.0);
            MinY = LoadDouble(item, "MinY", 0.0);
            MaxX = LoadDouble(item, "MaxX", 1.0);
            MaxY = LoadDouble(item, "MaxY", 1.0);
        }
    }
    StorePoints(context, YString("Point"), true);
    if (context.IsLoading())
        Validate();
}

void YEnvelope::StorePoints(YStoreContext& context, const YString& name, bool clear)
{
    YXmlItem& item = *context.Item;
    if (context.IsStoring()) {
        for (YEnvelopePoint* point : Points) {
            YStoreContext sub(true, item.AddSubItem(name));
            point->Store(sub);
        }
        return;
    }
    if (clear) {
        Points.Clear();
        Generation.Next();
    }
    for (int32_t i = 0; i < item.GetSubItemCount(); ++i) {
        YXmlItem* sub = item.GetSubItemAt(i);
        if (sub->Name != name)
            continue;
        YEnvelopePoint* point = new YEnvelopePoint();
        Points.Add(point);
        YStoreContext pointContext(false, sub);
        point->Store(pointContext);
    }
}

int32_t YFindSortedDouble(int32_t first, int32_t last, const double* array, double key, bool upper)
{
    if (last < first)
        return -1;
    if (first == last)
        return first; // an index inside the range, also when it does not start at 0
    if (key <= array[first] + kEqual)
        return first;
    if (array[last] <= key + kEqual)
        return last;
    int32_t lo = first;
    int32_t hi = last;
    while (hi - lo > 1) {
        const int32_t n = hi - lo + 1;
        const int32_t mid = (n & 1) == 0 ? lo + n / 2 - 1 : lo + n / 2;
        if (std::fabs(array[mid] - key) <= kEqual)
            return mid;
        if (array[mid] < key)
            lo = mid;
        else
            hi = mid;
    }
    return upper ? hi : lo;
}

bool YEnvelopePresetBase::SavePreset(YXmlItem& item)
{
    YLockGuard guard(GetLock(), -1);
    YEnvelope* envelope = GetEnvelope();
    item.SetAttribute(YString::BorrowStatic("minx"), envelope->MinX);
    item.SetAttribute(YString::BorrowStatic("maxx"), envelope->MaxX);
    item.SetAttribute(YString::BorrowStatic("miny"), envelope->MinY);
    item.SetAttribute(YString::BorrowStatic("maxy"), envelope->MaxY);
    YStoreContext context(true, &item);
    envelope->Store(context);
    return true;
}

bool YEnvelopePresetBase::LoadPreset(YXmlItem& item)
{
    {
        YLockGuard guard(GetLock(), -1);
        YStoreContext context(false, &item);
        GetEnvelope()->Store(context);
    }
    OnEnvelopeLoaded();
    return true;
}
