#include "core/YList.h"

#include "core/YObject.h"
#include "core/YTranslate.h"

void YThrowIndexOutOfRange()
{
    // Deliberately untranslated: the message is the library's own diagnostic.
    throw YException(YString(), YString("Index out of range."), 0);
}

void YThrowOutOfMemory()
{
    throw YException(YString(), YTranslate(YString("Out of memory.")), 0);
}
