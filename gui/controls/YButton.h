#pragma once
// The push button, so far as the standard buttons of dialog windows need it: its name, its
// standard kind with the kind's caption and the modal result a click gives.
#include "gui/core/YControl.h"

class YButton : public YControl
{
public:
    // Kinds: 0 "Ok", 1 "Cancel", 2 "Close", 3 "Yes", 4 "No", 5 "Process"; any other kind has
    // no caption and modal value 0.
    YButton(YControl* parent, const YString& name, int32_t kind);

    int32_t standardKind;
    // The modal result a click ends the window with; 0 ends nothing.
    int32_t modalValue = 0;
};
