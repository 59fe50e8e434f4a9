/*
 * Sets a caption-button record's starting flags and contents; the caption panel reads them again
 * at each update, so they may be changed after construction.
 */
#include "gui/controls/YCaptionButton.h"

YCaptionButton::YCaptionButton(const YString& buttonIdentifier, const YContentRef& buttonContent, bool switchable,
                               const YValueBinding<uint8_t>& binding)
    : content(buttonContent), switchedContent(YString(), YValueContentFlags), switchState(binding),
      identifier(buttonIdentifier)
{
    SetFlag(FlagVisible, true);
    SetFlag(FlagUnswitchable, true);
    SetFlag(FlagEnabled, true);
    SetFlag(FlagSwitchable, switchable);
}

YCaptionButton::~YCaptionButton() = default;
