#pragma once
// The style the program uses: the base style's data plus, for every kind of control, image
// sets read from the same definition (an image per control state, each a stack of nine-part
// layers with fill, gradient and outline), and the frame table derived from them. Style files
// lie in the "YTexturedStyles" folder, one resource archive per style.
#include "core/YList.h"
#include "core/YServiceSlot.h"
#include "core/YString.h"
#include "graphics/YBitmap.h"
#include "graphics/YColor.h"
#include "graphics/YColorOp.h"
#include "graphics/YGraphicsKeywordTables.h"
#include "graphics/YRectangle.h"
#include "graphics/YVector2DT.h"
#include "gui/styles/YBaseStyle.h"
#include "gui/styles/YTexturedStyleNames.h"

#include <cstdint>

class YDrawer;
class YLayout;

// The largest size of the same aspect that fits the box; the size itself when the box or the
// size has a zero side.
YBaseStyle::YSize FitSizeKeepingAspect(YBaseStyle::YSize size, int32_t boxWidth, int32_t boxHeight);

class YTexturedStyle : public YBaseStyle
{
public:
    static constexpr int32_t StateCount = YTexturedStyleNames::StateCount;

    // The attributes an image set passes down to its states and layers. The first nine are
    // the layer group, the rest the state group.
    struct ImageParameters
    {
        int32_t minw = 0;
        int32_t minh = 0;
        int32_t hcorner = 0;
        int32_t vcorner = 0;
        YBitmapFill hfill = YBitmapFill::Stretch;
        YBitmapFill vfill = YBitmapFill::Stretch;
        YBitmapFill fill = YBitmapFill::Stretch;
        // Weight 0..255 toward each main colour.
        uint8_t changecolortomain[4] = {};
        uint8_t colorizewithsaturation = 1;

        int32_t width = 0;
        int32_t height = 0;
        uint8_t minimalsizebycorners = 0;
        int32_t cornersize = 0;
        YColorOp op = YColorOp::Alphablend;
        uint8_t alpha = 255;
        YColor color{0, 0, 0, 0};
        YColor rectanglecolor{0, 0, 0, 0};
        int32_t rectangleborderx = 0;
        int32_t rectanglebordery = 0;
        int32_t Gradient = 16;

        // Each attribute of the group the item lacks keeps its value in defaults.
        void ReadLayerAttributes(YXmlItem& item, YTexturedStyle& style, const ImageParameters& defaults);
        void ReadStateAttributes(YXmlItem& item, YTexturedStyle& style, const ImageParameters& defaults);
    };

    // One "image" of a state; only the layer group of its parameters is used.
    struct ImageLayer
    {
        ImageParameters parameters;
        YBitmap bitmap;

        void Load(YXmlItem& item, YTexturedStyle& style, const ImageParameters& defaults);
    };

    // The look of one control state; only the state group of its parameters is used.
    struct StateImage
    {
        ImageParameters parameters;
        bool loaded = false;
        YList<ImageLayer> layers;

        void Load(YXmlItem& item, YTexturedStyle& style, const ImageParameters& inherited);
        // Without layers the state's width and height; with them the last layer's bitmap
        // size, or with minimalsizebycorners the largest minw and minh of the layers.
        YSize GetMinimalSize() const;
        // The first layer's bitmap size; 0 x 0 without layers.
        YSize GetImageSize() const;

        // The first layer that fits as a nine-part image, then fill (with gradient) and outline
        // inside the rectangle border.
        void Draw(YDrawer* drawer, const YRectangle& rectangle, int32_t alpha) const;
        // Draw at the state's own height, cut at the rectangle.
        void DrawStrip(YDrawer* drawer, const YRectangle& rectangle, int32_t alpha) const;
        // The first fitting layer placed by the alignment flags, then fill and outline.
        void DrawAligned(YDrawer* drawer, const YRectangle& rectangle, int32_t flags, int32_t alpha) const;
        // The layer Draw and DrawAligned use, or null.
        const ImageLayer* FindLayer(const YRectangle& rectangle) const;

    private:
        void DrawShape(YDrawer* drawer, const YRectangle& rectangle, int32_t alpha, bool gradient) const;
    };

    // The second colour of a gradient: the colour's channels scaled so that the largest moves
    // by the gradient toward the middle of the range.
    static YColor GetGradientColor(YColor colour, int32_t gradient);

    // Normal, focused, highlighted, focused and highlighted, clicked, clicked and
    // highlighted, disabled; an image set that was never read draws nothing.
    struct ImageSet
    {
        StateImage states[StateCount];
        uint8_t alphas[StateCount] = {255, 255, 255, 255, 255, 255, 255};
        int32_t borderx = 0;
        int32_t bordery = 0;
        int32_t contentoffsetx = 0;
        int32_t contentoffsety = 0;

        void Load(YXmlItem& item, YTexturedStyle& style);
        // The first loaded state that the state bits ask for, the normal state at the end.
        const StateImage& ChooseState(uint8_t state) const;
        // By the bits alone, whichever images are loaded.
        uint8_t ChooseAlpha(uint8_t state) const;
        void Draw(YDrawer* drawer, const YRectangle& rectangle, uint8_t state) const;
        void DrawAligned(YDrawer* drawer, const YRectangle& rectangle, int32_t flags, uint8_t state) const;
    };

    struct CaptionImage
    {
        ImageSet image;
        YColor captiontextcolor{255, 255, 255, 255};
        YColorOp captiontextop = YColorOp::Alphablend;
        int32_t captionfont = 0;
        // Both heights scaled by the vertical resize factor.
        int32_t captionheight = 0;
        int32_t topborder = 0;
        int32_t captionimageheight = 0;
        int32_t contenttopborder = 0;
        int32_t contentbottomborder = 0;
        int32_t contentleftborder = 0;
        int32_t contentrightborder = 0;
        int32_t captiontextoffset = 0;
        int32_t backgroundundercaption = 0;
        int32_t centertext = 1;

        void Load(YXmlItem& item, YTexturedStyle& style);
    };

    struct FramedElement
    {
        ImageSet image;
        // Small, normal and large caption (caption types 1 to 3).
        CaptionImage captions[3];

        void Load(YXmlItem& item, YTexturedStyle& style);
        void Paint(YTexturedStyle& style, YControl* control, YDrawer* drawer, const YRectangle& rectangle,
                   uint8_t state) const;
    };

    struct ButtonElement
    {
        ImageSet image;
        int32_t contentmovex = 0;
        int32_t contentmovey = 0;

        void Load(YXmlItem& item, YTexturedStyle& style);
    };

    struct SliderElement
    {
        ImageSet image;
        ImageSet selector;
        ImageSet valuebutton;
        int32_t selectoroverlay = 0;
        int32_t bordersize = 0;
        int32_t enablevaluebutton = 0;

        void Load(YXmlItem& item, YTexturedStyle& style);
        // The track outside from .. to and the selector inside it, both in 0..1.
        void Paint(YDrawer* drawer, YControl* control, double from, double to, const YRectangle& rectangle,
                   uint8_t state) const;
        // Whether the control gets a value box of this element at the given width.
        bool HasValueBox(YControl* control, int32_t width) const;
    };

    struct DialElement
    {
        ImageSet image;
        ImageSet selector;
        ImageSet valuebutton;
        // Radians left free at the bottom on each side.
        double baseangle = 0.785398;
        double selectorratio = 0.5;

        void Load(YXmlItem& item, YTexturedStyle& style);
    };

    struct ScrollBarElement
    {
        ImageSet image;
        ImageSet locator;
        int32_t arrowsize = 0;
        int32_t locatorMinimumLength = 0;

        void Load(YXmlItem& item, YTexturedStyle& style);
    };

    struct ItemStripElement
    {
        ImageSet image;
        ImageSet item;
        ImageSet selecteditem;

        void Load(YXmlItem& element, YTexturedStyle& style);
    };

    struct FrameEntry
    {
        int32_t borderx = 0;
        int32_t bordery = 0;
        int32_t contentoffsetx = 0;
        int32_t contentoffsety = 0;
    };

    // What a captioned control keeps under CaptionInstanceTag: the panel over its caption strip
    // with the caption buttons. The panel and buttons are controls of a higher layer, which
    // makes instances through YStyleServices.
    class ControlCaptionInstance : public YObject
    {
    public:
        // Places the panel over the caption strip and its buttons on it; hides the panel when
        // the control has no caption record.
        virtual void Update(YTexturedStyle& style, YControl* control) = 0;
        // The panel whose rectangles the caption text keeps to; null before there is one.
        virtual YControl* GetPanel() = 0;
        // The button made for a caption-button record, or null.
        virtual YControl* GetRecordButton(YCaptionButton* record) = 0;
        // Drops the record buttons (last record first) and the panel, before the instance goes.
        virtual void Release(YControl* control) = 0;
    };
    // What a caption-button record keeps under SpecialCaptionButtonTagKey (owned): the button
    // the panel made for it and the gap border before it, if it ever had one. The tag goes
    // before the panel does, and takes the button and its layouts off the panel.
    class SpecialCaptionButtonTag : public YObject
    {
    public:
        ~SpecialCaptionButtonTag() override;

        YControl* button = nullptr;
        YLayout* gap = nullptr;
    };
    static constexpr uint32_t SpecialCaptionButtonTagKey = 0x43534243u; // 'CSBC'
    // On a record's button (referenced): the record.
    static constexpr uint32_t CaptionButtonRecordTag = 0x43434249u; // 'CCBI'
    static constexpr uint32_t CaptionInstanceTag = 0x43434445u;     // 'CCDE'

    // Nothing is loaded; the default style name is "Default".
    YTexturedStyle() = default;
    ~YTexturedStyle() override;

    void GetDescription(YStyleDescription& description) override;
    // The folder text when set, else "YTexturedStyles" in the user data folder when that
    // exists, else in the common data folder.
    void GetStylesFolder(YString& result) override;
    // Opens the style file the item's "Style" names (falling back to "Default", then to the
    // first style file by name) as the definition archive, then reads the base settings.
    void ReadConfiguration(YXmlItem* item) override;
    void WriteConfiguration(YXmlItem* item) override;
    // The base definition, then every textured element and the frame table.
    void Load(YWindows* windows) override;
    // Runs the textured configuration window through YStyleServices; false without it.
    bool Configure(YControl* owner) override;
    // The base rectangles moved by the type's content offset.
    void ComputeRects(YControl* control, YRectangle& outer, YRectangle& client) override;
    // Width 0; the caption height plus the vertical border, or twice the border without a
    // caption record.
    void GetCollapsedSize(YControl* control, int32_t& width, int32_t& height) override;
    YControl* GetCaptionInstance(YControl* control, YCaptionButton* button) override;
    void PrepareControl(YControl* control) override;
    void PaintControl(YControl* control, YDrawer* drawer) override;
    void DetachControl(YControl* control) override;
    void AdjustContentRect(YControl* control, YRectangle& rectangle) override;
    double GetTrackerPosition(YControl* control, int32_t coordinate) override;
    void GetTrackerButtonRect(YRectangle& rectangle, YControl* control) override;
    void OnScrollBarMouse(YControl* control, YSystemEvent* event) override;
    int32_t GetScrollBarCursor(YControl* control, int32_t x, int32_t y, int32_t extra) override;
    void DrawCheckMark(YControl* control, YDrawer* drawer, int32_t checkState, const YRectangle& rectangle) override;
    void DrawListItem(YControl* control, YDrawer* drawer, const YRectangle& rectangle, int32_t itemFlags,
                      bool current) override;
    void DrawTreeExpander(YControl* control, YDrawer* drawer, const YRectangle& rectangle, int32_t lineX,
                          int32_t lineY, bool expanded) override;
    void DrawTreeLine(YControl* control, YDrawer* drawer, int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void DrawTab(YControl* control, YDrawer* drawer, int32_t left, int32_t top, int32_t right, int32_t bottom,
                 bool selected) override;
    void DrawMenuBarItem(YControl* control, YDrawer* drawer, int32_t left, int32_t top, int32_t right, int32_t bottom,
                         bool selected, bool enabled) override;
    void DrawSplitter(YControl* control, YDrawer* drawer, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      int32_t orientation, bool pressed) override;
    // The caption record's height, with its top border unless for a window frame; 0 for
    // types without caption records.
    int32_t GetCaptionHeight(int32_t controlType, int32_t captionType, bool windowFrame) override;
    // The frame table's borders; the mode is not looked at.
    void GetBorderSize(int32_t controlType, int32_t borderMode, int32_t& horizontal, int32_t& vertical) override;

    // The caption record of a window, panel, control (list box, tree), edit (switcher) or
    // menu for caption types 1 to 3; null otherwise.
    CaptionImage* GetCaptionImage(int32_t controlType, int32_t captionType);
    // The control's caption instance, or null.
    static ControlCaptionInstance* FindCaptionInstance(YControl* control);
    // The caption text over the caption strip; nothing without a caption panel.
    void PaintCaptionText(YControl* control, YDrawer* drawer);
    // The pointer direction of a dial for the normalised value.
    YVector2DT<double> GetRotatorDirection(YControl* control, double value) const;
    YVector2DT<double> GetKnobDirection(YControl* control, double value) const;
    YVector2DT<int32_t> GetRotatorCentre(YControl* control) const;
    YVector2DT<int32_t> GetKnobCentre(YControl* control) const;
    // The state alpha factor of the base style's state alphas.
    double GetStateAlphaFactor(uint8_t state) const;

    // Raises the default and minimal size of the type to the set's normal minimal size.
    void RaiseControlSizes(const ImageSet& set, int32_t controlType);

    // Fields, in the order the destructor releases them backwards.
    FramedElement window;
    FramedElement panel;
    FramedElement control;
    FramedElement menu;
    FramedElement edit;
    ButtonElement button;
    ButtonElement captionbutton;
    ImageSet checkbox[4];
    ImageSet radiobutton[4];
    SliderElement tracker;
    SliderElement progressbar;
    DialElement rotator;
    DialElement knob;
    ScrollBarElement hscrollbar;
    ScrollBarElement vscrollbar;
    ItemStripElement tabset;
    ItemStripElement menubar;
    YBitmap checkIconOn;
    YBitmap checkIconOff;
    YBitmap checkIconGrayed;
    int32_t checkIconAlpha = 255;
    ImageSet listSelector;
    ImageSet listSelectedItem;
    ImageSet menuSelector;
    ImageSet menuSelectedItem;
    YColor treeLineColor{0, 0, 0, 0xA0};
    YColor treeFillColor{0xC0, 0xC0, 0xC0, 0xC0};
    int32_t treeParentCrossOffset = 3;
    ImageSet splitterVertical;
    ImageSet splitterHorizontal;
    FrameEntry frames[ControlTypeCount];
    YString styleName;
    YString defaultStyleName{"Default"};

private:
    void LoadElements(YXmlItem& root);
    void LoadGuarded(YXmlItem& root, const char* name, DialElement& dial, const char* context);
    void FillFrameTable();
    void PaintCheckBox(YControl* control, YDrawer* drawer, const YRectangle& whole, uint8_t state);
    void PaintDial(const DialElement& dial, YControl* control, YDrawer* drawer, const YRectangle& whole,
                   uint8_t state, bool isKnob);
    void PaintScrollBar(YControl* control, YDrawer* drawer, const YRectangle& whole, uint8_t state);
};

// What the styles need from the controls layer above them: the caption buttons and the
// configuration windows. Installed by the start-up (shell/YStartup.cpp) with Install;
// gui/controls' YControlsStyleServices serves it.
class YStyleServices : public YServiceSlot<YStyleServices>
{
public:
    // The panel and buttons of a control that has a caption image.
    virtual YTexturedStyle::ControlCaptionInstance* CreateCaptionInstance(YControl* control, YTexturedStyle& style) = 0;
    // Runs the configuration window for the style (the textured one when asked) modally and
    // answers whether anything was applied.
    virtual bool ConfigureStyle(YControl* owner, YBaseStyle& style, bool textured) = 0;

    // The installed services (YServiceSlot): not owned; null: controls have no caption buttons and
    // styles cannot be configured.

protected:
    ~YStyleServices() = default;
};
