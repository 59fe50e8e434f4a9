#include "graphics/YGraphicsKeywordTables.h"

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
