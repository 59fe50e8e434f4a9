#pragma once
// A window that edits a step sequence in place: 2 to 32 steps, one value per step and, when
// the sequence belongs to a signal generator, a step type per step and the generator's
// step-base flag. The steps are shown as a bar graph; a tracker sets the count, a palette
// of the 37 step shapes sets the type that editing writes, and Cancel restores the state the
// window was opened with.
#include <cstdint>
#include <memory>

#include "core/YValueNumber.h"
#include "gui/controls/YAxisRenderer.h"
#include "gui/core/control/YControl.h"
#include "gui/core/control/YPresetManagerAccess.h"
#include "gui/graphs/YBarGraph.h"

class YBitmap;
class YButton;
class YCaptionButton;
class YGraphEditor;
class YSignalGenerator;
class YSignalGeneratorEditor;
class YTracker;
class YXmlItem;

class YStepSequencerEditor : public YWindow
{
public:
    static constexpr int32_t MinCount = 2;
    static constexpr int32_t MaxCount = 32;
    static constexpr int32_t StepTypeCount = 37;
    static constexpr int32_t RenderLength = 8192;
    static constexpr int32_t IconSize = 32;

    // The window's preset manager ("YStepSequence") comes through YGraphServices; without it
    // the window shows no preset controls.
    // Names a new preset (element, presets listed, owner, replacing); false on Cancel.
    using NameAsker = bool (*)(YXmlItem& element, int32_t index, YControl* owner, bool replacing);

    // The count and values (32 floats) are the caller's and are edited in place. A generator
    // brings its step types, its step-base flag, the shape palette and the random buttons; an
    // owner receives the step graph's item events. Shown with ShowModal (1: accepted) or
    // ShowModeless.
    YStepSequencerEditor(const YString& name, const YString& caption, int32_t* stepCount, float* stepValues,
                         YSignalGenerator* generator, YSignalGeneratorEditor* owner);
    ~YStepSequencerEditor() override;

    // Any ending but OK (1) restores the state the window was opened with, as Cancel does.
    int32_t ShowModal(YControl* newOwner) override;
    void OnClose() override;

    // A stored step list: "Count" (clamped to 2..32), "Item0".."Item31" and, with a generator,
    // "Types0".. (clamped to 0..36).
    void LoadSteps(YXmlItem& item);
    // Asks the name when askName is given, then writes the step list; false on Cancel.
    bool StorePreset(YXmlItem& element, int32_t index, YControl* owner, bool replacing, NameAsker askName);

    void OnStepItem(YOnItemParams<int>* params);
    void OnCountChange(YOnNotifyParams* params);
    void OnBaseChange(YOnItemParams<YCaptionButton*>* params);
    void OnRandomValues(YOnClickParams* params);
    void OnRandomShapes(YOnClickParams* params);
    // Restores the values, the count and the step types saved at construction.
    void OnCancel(YOnClickParams* params);
    void OnShapeClick(YOnClickParams* params);

    void UpdateStepLabels();
    void UpdateBase();
    // The plain bars without a generator; with one, its rendered step sequence.
    void PaintSteps(YGraphEditor* editor, YDrawer* drawer);

    YSignalGenerator* GetGenerator() const { return generator; }

    // The window's own step graph, painted through PaintSteps.
    class StepGraph : public YStepSequencerGraph
    {
    public:
        explicit StepGraph(YStepSequencerEditor* owner) : window(owner) {}
        void Paint(YGraphEditor* editor, YDrawer* drawer) override;
        // The bars as the step graph itself draws them.
        void PaintBars(YGraphEditor* editor, YDrawer* drawer) { YStepSequencerGraph::Paint(editor, drawer); }

        YStepSequencerEditor* window;
    };

    struct IconSlot
    {
        YBitmap* bitmap = nullptr;
        uint8_t owned = 0;
    };

    // minimum, maximum and base are the value range and the bars' base (-1, 1, 0 unless the
    // user of the window sets them before showing it).
    StepGraph stepGraph{this};
    std::unique_ptr<YPresetManagerAccess> presetManager;
    float savedValues[MaxCount] = {};
    int8_t savedTypes[MaxCount] = {};
    int32_t savedCount = 0;
    int32_t* count;
    float* values;
    YSignalGenerator* generator;
    YSignalGeneratorEditor* owner;
    YGraphEditor* graphEditor = nullptr;
    YTracker* countTracker = nullptr;
    YButton* shapeButtons[StepTypeCount] = {};
    YValueNumber<int, int, 1, 0> countValue;
    YAxisRendererList stepAxis;
    YAxisRendererList valueAxis;
    IconSlot icons[StepTypeCount];
    float renderBuffer[RenderLength] = {};

private:
    void BuildShapePalette();
    void RebuildValueAxis(bool fromZero);
};
