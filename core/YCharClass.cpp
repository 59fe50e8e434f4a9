#include "core/YCharClass.h"

namespace YCharFilter {

namespace {

bool IsLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

const AllFilter AllFilter::Instance;
const LettersFilter LettersFilter::Instance;
const AlphaFilter AlphaFilter::Instance;
const AlphaStrictFilter AlphaStrictFilter::Instance;
const IntegerHexaFilter IntegerHexaFilter::Instance;
const IntegerFilter IntegerFilter::Instance;
const FloatFilter FloatFilter::Instance;

bool AllFilter::IsAllowed(char16_t) const
{
    return true;
}

uint8_t AllFilter::GetKindCode() const
{
    return 23;
}

bool LettersFilter::IsAllowed(char16_t c) const
{
    return IsLetter(c);
}

uint8_t LettersFilter::GetKindCode() const
{
    return 1;
}

bool AlphaFilter::IsAllowed(char16_t c) const
{
    return IsLetter(c) || IsDigit(c) || c == u' ' || c == u'-' || c == u'.';
}

uint8_t AlphaFilter::GetKindCode() const
{
    return 7;
}

bool AlphaStrictFilter::IsAllowed(char16_t c) const
{
    return IsLetter(c) || IsDigit(c);
}

uint8_t AlphaStrictFilter::GetKindCode() const
{
    return 3;
}

bool IntegerHexaFilter::IsAllowed(char16_t c) const
{
    return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

uint8_t IntegerHexaFilter::GetKindCode() const
{
    return 10;
}

bool IntegerFilter::IsAllowed(char16_t c) const
{
    return IsDigit(c) || c == u'-';
}

uint8_t IntegerFilter::GetKindCode() const
{
    return 2;
}

bool FloatFilter::IsAllowed(char16_t c) const
{
    return IsDigit(c) || c == u'-' || c == u'.';
}

uint8_t FloatFilter::GetKindCode() const
{
    return 6;
}

} // namespace YCharFilter
