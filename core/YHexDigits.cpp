#include "core/YHexDigits.h"

#include "core/YObject.h"
#include "core/YTranslate.h"

int YHexDigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    throw YException(YString(), YTranslate(YString("Invalid character to be converted to a number.")), 0);
}
