#pragma once
// The push button: a click event, an optional switch state (its own byte or an outside one),
// an optional group sharing one integer (radio behaviour) and a modal value that closes its
// top window with that result.
#include "core/YValue.h"
#include "gui/core/control/YControlContent.h"

// The standard icons of the dialog buttons ("cancel" and "ok").
inline constexpr int32_t kIconCancel = 28;
inline constexpr int32_t kIconOk = 29;

class YButton : public YControlContent
{
public:
    // Flag bits.
    static constexpr uint8_t FlagSwitchable = 0x01;
    static constexpr uint8_t FlagUnswitchable = 0x02;
    static constexpr uint8_t FlagShowSwitchedContent = 0x04;
    static constexpr uint8_t FlagPressedByMouse = 0x10;
    static constexpr uint8_t FlagPressedByKey = 0x20;
    static constexpr int32_t KeyEnter = 13;

    // Shows its own centred copy of the content; a handler without a function connects nothing.
    YButton(YControl* parent, const YString& name, const YContentRef& content,
            const YHandlerNoAdditionals& clickHandler = {});
    // Kinds: 0 "Ok", 1 "Cancel", 2 "Close", 3 "Yes", 4 "No", 5 "Process", each with its
    // translated caption and standard icon; any other kind has an empty content and modal
    // value 0.
    YButton(YControl* parent, const YString& name, int32_t kind);
    ~YButton() override;
    // The "button" element: an empty content, no modal value.
    static YButton* CreateForXml(YControl* parentControl) { return new YButton(parentControl, YString(), -1); }

    // Common, content and then the button's own attributes.
    void LoadFromXml(YXmlItem* item) override;
    // The "switched" state of a switchable or grouped button.
    bool SaveState(YXmlItem* item) override;
    void LoadState(YXmlItem* item) override;
    // Always the link cursor.
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;
    // The switched content while shown and switched on, else the content.
    void PaintContent(YDrawer* drawer) override;

    // Copies a shared content and centres it.
    void OnContentAssigned(YContentRef& content) override;
    // A new reference to the switched content while it is shown and the switched byte is set
    // (a group's selection does not count), else to the content.
    YContentRef GetContent() override;
    // The content shown while switched; sets the show-switched-content flag.
    void SetSecondContent(const YContentRef& content);

    bool IsSwitched();
    // In a group the argument is not used: the button becomes the selection, or the selected
    // unswitchable button gives the group its unswitched value.
    void SetSwitched(bool on);
    void SetStateBinding(const YValueBinding<uint8_t>& binding);
    // Joins the chain of the buttons sharing the integer, so that a new selection repaints the
    // previous one; null leaves the group.
    void SetGroupValue(int32_t* value);
    void SetSwitchedValue(int32_t value);
    void SetUnswitchedValue(int32_t value);
    void HideSwitchedContent();

    void GetState(uint8_t& state) override;
    // A "nobackground" button paints a flat highlight: faint when hovered, inverted when
    // clicked or switched, nothing when idle.
    void PaintBackground(YDrawer* drawer) override;
    bool OnEvent(YSystemEvent* event) override;
    bool OnUnhandledEvent(YSystemEvent* event) override;

    // Toggles a switch, posts the click, and closes the top window with a modal value.
    virtual void Click(int32_t x, int32_t y);
    virtual void OnPress(int32_t x, int32_t y);
    // Clicks when the point lies on the button.
    virtual void OnRelease(int32_t x, int32_t y);
    virtual void OnKeyPress(int32_t x, int32_t y);
    virtual void OnKeyRelease(int32_t x, int32_t y);

    bool HasFlag(uint8_t flag) const { return (buttonFlags & flag) != 0; }
    void SetFlag(uint8_t flag, bool on)
    {
        buttonFlags = on ? static_cast<uint8_t>(buttonFlags | flag) : static_cast<uint8_t>(buttonFlags & ~flag);
    }

    int32_t standardKind;
    // The modal result a click ends the window with; 0 ends nothing.
    int32_t modalValue = 0;
    YContentRef switchedContent;
    YValueStorage<uint8_t> switchedFlag{YValueBinding<uint8_t>(nullptr)};
    // Not owned; null outside a group.
    int32_t* groupValue = nullptr;
    int32_t switchedValue = 0;
    int32_t unswitchedValue = -1;
    // A ring through the members of the group; null outside one.
    YButton* nextGroupMember = nullptr;
    int32_t highlightColor = 1;
    YEvent<YOnClickParams> onClick;
    uint8_t buttonFlags = 0;

private:
    void Initialise();
    void LeaveGroup();
    // Key down and up of Enter, shared by the focused and the default-control paths.
    bool HandleEnter(YSystemEvent* event);
};
