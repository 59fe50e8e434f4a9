#pragma once
// The drawn curve of the modulation system: control points over an x and a y range, each
// with a curve type for the segment it starts, curvatures and a smoothing zone. Turning it
// into values is YEnvelopeComputer's work.
#include <cstdint>

#include "core/YList.h"
#include "core/YString.h"

class YStoreContext;
class YSynchronizer;
class YXmlItem;

class YEnvelopePoint
{
public:
    // Flag bits; the others pass through loading, saving and editing unchanged.
    static constexpr uint8_t FirstEnd = 0x01;
    static constexpr uint8_t LastEnd = 0x02;
    static constexpr uint8_t LockSides = 0x04;
    static constexpr uint8_t Proportional = 0x08;
    static constexpr uint8_t Selected = 0x10;
    static constexpr uint8_t Locked = 0x40;

    YEnvelopePoint() = default;
    YEnvelopePoint(double x, double y, double c);

    // Both directions of the "Point" item.
    void Store(YStoreContext& context);

    double x = 0.0;
    double y = 0.0;
    uint8_t Flags = LockSides | Proportional;
    double cx = 0.0; // horizontal curvature, -1..1
    double c = 0.0;  // curvature, -1..1; the period count of the periodic types
    double SmoothX1 = 0.0;
    double SmoothX2 = 0.0;
    int32_t Type = 1;
    uint32_t SmoothingType = 0;
};

// One row of the point type table.
struct YPointTypeInfo
{
    static constexpr uint32_t UsesCX = 0x01;
    static constexpr uint32_t UsesC = 0x02;
    static constexpr uint32_t HandleOnCurve = 0x04;
    static constexpr int32_t Count = 12;

    const char* Name;
    uint32_t Bits;
    const char* Description;

    // The row of a type, null outside 0..11.
    static const YPointTypeInfo* Get(int32_t type);
};

struct YSmoothingTypeInfo
{
    static constexpr int32_t Count = 2;
    const char* Name;
    const char* Description;
    static const YSmoothingTypeInfo* Get(uint32_t type);
};

// Counts the wholesale replacements of an envelope's points (loads and assignments), so that an
// editor holding a point across events sees that its points are gone. A copy starts its own count.
class YEnvelopeGeneration
{
public:
    YEnvelopeGeneration() = default;
    YEnvelopeGeneration(const YEnvelopeGeneration&) {}
    YEnvelopeGeneration& operator=(const YEnvelopeGeneration&)
    {
        ++value;
        return *this;
    }
    void Next() { ++value; }

    uint32_t value = 0;
};

class YEnvelope
{
public:
    YEnvelope() = default;
    YEnvelope(const YEnvelope& other) = default;
    YEnvelope& operator=(const YEnvelope& other) = default;

    YList<YEnvelopePoint> Points;
    double MinX = 0.0;
    double MaxX = 1.0;
    double MinY = 0.0;
    double MaxY = 1.0;
    bool DrawingMode = false;
    bool SnapToGridX = false;
    bool SnapToGridY = false;
    int32_t OverrideUnitsX = 0;
    int32_t OverrideUnitsY = 0;
    bool StoreRanges = false;
    YEnvelopeGeneration Generation;

    int32_t GetCount() const { return Points.GetCount(); }
    YEnvelopePoint& operator[](int32_t index) const { return *Points[index]; }

    // Repairs the ranges, clamps every point into them and keeps x strictly increasing.
    void Validate();
    // A range as Validate leaves it: finite, ascending and not empty.
    static void RepairRange(double& lo, double& hi);
    void SortPoints();
    // Appends (MinX, yStart) with flag 0x01 and (MaxX, yEnd) with flag 0x01 added.
    void AddEndPoints(double yStart, double yEnd);
    void RemoveDuplicatePoints();
    // The segment index k with x_k <= x < x_(k+1); -1 before the first point, the count at
    // or after the last one.
    int32_t FindPoint(double x) const;
    // Need at least two points.
    void GetPointRange(int32_t index, double& lo, double& hi) const;
    void GetSmoothingRange(int32_t index, double& l, double& r) const;
    int32_t CountSelected() const;
    void SelectAll();
    void DeselectAll();
    void DeleteSelected();
    // Fits the points after the first into the y range (the custom ADSR release).
    void NormaliseY();
    double GetValueAt(double x) const;

    void Store(YStoreContext& context);
    void StorePoints(YStoreContext& context, const YString& name, bool clear);
};

// The index of key in the ascending array[first..last] (the graph's sort of point x values):
// -1 for an empty range, first for a single element, first or last at or beyond the ends, an
// element within 1e-50 of key, else the upper or lower of the two neighbours around it.
int32_t YFindSortedDouble(int32_t first, int32_t last, const double* array, double key, bool upper);

// The preset interface of an envelope owner.
class YEnvelopePresetBase
{
public:
    virtual ~YEnvelopePresetBase() = default;
    virtual YEnvelope* GetEnvelope() = 0;
    virtual YSynchronizer* GetLock() { return nullptr; }
    virtual void OnEnvelopeLoaded() {}

    // Writes the envelope's range as "minx", "maxx", "miny", "maxy", then its settings and
    // points, under the owner's lock; answers true. Loading reads the range only from the
    // envelope's own keys, so the lower-case range stays informative.
    bool SavePreset(YXmlItem& item);
    // Loads the owner's envelope from the item under the owner's lock; answers true.
    bool LoadPreset(YXmlItem& item);
};
