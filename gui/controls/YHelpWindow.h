#pragma once
// The modal help window: a viewer window named "help" over the help text, optionally with the
// "View in web browser" button before "okbutton".
#include "core/YContentData.h"
#include "core/YString.h"

class YControl;

// The modal value of "View in web browser".
constexpr int32_t YHelpGenerateResult = 3;

void RunHelpWindow(const YContentRef& content, YControl* owner, const YString& caption);
// True when "View in web browser" closed the window.
bool RunHelpWindowWithGenerate(const YContentRef& content, YControl* owner, const YString& caption);
