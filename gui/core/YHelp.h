#pragma once
// Context help: the tag sets every help document starts with, and the HTML form of a help text.
#include "core/YString.h"

// The nine tag sets that give the markup words of help texts their look, in their fixed order.
extern const char* const YHelpTagSets;

// Turns the help markup words, colours, paragraphs and headings of an STML help text into HTML,
// in place; other tags stay as they are.
void ConvertHelpToHtml(YString& text);
