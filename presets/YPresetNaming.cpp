/*
 * Asks for a new preset's name and writes it into the element, asking again while the answer is
 * empty.
 */
#include "presets/YPresetNaming.h"

#include "core/YString.h"
#include "core/YTranslate.h"
#include "core/YXmlItem.h"
#include "presets/YPresetDialogs.h"

bool AskPresetName(YXmlItem& element, int32_t index, YControl* owner, bool replacing)
{
    if (replacing)
        return true;
    const YString prompt = YTranslate(YString("Enter name of the new preset"));
    YString text = YTranslate(YString("Preset "));
    // Widened to 64 bits before adding: index 0 offers "Preset 1", and the largest int32_t does
    // not overflow.
    text += YString::FromInteger(static_cast<int64_t>(index) + 1);
    do {
        if (!YPresetDialog::EditText(prompt, text, owner))
            return false;
    } while (text.IsEmpty());
    element.SetAttribute(YString("name"), text);
    return true;
}
