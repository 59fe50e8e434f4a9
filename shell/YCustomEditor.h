#pragma once
// The shell's editor control: the top-level control of the plug-in's editor, which the host
// wrappers reach through the plug-in layer's editor interface. While the editor is open its
// 50 ms timer runs the plug-in's update step; a native size change goes to the host.
//
// The timer is the editor's frame clock: a step after which nothing waits to be painted (the
// meters at rest, no value changed) counts as quiet, and after RestTicks quiet steps the timer
// slows to RestPeriod until a step finds something to paint again. So a silent editor wakes a
// few times a second, and sound that starts shows at most RestPeriod late. A host that ticks
// anyway (a run loop's timer, an idle call) steps a resting editor at UpdatePeriod through the
// tick's frame probe, which costs no wake-up of its own.
#include "gui/core/control/YControl.h"
#include "shell/YCorvalenAudioEffectPlugin.h"

class YCorvalenAudioEffectPlugin::YCustomEditor : public YControl, public YAudioPlugin::YEditor
{
public:
    static constexpr int32_t UpdatePeriod = 50;
    static constexpr int32_t RestPeriod = 250;
    static constexpr int32_t RestTicks = 4;

    YCustomEditor(YControl* parentControl, const YString& controlName, YAudioPlugin* editedPlugin);
    ~YCustomEditor() override;

    // --- The three control operations it replaces ---
    void Arrange() override;
    void OnNativeSizeChanged(const YVector2DT<int32_t>& oldSize, const YVector2DT<int32_t>& newSize) override;
    void OnTimer() override;

    // --- The plug-in layer's editor interface ---
    void InitializeWindow(const YString& windowCaption, YEditorPoint position, YEditorSize size) override;
    void SetHostWindow(HWND host, int32_t flag) override;
    void ShowWindow() override;
    void HideWindow() override;
    YSynchronizationObject* GetWindowLock() override;
    void ArrangeWindow() override;
    YEditorSize GetSize() const override;
    bool IsMaximized() const override;
    YEditorSize GetNormalSize() const override;
    YEditorSize GetMinimalSize() const override;
    void SetMinimalSize(YEditorSize size) override;
    void SetMinimalClientSize(YEditorSize size) override;
    void UpdateMinimalSizes() override;
    void SetClientSize(YEditorSize size) override;
    void InvalidateControl() override;
    bool DispatchEventTo(YEditorEvent& event) override;
    uint8_t GetMouseState() override;
    YEditorPoint GetCursorPositionInWindow() override;
    void SetWindowOptions(bool centreOnFirstShow, bool saveStateOnHide, bool escapeCloses) override;
    void SetInitialSizeSet() override;
    void SetCaptionOptions(uint8_t options) override;
    void BuildTraversalOrder() override;
    void UpdateLayout() override;
    void ReleaseLayoutsRecursive(bool keepStyleLinks) override;
    void ClearLinkedParameters() override;
    HWND GetNativeWindow() override;
    bool IsPaintFrameOpen() const override { return paintFrameOpen != 0; }
    void OnFramePainted(YOnNotifyParams* params);

    // Around building contents anew: no arrangement meanwhile (answers whether the window was
    // live), and the next one sizes the contents as a new window's first one does.
    bool PauseArrangement();
    void ResumeArrangement(bool live);

    YAudioPlugin* plugin;

private:
    uint8_t arrangementPending = 0;
    // The host tick's probe: steps the resting editors of the calling thread once UpdatePeriod
    // passed since their last step.
    static void StepResting();

    // Quiet steps in a row; at RestTicks the timer runs at RestPeriod.
    int32_t quietTicks_ = 0;
    ULONGLONG lastStep_ = 0;
    // The thread that stepped it last: the only one whose probe steps it.
    std::atomic<DWORD> clockThread_{0};
};
