#include "core/YTranslate.h"

YString YTranslate(const YString& text, const YString& context)
{
    (void)context; // no translation table is installed
    return text;
}
