#pragma once
// Context help: the tag sets every help document starts with, and the HTML form of a help text.
#include "core/YString.h"

#include <initializer_list>

class YXmlItem;

// The nine tag sets that give the markup words of help texts their look, in their fixed order.
extern const char* const YHelpTagSets;

// Turns the help markup words, colours, paragraphs and headings of an STML help text into HTML,
// in place; other tags stay as they are.
void ConvertHelpToHtml(YString& text);

// A control kind's part of a help document: sets the title ("controlname") and the description
// ("control"), replacing earlier ones, and appends the usage lines ("controlitem"), each
// translated.
void YWriteHelpKind(YXmlItem* item, const char* title, const char* description,
                    std::initializer_list<const char*> lines = {});
void YAddHelpLines(YXmlItem* item, std::initializer_list<const char*> lines);
