#pragma once
// The signal generator's editor: a preview of the period table with an endless phase drag,
// the four shape settings, the harmonic bar graphs of mode "Harmonics", the signal type menu
// with thumbnails of the sixteen shapes, and the advanced and harmonics generator windows that
// edit the rest of the generator in place and report back through the editor.
#include <memory>

#include "core/YValueUnits.h"
#include "dsp/YModulationEditor.h"
#include "dsp/YSignalGenerator.h"
#include "graphics/YAlphaMask.h"
#include "graphics/YBitmap.h"
#include "gui/controls/YAxisRenderer.h"
#include "gui/core/control/YControl.h"
#include "gui/core/control/YPresetManagerAccess.h"
#include "gui/graphs/YAudioImageGraph.h"
#include "gui/graphs/YBarGraph.h"
#include "gui/graphs/YLineGraph.h"

class YButton;
class YCaptionButton;
class YContainer;
class YControlValue;
class YEnvelopeEditorControl;
class YGraphEditor;
class YLayoutGrid;
class YMenu;
class YMultiLineEdit;
class YPanel;
class YSignalGeneratorEditor;

// The usual binding record over a generator: a target other than the record itself is an
// outside generator; the record's own prototype is used otherwise, copied in when asked.
struct YSignalGeneratorReference
{
    YSignalGeneratorReference() : target(&prototype) {}
    explicit YSignalGeneratorReference(YSignalGenerator* outside) : target(outside ? outside : &prototype) {}
    YSignalGeneratorReference(const YSignalGeneratorReference&) = delete;
    YSignalGeneratorReference& operator=(const YSignalGeneratorReference&) = delete;

    // Makes this record work on the generator the argument names; answers it.
    YSignalGenerator* Resolve(YSignalGeneratorReference& from);

    YSignalGenerator prototype;
    YSignalGenerator* target;
    uint8_t copy = 0;
};

// One period of a generator's table as a filled curve around a centre line; with a phase
// pointer a horizontal drag, the wheel and a double click edit the phase.
class YSignalGeneratorViewer : public YControl
{
public:
    YSignalGeneratorViewer(YControl* parent, const YString& name, YSignalGeneratorReference& reference);

    YSignalGenerator* GetGenerator() const { return reference.target; }

    void GetContentSize(int32_t& contentWidth, int32_t& contentHeight) override;
    void PaintContent(YDrawer* drawer) override;
    bool OnEvent(YSystemEvent* event) override;
    int32_t GetCursor(int32_t px, int32_t py, YCursor*& custom) override;

    YSignalGeneratorReference reference;
    YEvent<YOnNotifyParams> onPhaseChange;
    int32_t lastX = 0;
    int32_t lastY = 0;
    // Not owned; null disables phase editing.
    double* phase = nullptr;
    uint8_t phaseDragging = 0;

private:
    void SetPhase(double value);
};

// The advanced settings window: custom sample depth, shape operations, harmonics 2 to 8 and
// the two transformation envelopes with their switches, all bound to the generator.
class YSignalGeneratorEditorAdvanced : public YWindow
{
public:
    YSignalGeneratorEditorAdvanced(YSignalGenerator* generator, YSignalGeneratorEditor* editor);
    ~YSignalGeneratorEditorAdvanced() override;

    void UpdateTransformEditors();
    void OnTransformSwitch(YOnItemParams<YCaptionButton*>* params);
    // "Load sample": a file chosen in the dialog becomes the custom sample.
    void OnLoadSample(YOnItemParams<YCaptionButton*>* params);
    // The custom sample from a file; failures show the error box.
    void LoadSampleFrom(const YString& path);

    YSignalGenerator* generator;
    YPanel* customSamplePanel = nullptr;
    YEnvelopeEditorControl* transformEditor = nullptr;
    YEnvelopeEditorControl* amplitudeTransformEditor = nullptr;
    // Raised by every harmonic tracker; the sender is the tracker.
    YEvent<YOnNotifyParams> onHarmonicChange;
};

// The harmonics generator window: generator, post-processor and sample analyser settings,
// the analysed sample with its position marker, one period and the analysis log.
class YSignalGeneratorEditorHarmonicsGenerator : public YWindow
{
public:
    // The largest sample file the window reloads from the stored path when it opens.
    static constexpr uint64_t MaxStoredSampleBytes = 256ull * 1024 * 1024;

    YSignalGeneratorEditorHarmonicsGenerator(YSignalGenerator* generator, YSignalGeneratorEditor* editor, int32_t kind);
    ~YSignalGeneratorEditorHarmonicsGenerator() override;

    static YControlValue* AddValueControl(YControl* container, int32_t kind, const YContentRef& label,
                                          const YString& name, YValue* value, bool ownsValue);
    void Regenerate();
    void OnSettingChange(YOnNotifyParams* params);
    void OnNewSeed(YOnClickParams* params);
    void OnLoadFile(YOnClickParams* params);
    // "Analyse audio file" for a chosen path; failures show the error box.
    void AnalyseFile(const YString& path);
    // Whether a stored path may be opened while the window opens: a regular local file with
    // an extension the audio readers know, at most MaxStoredSampleBytes, asked without
    // opening it.
    static bool IsLoadableStoredSample(const YString& path);

    YSignalGenerator* generator;
    YSignalGeneratorEditor* editor;
    YAudioImageGraph sampleImage;
    YAudioImageGraph periodImage;
    YGraphEditor* sampleEditor = nullptr;
    YGraphEditor* periodEditor = nullptr;
    YMultiLineEdit* logEdit = nullptr;
    YAudioSample* analysedSample;
    YAudioSample* periodSample;
    YLineGraphVertical positionMarker;
    YAxisRendererPercents percentAxis{-100, 100, 50};
};

class YSignalGeneratorEditor : public YControl, public YModulationEditor
{
public:
    // The generator's preset manager comes through YGraphServices; without it the editor shows
    // no preset controls.

    // Menu values beyond the sixteen shapes.
    static constexpr int32_t MenuPresets = 100;
    static constexpr int32_t MenuRandomize = 101;
    static constexpr int32_t ThumbnailWidth = 54;
    static constexpr int32_t ThumbnailHeight = 25;

    YSignalGeneratorEditor(YControl* parent, const YString& name, YSignalGeneratorReference& reference, int32_t kind,
                           int32_t variant);
    ~YSignalGeneratorEditor() override;
    static YSignalGeneratorEditor* CreateForXml(YControl* parentControl);

    YSignalGenerator* GetGenerator() const { return reference.target; }
    // The compact (0) or wide (1) layout after the variant rule.
    int32_t GetVariant() const { return variant; }

    void LoadFromXml(YXmlItem* item) override;
    void GetStretchFlags(uint8_t& flags) override { flags = StretchX | StretchY; }
    void Arrange() override;
    void PaintContent(YDrawer*) override {}
    // Takes the settings back from the generator, regenerates and shows the mode.
    void Actualise() override;
    void WriteHelp(YXmlItem* item) override;
    bool ProvidesItemHelp() override { return true; }
    bool SaveState(YXmlItem* item) override;
    void LoadState(YXmlItem* item) override;

    void OnValueChange(YOnNotifyParams* params);
    void OnHarmonicsChange(YOnItemParams<int>* params);
    void OnHarmonicCountChange(YOnNotifyParams* params);
    void OnModeButton(YOnNotifyParams* params);
    void OnConvertToHarmonics(YOnClickParams* params);
    void OnPresetLoaded(YOnNotifyParams* params);
    void OnRandomizeHarmonics(YOnClickParams* params);
    void EditCustomShape(YOnClickParams* params);
    void OpenStepSequencer(YOnClickParams* params);
    void ShowAdvancedSettings(YOnClickParams* params);
    void ShowHarmonicsGenerator(YOnClickParams* params);
    void OnAdvancedHarmonicChange(YOnNotifyParams* params);
    void ShowShapeMenu(YOnClickParams* params);
    void OnShapeMenuChoice(YOnNotifyParams* params);
    // What a closed shape menu's value does: a shape, the preset window or the randomiser.
    void ApplyShapeMenuValue(int32_t value);
    // Draws the thumbnail of a shape when it is not cached yet; answers it.
    YBitmap* GetThumbnail(int32_t shape, YControl* styleOwner);

    // The automation parameters listen to the editor's events through these.
    void AddListener(Event event, YModulationEditorListener* listener) override;
    void RemoveListener(Event event, YModulationEditorListener* listener) override;
    void Refresh() override { Actualise(); }
    void UpdateInnerLayout(InnerControl control) override;
    void FireChange() override { RelayEvent(ChangeEvent, 0); }
    void RepaintAll() override { InvalidateControl(); }

    void UpdateModeView();
    void RebuildHarmonicAxis();
    // The layout of an optional window, when it exists.
    void UpdateAdvancedLayout();
    void UpdateStepSequencerLayout();
    void UpdateHarmonicsLayout();

    int32_t kind;
    int32_t variant = 0;
    YContainer* modePanels[2] = {nullptr, nullptr};
    YButton* modeButtons[2] = {nullptr, nullptr};
    YAlphaMask icons[2];
    YBitmap iconBitmaps[2];
    std::unique_ptr<YBitmap> thumbnails[YSignalGenerator::ShapeCount];
    YButton* convertButton = nullptr;
    YSignalGeneratorEditorAdvanced* advancedWindow = nullptr;
    uint8_t ownsAdvancedWindow = 1;
    YControl* stepSequencerWindow = nullptr;
    uint8_t ownsStepSequencerWindow = 1;
    YSignalGeneratorEditorHarmonicsGenerator* harmonicsWindow = nullptr;
    uint8_t ownsHarmonicsWindow = 1;
    YSignalGeneratorReference reference;
    YSignalGeneratorViewer* viewer = nullptr;
    YControlValue* valueControls[4] = {nullptr, nullptr, nullptr, nullptr};
    YValueStepDouble shapeValue;
    YValuePercents envelopeDepthValue{YValueBinding<double>(0.0), 0.0, 1.0};
    YValuePercents stepDepthValue{YValueBinding<double>(0.0), 0.0, 1.0};
    YValuePercents smoothnessValue{YValueBinding<double>(0.0), 0.0, 1.0};
    YBarGraphFloats magnitudeBars;
    YBarGraphFloats phaseBars;
    YGraphEditor* harmonicEditors[2] = {nullptr, nullptr};
    YAxisRendererList harmonicAxis;
    YMenu* shapeMenu = nullptr;
    uint8_t ownsShapeMenu = 1;
    std::unique_ptr<YPresetManagerAccess> presetManager;

    YEvent<YOnNotifyParams> onMainChange;
    YEvent<YOnNotifyParams> onPhaseChange;
    YEvent<YOnNotifyParams> onOperationsChange;
    YEvent<YOnNotifyParams> onEnvelopeChange;
    YEvent<YOnNotifyParams> onHarmonicsGeneratorChange;
    YEvent<YOnItemParams<int>> onStepChange;
    YEvent<YOnItemParams<int>> onStepTypeChange;
    YEvent<YOnItemParams<int>> onHarmonicLevelChange;
    YEvent<YOnItemParams<int>> onHarmonicPhaseChange;
    YEvent<YOnItemParams<int>> onMagnitudeBarChange;
    YEvent<YOnItemParams<int>> onPhaseBarChange;

private:
    // Hands the editor's events to the listeners of their kind.
    class ListenerRelay : public YEventTarget
    {
    public:
        explicit ListenerRelay(YSignalGeneratorEditor* owner) : editor(owner) {}
        template <int32_t E>
        void OnNotify(YOnNotifyParams*)
        {
            editor->RelayEvent(E, 0);
        }
        template <int32_t E>
        void OnItem(YOnItemParams<int>* params)
        {
            editor->RelayEvent(E, params->item);
        }
        YSignalGeneratorEditor* editor;
    };
    void RelayEvent(int32_t event, int32_t index);
    void ConnectListenerRelay();

    static constexpr int32_t EventCount = ChangeEvent + 1;
    YArray<YModulationEditorListener*> listeners_[EventCount];
    ListenerRelay relay_{this};

    YControlValue* AddValueControl(YControl* container, const YString& captionText, const YString& name, YValue* value,
                                   bool ownsValue);
    void AddShapeRow(YLayoutGrid* grid);
    void AddCustomShapeRow(YLayoutGrid* grid);
    void AddStepSequencerRow(YLayoutGrid* grid);
    void AddSmoothnessRow(YLayoutGrid* grid);
    void LoadIcons();
};

// The shape position's text: the shape's name, or the mix of the two neighbours.
YString& YSignalGeneratorShapeText(YString& out, YValue& value, const YString& typed);
