#pragma once
// The point through which user-visible texts and library messages pass for translation.
#include "core/YString.h"

// No translation table is installed: the text comes back unchanged.
YString YTranslate(const YString& text, const YString& context = YString());
