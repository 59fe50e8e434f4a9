/*
 * Turns a host's key code and character into editor events. ProcessVSTKeyDown reads the modifiers
 * and the cursor position from the control once, sends a Character event on a press, then derives
 * a Windows key code for the KeyDown or KeyUp event. TranslateVSTVirtualKey supplies that code
 * when the host gave no character.
 */
#include "plugin/vst2/YVSTKeys.h"

#include "core/YBoundary.h"

namespace {

// Indexed by the VST code 1 to 23.
constexpr int32_t WindowsKeys[24] = {0,  8,  9,  0,  13, 0,  27, 32, 34, 35, 36, 37,
                                     38, 39, 40, 33, 34, 0,  42, 13, 0,  45, 46, 47};

// Indexed by the digit itself, so 0 comes first: Shift with 2 gives @, as on a US keyboard.
constexpr char16_t ShiftedDigits[10] = {u')', u'!', u'@', u'#', u'$', u'%', u'^', u'&', u'*', u'('};

} // namespace

int32_t TranslateVSTVirtualKey(int32_t virtualKey)
{
    // Codes outside 1 to 23 give 0 without touching the table: 7 gives 32, 24 gives 0.
    return virtualKey >= 1 && virtualKey < 24 ? WindowsKeys[virtualKey] : 0;
}

bool ProcessVSTKeyDown(bool down, int32_t virtualKey, int32_t character, YAudioPlugin::YEditor* control)
{
    if (control == nullptr)
        return false;
    return YBoundary("ProcessVSTKeyDown", false, [&] {
        YEditorEvent base;
        base.modifiers = control->GetMouseState();
        const YEditorPoint mouse = control->GetCursorPositionInWindow();
        base.x = mouse.x;
        base.y = mouse.y;
        const bool shift = (base.modifiers & YEditorEvent::Shift) != 0;

        int32_t key = 0;
        if (character == 0)
            key = TranslateVSTVirtualKey(virtualKey);
        // Outside one UTF-16 unit the character cannot reach a control.
        if (character < 0 || character > 0xFFFF)
            return false;
        bool result = false;
        // A space sent as a bare key code must still type a blank, so it goes on as a character.
        if (key == 32)
            character = 32;
        if (character != 0) {
            char16_t c = static_cast<char16_t>(character);
            if (shift && c >= u'a' && c <= u'z')
                c = static_cast<char16_t>(c - u'a' + u'A');
            else if (shift && c >= u'0' && c <= u'9')
                c = ShiftedDigits[c - u'0'];
            if (down) {
                YEditorEvent typed = base;
                typed.type = YEditorEvent::Character;
                typed.character = c;
                result = control->DispatchEventTo(typed);
            }
            // Letters use their capital as key code: a gives the character a, then key 65.
            // Punctuation and space end with the character event.
            if (c >= u'a' && c <= u'z')
                key = c - u'a' + u'A';
            else if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
                key = c;
            else
                return result;
        }
        if (key != 0) {
            YEditorEvent pressed = base;
            pressed.type = down ? YEditorEvent::KeyDown : YEditorEvent::KeyUp;
            pressed.keyCode = key;
            if (control->DispatchEventTo(pressed))
                result = true;
        }
        return result;
    });
}
