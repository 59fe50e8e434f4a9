#include "gui/styles/YStyleKeywordTables.h"

namespace {

const char* const kStyleMetricNames[] = {"deflayoutspace",
                                         "scrollerlayoutspace",
                                         "xspaceinycontent",
                                         "yspaceinycontent",
                                         "xborderinycontent",
                                         "yborderinycontent",
                                         "defaultlistboxitemheight",
                                         "listboxitemcheckboxsize",
                                         "defaulttreeitemheight",
                                         "treeitemcheckboxsize",
                                         "alphaenabled",
                                         "alphadisabled",
                                         "tabsetleftsize",
                                         "tabsetrightsize",
                                         "tabsetoverlapsize",
                                         "menubarleftsize",
                                         "menubarrightsize",
                                         "menubaroverlapsize",
                                         "checkboxiconsize",
                                         "maxstdiconsizex",
                                         "maxstdiconsizey",
                                         "maxstdbitmapsizex",
                                         "maxstdbitmapsizey",
                                         "hsplittersize",
                                         "vsplittersize",
                                         "windowbordersizex",
                                         "windowbordersizey"};

} // namespace

constinit YKeywordTableData YStyleMetricKeywords(kStyleMetricNames, 27);
