#pragma once
// The names of the textured part of a style definition: its elements in the order the style
// reads them, the sub-items and attributes of each kind of element, and the states, state
// alphas and image attributes of an image set. The loader reads by these tables; a writer of
// definitions can walk them to produce every element.
#include <cstdint>

namespace YTexturedStyleNames {

// What an element is read as.
enum class ElementKind : uint8_t
{
    Framed,          // image set "image" and three caption records
    Button,          // image set "image"; content move
    CheckBox,        // image sets "image", "on", "off", "grayed"
    Slider,          // image sets "image", "selector", optionally "valuebutton"
    Dial,            // image sets "image", "selector", "valuebutton", all optional
    ScrollBar,       // image sets "image", "locator"; "arrowsize"
    ItemStrip,       // image sets "image", "item", "selecteditem"
    ControlCheckBox, // three icons and an alpha
    Selection,       // image sets "selector", "selecteditem"
    Tree,            // line and fill colours, parent cross offset
    Splitter,        // image sets "vimage", "himage"
};

struct Element
{
    const char* name;
    ElementKind kind;
    // Absent optional elements are no error; the rotator and knob are read inside a guard.
    bool required;
    // The control type whose default and minimal sizes the element raises, or -1.
    int32_t raisedType;
};

// In reading order. "menu" comes twice: first its frame, later its item selection, both from
// the same element.
inline constexpr Element Elements[] = {
    {"window", ElementKind::Framed, true, -1},
    {"panel", ElementKind::Framed, true, 3},
    {"control", ElementKind::Framed, true, 4},
    {"edit", ElementKind::Framed, true, 14},
    {"menu", ElementKind::Framed, true, 20},
    {"button", ElementKind::Button, true, 6},
    {"captionbutton", ElementKind::Button, true, 7},
    {"checkbox", ElementKind::CheckBox, true, -1},
    {"radiobutton", ElementKind::CheckBox, false, -1},
    {"tracker", ElementKind::Slider, true, 9},
    {"progressbar", ElementKind::Slider, true, 16},
    {"rotator", ElementKind::Dial, true, -1},
    {"knob", ElementKind::Dial, true, -1},
    {"hscrollbar", ElementKind::ScrollBar, true, 12},
    {"vscrollbar", ElementKind::ScrollBar, true, 13},
    {"tabset", ElementKind::ItemStrip, true, 19},
    {"menubar", ElementKind::ItemStrip, true, 21},
    {"controlcheckbox", ElementKind::ControlCheckBox, true, -1},
    {"listcontrol", ElementKind::Selection, true, -1},
    {"menu", ElementKind::Selection, true, -1},
    {"treecontrol", ElementKind::Tree, true, -1},
    {"splitter", ElementKind::Splitter, true, -1},
};

// Framed elements.
inline constexpr const char* FramedImage = "image";
inline constexpr const char* Captions[3] = {"smallcaption", "normalcaption", "largecaption"};

// Caption records: the caption item is an image set, with these attributes.
inline constexpr const char* CaptionTextColor = "captiontextcolor";
inline constexpr const char* CaptionTextOp = "captiontextop";
inline constexpr const char* CaptionFont = "captionfont";
inline constexpr const char* CaptionHeight = "captionheight"; // required
inline constexpr const char* TopBorder = "topborder";
inline constexpr const char* CaptionImageHeight = "captionimageheight";
inline constexpr const char* ContentTopBorder = "contenttopborder";
inline constexpr const char* ContentBottomBorder = "contentbottomborder";
inline constexpr const char* ContentLeftBorder = "contentleftborder";
inline constexpr const char* ContentRightBorder = "contentrightborder";
inline constexpr const char* CaptionTextOffset = "captiontextoffset";
inline constexpr const char* BackgroundUnderCaption = "backgroundundercaption";
inline constexpr const char* CenterText = "centertext";

// Button elements.
inline constexpr const char* ContentMoveX = "contentmovex";
inline constexpr const char* ContentMoveY = "contentmovey";

// Check boxes and radio buttons: all four required.
inline constexpr const char* CheckBoxSets[4] = {"image", "on", "off", "grayed"};

// Slider elements: "image" and "selector" required; "valuebutton" when enablevaluebutton.
inline constexpr const char* SliderSets[3] = {"image", "selector", "valuebutton"};
inline constexpr const char* SelectorOverlay = "selectoroverlay";
inline constexpr const char* BorderSize = "bordersize";
inline constexpr const char* EnableValueButton = "enablevaluebutton";

// Dial elements: each set optional.
inline constexpr const char* DialSets[3] = {"image", "selector", "valuebutton"};
inline constexpr const char* BaseAngle = "baseangle";
inline constexpr const char* SelectorRatio = "selectorratio";

// Scroll-bar elements: both sets and "arrowsize" required.
inline constexpr const char* ScrollBarSets[2] = {"image", "locator"};
inline constexpr const char* ArrowSize = "arrowsize";

// Item-strip elements: all three required.
inline constexpr const char* ItemStripSets[3] = {"image", "item", "selecteditem"};

// "controlcheckbox": the three icons are required.
inline constexpr const char* CheckIcons[3] = {"iconon", "iconoff", "icongrayed"};
inline constexpr const char* CheckIconAlpha = "alpha";

// "listcontrol" and the second reading of "menu": both required.
inline constexpr const char* SelectionSets[2] = {"selector", "selecteditem"};

// "treecontrol".
inline constexpr const char* TreeLineColor = "linecolor";
inline constexpr const char* TreeFillColor = "fillcolor";
inline constexpr const char* TreeParentCrossOffset = "parentcrossoffset";

// "splitter": both required.
inline constexpr const char* SplitterSets[2] = {"vimage", "himage"};

// Image sets: the states in record order ("normal" required, the others optional) and the
// attribute of each state's alpha (the mixed capitals are part of the names).
inline constexpr int32_t StateCount = 7;
inline constexpr const char* States[StateCount] = {"normal",  "focused",   "hl",      "focusedhl",
                                                   "clicked", "clickedhl", "disabled"};
inline constexpr const char* StateAlphas[StateCount] = {
    "normalalpha", "Focusedalpha", "HLalpha", "FocusedHLalpha", "Clickedalpha", "ClickedHLalpha", "Disabledalpha"};
inline constexpr const char* SetFrame[4] = {"borderx", "bordery", "contentoffsetx", "contentoffsety"};

// Attributes that an image set passes down to its states and layers. Layer group: the main
// colour weights are "changecolortomain0" to "changecolortomain3".
inline constexpr const char* MinW = "minw";
inline constexpr const char* MinH = "minh";
inline constexpr const char* HCorner = "hcorner";
inline constexpr const char* VCorner = "vcorner";
inline constexpr const char* HFill = "hfill";
inline constexpr const char* VFill = "vfill";
inline constexpr const char* Fill = "fill";
inline constexpr const char* ChangeColorToMain = "changecolortomain";
inline constexpr const char* ColorizeWithSaturation = "colorizewithsaturation";
// State group ("Gradient" does not pass down: it is 16 wherever it is not given).
inline constexpr const char* Width = "width";
inline constexpr const char* Height = "height";
inline constexpr const char* MinimalSizeByCorners = "minimalsizebycorners";
inline constexpr const char* CornerSize = "cornersize";
inline constexpr const char* Op = "op";
inline constexpr const char* Alpha = "alpha";
inline constexpr const char* Color = "color";
inline constexpr const char* RectangleColor = "rectanglecolor";
inline constexpr const char* RectangleBorderX = "rectangleborderx";
inline constexpr const char* RectangleBorderY = "rectanglebordery";
inline constexpr const char* Gradient = "Gradient";

// A state's layers are its sub-items of this name, in document order.
inline constexpr const char* Layer = "image";
// Layer attributes besides the passed-down ones: the image resource (required) and the
// adjustments applied to it.
inline constexpr const char* LayerImage = "id";
inline constexpr const char* ChangeContrast = "changecontrast";
inline constexpr const char* ChangeBrightness = "changebrightness";
inline constexpr const char* ChangeSaturation = "changesaturation";
inline constexpr const char* MultiplySaturation = "multiplysaturation";

} // namespace YTexturedStyleNames
