#pragma once
// One bar per value of an outside array, set by clicking or dragging with the left button and
// reset to the base with the right one; the step instance also writes a step type into every
// step it edits. Bar graphs have no transform: they read the editor's graph rectangle and
// visible window at every call.
#include "gui/core/events/YEvent.h"
#include "gui/graphs/YGraph.h"

// The owner's float array of Capacity values and its count.
template <class T, int32_t Capacity>
class YBarGraphArrayWithCountBase : public YGraph
{
public:
    static constexpr int32_t MaxCount = Capacity;

    T* values = nullptr;
    int32_t* count = nullptr;
};

// The steps of a step sequencer: values, count and the step types the graph writes.
class YStepSequencerGraphBase : public YGraph
{
public:
    static constexpr int32_t MaxCount = 32;

    float* values = nullptr;
    int32_t* count = nullptr;
    // One type byte per step; null when the owner has no types.
    int8_t* stepTypes = nullptr;
    // The owner's step-type change event (sender the graph, item the step); null for none.
    YEvent<YOnItemParams<int>>* typeOwner = nullptr;
    // The type written into each edited step; negative: types are not written.
    int32_t penType = -1;
};

template <class Source>
class YBarGraph : public Source
{
public:
    void Paint(YGraphEditor* editor, YDrawer* drawer) override;
    int32_t OnMouse(YGraphEditor* editor, YSystemEvent* event) override;

    // Stores a bar's value; steps also take the pen type when types are written.
    void SetStep(int32_t index, double value);
    // Steps with types: every step gets a random type 0 to 36 from the shared generator.
    // False when there are no types.
    bool RandomizeStepTypes();

    // Values at the bottom and top of the unzoomed graph rectangle.
    double minimum = 0.0;
    double maximum = 1.0;
    // Bars run from the base to their value; a right click resets to it.
    double base = 0.0;
    // Posted after every edit; the item is the bar's index.
    YEvent<YOnItemParams<int>> itemEvent;

private:
    // The owner's count, never beyond the array it bound.
    int32_t Count() const;
};

using YBarGraphFloats = YBarGraph<YBarGraphArrayWithCountBase<float, 256>>;
using YStepSequencerGraph = YBarGraph<YStepSequencerGraphBase>;

extern template class YBarGraph<YBarGraphArrayWithCountBase<float, 256>>;
extern template class YBarGraph<YStepSequencerGraphBase>;
