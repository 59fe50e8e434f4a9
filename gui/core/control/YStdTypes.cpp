/*
 * Spells out the names of the window system's enumerations and wraps each list in a keyword table.
 * A name's position in its list is its numeric value, so inserting, removing or reordering entries
 * changes the meaning of the values after that place. Each array is private to this unit; other
 * code reaches it through the table of the same subject. A new name needs its array entry and the
 * count in the table's definition changed together.
 */
#include "gui/core/control/YStdTypes.h"

namespace {

// This list and the vertical one are capitalised, unlike the lower-case lists below.
const char* const kHorizontalObjectLayoutNames[] = {"Left", "Center", "Right"};

const char* const kVerticalObjectLayoutNames[] = {"Top", "Center", "Bottom"};

const char* const kCaptionTypeNames[] = {"none", "small", "normal", "large"};

// The same word has different values in different lists: "yes" is 3 here but 0 among the standard
// bitmaps.
const char* const kModalValueNames[] = {"none", "ok", "cancel", "yes", "no"};

// The order agrees with the check states that YStyle::DrawCheckMark takes: 0 off, 1 on, 2 grayed.
const char* const kCheckBoxStateNames[] = {"off", "on", "grayed"};

const char* const kStdCursorNames[] = {"arrow",  "wait",      "cross", "ibeam", "link",    "no",      "pen",
                                       "eraser", "selection", "move",  "size",  "arrowud", "arrowlr", "hollow"};

const char* const kStdFontNames[] = {"normal", "bold", "italic", "small", "large1", "large2", "large3", "large4"};

const char* const kStdBitmapNames[] = {"yes", "no", "notice", "question", "exclamation"};

const char* const kStdColorNames[] = {"text", "shape", "highlight", "light", "dark", "red", "green", "blue"};

// The four corners come first, as 0 to 3, and the sides follow: "left" is 4 and "bottom" is 7.
const char* const kLayoutCornerNames[] = {"corner0", "corner1", "corner2", "corner3", "left", "top", "right", "bottom"};

// The positions must agree with the control types the renderer tests: "empty" is 0, the type
// without a bitmap, and "window" is 2, the type left out of the clearing to black.
const char* const kControlTypeNames[] = {
    "empty",       "nobackground", "window",      "panel",  "control",    "static",     "button", "captionbutton",
    "checkbox",    "tracker",      "rotator",     "knob",   "hscrollbar", "vscrollbar", "edit",   "switcher",
    "progressbar", "listbox",      "treecontrol", "tabset", "menu",       "menubar"};

// The check-box icons stand together in the order of the check-box states, starting at 47:
// "checkboxgrayed" is 47 + 2 = 49.
const char* const kStdIconNames[] = {
    "left",          "right",          "up",        "down",        "add",     "delete",
    "moveup",        "movedown",       "duplicate", "report",      "list",    "eye",
    "plus",          "minus",          "mul",       "div",         "close",   "maximize",
    "unmaximize",    "minimize",       "help",      "collapse",    "load",    "save",
    "saveas",        "deletefile",     "directory", "directoryup", "cancel",  "ok",
    "default",       "enable",         "pencil",    "selector",    "eraser",  "arrow",
    "clipboardcopy", "clipboardpaste", "process",   "play",        "pause",   "zoomin",
    "zoomout",       "zoomdefault",    "bullet1",   "bullet2",     "bullet3", "checkboxoff",
    "checkboxon",    "checkboxgrayed", "www",       "mail",        "phone"};

// The position is the index passed to YStyle::GetMetric: "alphaenabled" is 10 and
// "windowbordersizey", the last, is 26. Where a metric has an x and a y form, x comes directly
// before y.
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

// constinit has the compiler reject a table that would need run-time initialisation, so static
// objects of other units can use these tables whatever the order of their constructors.
constinit YKeywordTableData YHorizontalObjectLayoutKeywords(kHorizontalObjectLayoutNames, 3);
constinit YKeywordTableData YVerticalObjectLayoutKeywords(kVerticalObjectLayoutNames, 3);
constinit YKeywordTableData YCaptionTypeKeywords(kCaptionTypeNames, 4);
constinit YKeywordTableData YModalValueKeywords(kModalValueNames, 5);
constinit YKeywordTableData YCheckBoxStateKeywords(kCheckBoxStateNames, 3);
constinit YKeywordTableData YStdCursorKeywords(kStdCursorNames, 14);
constinit YKeywordTableData YStdFontKeywords(kStdFontNames, 8);
constinit YKeywordTableData YStdBitmapKeywords(kStdBitmapNames, 5);
constinit YKeywordTableData YStdColorKeywords(kStdColorNames, 8);
constinit YKeywordTableData YLayoutCornerKeywords(kLayoutCornerNames, 8);
// The count is written by hand because the array reaches the table as a bare pointer: 22 names, so
// the valid indices are 0 to 21.
constinit YKeywordTableData YControlTypeKeywords(kControlTypeNames, 22);
constinit YKeywordTableData YStdIconKeywords(kStdIconNames, 53);
constinit YKeywordTableData YStyleMetricKeywords(kStyleMetricNames, 27);
