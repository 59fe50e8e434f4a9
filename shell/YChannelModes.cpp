#include "shell/YChannelModes.h"

#include "core/YTranslate.h"

const YChannelModeLook YChannelModeLooks[YChannelModeLookCount] = {
    {"L+R", "Left + Right", "Default setting for stereo (or mono) processing."},
    {"L", "Left", "Processes the left channel only."},
    {"R", "Right", "Processes the right channel only."},
    {"M", "Mid", "Processes mono content."},
    {"S", "Side", "Processes stereo content."},
    {"M+S", "Mid + Side", "Processes mono & stereo contents separately."},
    {"L+R-", "Left + Right (neg)", "Processes both channels, but inverts the right one."},
    {"7.1", "Surround", "Surround processing of up to 8 channels."},
};

namespace {

bool InTable(int32_t mode)
{
    return mode >= 0 && mode < YChannelModeLookCount;
}

} // namespace

YString ChannelModeHelp(int32_t mode)
{
    if (!InTable(mode))
        return YString();
    const YChannelModeLook& look = YChannelModeLooks[mode];
    // The description is STML already: "&" of "mono & stereo" reads as itself there.
    return YString("<p><b>") + YString::BorrowStatic(look.menuName) + YString("</b><p>") +
           YTranslate(YString::BorrowStatic(look.description));
}

YString ChannelModeButtonText(int32_t mode)
{
    return InTable(mode) ? YString::BorrowStatic(YChannelModeLooks[mode].button) : YString();
}
