#pragma once
// Two-part names and words: the " - " join, and cleaning the split words of parameter names.
// YString::Split, YString::SplitByString and YString::MatchWordsScore belong to this family
// and are defined in YWords.cpp.
#include "core/YList.h"
#include "core/YString.h"

// first + " - " + second; either one alone when the other is empty.
YString YJoinWithDash(const YString& first, const YString& second);

// Cleans split words in place: blanks and everything but letters and digits removed, empty
// words dropped, a number that is not the first word joined to the word before it.
void YNormalizeWords(YArray<YString>& words);
