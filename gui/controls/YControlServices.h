#pragma once
// The controls layer's seams: what its controls need from the layers above it, and what it
// serves to the layers below it (the window layer's question box and help window, the styles'
// caption buttons and configuration windows).
#include "core/YServiceSlot.h"
#include "gui/core/window/YWindows.h"
#include "gui/styles/YTexturedStyle.h"

class YBaseStyleConfiguration;
class YColorEditor;
class YControl;
class YPresetManagerAccess;
class YString;

// What the controls need from the presets and the shell. Installed by the start-up
// (shell/YStartup.cpp) with Install.
class YControlServices : public YServiceSlot<YControlServices>
{
public:
    // The managers of the colour presets, made by the presets layer from the name prefix and
    // the window or editor; null shows no preset controls.
    virtual YPresetManagerAccess* CreateStyleConfigurationPresets(const YString& prefix,
                                                                  YBaseStyleConfiguration* window) = 0;
    virtual YPresetManagerAccess* CreateColorPresets(const YString& prefix, YColorEditor* editor) = 0;
    // What the caption's help button does with Ctrl, Alt and Shift held: a left click and a
    // right click on the control's help button.
    virtual void OnCaptionHelpClick(YControl* control) = 0;
    virtual void OnCaptionHelpRightClick(YControl* control) = 0;

    // The installed services (YServiceSlot): not owned; null: no preset controls, the hidden help
    // commands do nothing.

protected:
    ~YControlServices() = default;
};

// The window layer's services from the controls: the textured style as the default, the
// question box, the help window and the error box. Generates no documentation: the shell
// derives from it for that.
class YControlsGuiServices : public YGuiServices
{
public:
    YStyle* CreateDefaultStyle() override;
    bool AskQuestion(const YString& text, YControl* owner) override;
    // With an empty caption.
    bool RunHelpWindow(const YContentRef& content, YControl* owner, bool withGenerate) override;
    void ShowDocumentation(YControl* helped) override;
    void ReportError(const YString& message, YControl* owner) override;

    // A window layer served by the controls alone (no documentation).
    static YControlsGuiServices& Get();

protected:
    ~YControlsGuiServices() = default;
};

// The styles' services from the controls: the caption panel and the configuration windows.
class YControlsStyleServices final : public YStyleServices
{
public:
    YTexturedStyle::ControlCaptionInstance* CreateCaptionInstance(YControl* control, YTexturedStyle& style) override;
    bool ConfigureStyle(YControl* owner, YBaseStyle& style, bool textured) override;

    // The one instance.
    static YControlsStyleServices& Get();
};
