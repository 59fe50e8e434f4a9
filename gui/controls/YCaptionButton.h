#pragma once
// Not a control: the description of an extra button that a window or editor wants in its
// caption bar. The caption panel of the style turns each record into a button and fires the
// record's click event for it.
#include "core/YContentData.h"
#include "core/YFlagManager.h"
#include "core/YHashMap.h"
#include "core/YString.h"
#include "core/YValue.h"
#include "gui/core/control/YControl.h"
#include "gui/core/events/YEvent.h"

class YCaptionButton : public YControlLink, public YFlagManager<16>
{
public:
    // Flag bits.
    static constexpr int FlagVisible = 0;
    static constexpr int FlagSwitchable = 1;
    static constexpr int FlagUnswitchable = 2;
    static constexpr int FlagShowSwitchedContent = 3;
    static constexpr int FlagGapBefore = 4;
    static constexpr int FlagEnabled = 5;

    // Visible, unswitchable and enabled; switchable as asked.
    YCaptionButton(const YString& identifier, const YContentRef& content, bool switchable,
                   const YValueBinding<uint8_t>& binding = nullptr);
    ~YCaptionButton() override;

    // The help text is the record's description; a hidden button gives no help.
    YString GetDescription() const override { return helpText; }
    bool IsEnabled() const override { return GetFlag(FlagVisible); }
    bool IsCaptionButton() const override { return true; }

    YContentRef content;
    YContentRef switchedContent;
    YValueStorage<uint8_t> switchState;
    YString identifier;
    YString secondText;
    YString helpText;
    // The minimal client width and height of the button the caption panel builds.
    int32_t panelData[2] = {};
    YTaggedSlotTable<8> tags;
    YEvent<YOnItemParams<YCaptionButton*>> onClick;
};
