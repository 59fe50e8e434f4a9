#pragma once
// The shell's editor control: the top-level control of the plug-in's editor, which the host
// wrappers reach through the plug-in layer's editor interface. While the editor is open its
// 50 ms timer runs the plug-in's update step; a native size change goes to the host.
#include "gui/core/control/YControl.h"
#include "shell/YCorvalenAudioEffectPlugin.h"

class YCorvalenAudioEffectPlugin::YCustomEditor : public YControl, public YAudioPlugin::YEditor
{
public:
    static constexpr int32_t UpdatePeriod = 50;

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

    // Around building contents anew: no arrangement meanwhile (answers whether the window was
    // live), and the next one sizes the contents as a new window's first one does.
    bool PauseArrangement();
    void ResumeArrangement(bool live);

    YAudioPlugin* plugin;

private:
    uint8_t arrangementPending = 0;
};
