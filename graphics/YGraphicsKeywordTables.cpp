#include "graphics/YGraphicsKeywordTables.h"

#include "core/YFormatter.h"
#include "core/YObject.h"
#include "core/YTranslate.h"

namespace {

const char* const kBitmapFillNames[] = {"Stretch", "HPattern", "VPattern", "Pattern"};

const char* const kColorOpNames[] = {"None",
                                     "Alphablend",
                                     "Modulate",
                                     "Copy",
                                     "Overlay",
                                     "Color",
                                     "Invert",
                                     "Add",
                                     "Subtract",
                                     "Lighten",
                                     "Darken",
                                     "Difference",
                                     "IncContrast",
                                     "DecContrast",
                                     "LightenByContrast",
                                     "DarkenByContrast",
                                     "AddAndOverflow"};

const char* const kAlignmentNames[] = {"center,center", "left,center", "right,center", "yyy",
                                       "center,top",    "left,top",    "right,top",    "xxx",
                                       "center,bottom", "left,bottom", "right,bottom"};

} // namespace

constinit YKeywordTableData YBitmapFillKeywords(kBitmapFillNames, 4);
constinit YKeywordTableData YColorOpKeywords(kColorOpNames, 17);
constinit YKeywordTableData YAlignmentKeywords(kAlignmentNames, 11);

namespace {

template <class E>
E ParseName(const YString& text, E empty, const YString& failure)
{
    if (text.IsEmpty())
        return empty;
    const int32_t index = YKeywordTable<E>::IndexOf(text);
    if (index < 0)
        throw YException(YString(), YFormatter(YTranslate(failure)).Arg(text).ToString(), 0);
    return static_cast<E>(index);
}

} // namespace

YColorOp ParseColorOp(const YString& text)
{
    return ParseName(text, YColorOp::Alphablend, "Invalid YColorOp identifier to parse ({0}).");
}

YBitmapFill ParseBitmapFill(const YString& text)
{
    return ParseName(text, YBitmapFill::Stretch, "Invalid YBitmapFill identifier to parse ({0}).");
}

YAlignment ParseAlignment(const YString& text)
{
    return ParseName(text, YAlignment::Center, "Invalid YAlignment identifier to parse ({0}).");
}
