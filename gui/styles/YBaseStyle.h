#pragma once
// The data a style definition supplies (standard cursors, fonts, icons, bitmaps and colours,
// state alphas, metrics, control sizes, resize factors, main colours, per-type rendering) and
// the measuring operations answered from them. Painting and the frame and caption sizes are
// left to the concrete style.
#include "graphics/YBitmap.h"
#include "graphics/YColor.h"
#include "graphics/YFont.h"
#include "graphics/YGDIObject.h"
#include "gui/core/control/YStyle.h"

#include <cstdint>

class YResourceArchive;

class YBaseStyle : public YStyle
{
public:
    static constexpr int32_t CursorCount = 14;
    static constexpr int32_t FontCount = 8;
    static constexpr int32_t IconCount = 53;
    static constexpr int32_t BitmapCount = 5;
    static constexpr int32_t ColorCount = 8;
    static constexpr int32_t MetricCount = 27;
    static constexpr int32_t ControlTypeCount = 22;

    // Metric ids the style itself consults.
    static constexpr int32_t MetricCheckBoxIconSize = 18;
    static constexpr int32_t MetricWindowBorderSizeX = 25;
    static constexpr int32_t MetricWindowBorderSizeY = 26;

    struct YSize
    {
        int32_t width = 0;
        int32_t height = 0;
    };

    struct YContentRendering
    {
        // 0 never, 1 always, anything else follows the parent.
        int8_t invert = -1;
        uint8_t textShadowAlpha = 100;
    };

    YBaseStyle() = default;
    // Deletes the definition archive first, then the standard resources.
    ~YBaseStyle() override;
    YBaseStyle(const YBaseStyle&) = delete;
    YBaseStyle& operator=(const YBaseStyle&) = delete;

    // Replaces the definition archive with one read from the stream; on failure the previous
    // archive stays.
    void LoadResources(YStream& stream) override;
    void SaveResources(YStream& stream) override;
    // The main colours and resize factors of a configuration item go into the definition's
    // root (a missing factor as 1.0); they take effect at the next Load.
    void ReadConfiguration(YXmlItem* item) override;
    // The definition's main colours and the current resize factors.
    void WriteConfiguration(YXmlItem* item) override;
    // Stores the GUI instance, then reads the whole definition; stops at the first failure,
    // keeping what was read before it.
    void Load(YWindows* windows) override;
    // Runs the base configuration window through YStyleServices; false without it.
    bool Configure(YControl* owner) override;
    YBitmap* GetStdIcon(int32_t index, YControl* control, uint8_t state) override;
    YBitmap* GetStdBitmap(int32_t index, YControl* control, uint8_t state) override;
    YFont* GetStdFont(int32_t index, YControl* control, uint8_t state) override;
    YCursor* GetStdCursor(int32_t index, YControl* control, uint8_t state) override;
    // The table colour with the state alphas, inverted grey levels and hue colours blended
    // toward the text brightness; a null control gets the table colour.
    void GetColor(YColor& colour, int32_t index, YControl* control, uint8_t state) override;
    int32_t GetMetric(int32_t metric) override;
    uint8_t GetTextShadowAlpha(YControl* control) override;
    void ApplyCaptionToRect(YControl* control, YRectangle& rectangle) override;
    int32_t AddBorders(YControl* control, bool vertical, int32_t size) override;
    int32_t RemoveBorders(YControl* control, bool vertical, int32_t size) override;
    void ComputeRects(YControl* control, YRectangle& outer, YRectangle& client) override;
    uint8_t HitTest(YControl* control, int32_t x, int32_t y) override;
    bool IsInCaptionArea(YControl* control, int32_t x, int32_t y) override;
    void GetMinimalClientSize(YControl* control, int32_t& width, int32_t& height) override;
    void GetDefaultSize(YControl* control, int32_t& width, int32_t& height) override;
    void GetCollapsedSize(YControl* control, int32_t& width, int32_t& height) override;
    YControl* GetCaptionInstance(YControl* control, YCaptionButton* button) override;
    int32_t ScaleX(int32_t value) override;
    int32_t ScaleY(int32_t value) override;
    void GetOuterSize(YControl* control, int32_t clientWidth, int32_t clientHeight, int32_t& outerWidth,
                      int32_t& outerHeight, int32_t borderMode) override;
    // Decides the inverted bit from the invert settings of the control's type and its ancestors'.
    void PrepareControl(YControl* control) override;
    int32_t FilterEvent(YControl* control, YSystemEvent* event) override;
    void DetachControl(YControl* control) override;

    virtual int32_t GetCaptionHeight(int32_t controlType, int32_t captionType, bool windowFrame) = 0;
    // Border mode 0: outer, 1: client.
    virtual void GetBorderSize(int32_t controlType, int32_t borderMode, int32_t& horizontal, int32_t& vertical) = 0;

    // A copy of the default definition carried inside the program (an archive of the style
    // format), the last place LoadDefaultDefinition looks; none unless the program sets one.
    struct BuiltInDefinition
    {
        const void* data;
        int32_t size;
    };
    static inline constinit BuiltInDefinition builtInDefinition{nullptr, 0};

    // The definition archive; throws "Style resources have not been loaded." without one.
    YResourceArchive& GetResources();

    // One image of the definition: the resource as TGA, else 1 x 1 transparent black; with
    // scale, resized by the factors when the smaller is below 1.0 or the larger at least 1.5.
    void LoadStyleImage(YBitmap& bitmap, const YString& name, bool scale);
    // "invert" (default -1) and "textshadowalpha" (default 100).
    static void ReadContentRendering(YContentRendering& rendering, YXmlItem& element);

    // A resize factor of the definition's root (default 1.0), kept to MinimalResize ..
    // MaximalResize: outside text would make empty or enormous images. NaN reads as 1.0.
    static double ReadResizeFactor(const YXmlItem& root, const YString& name);
    static constexpr double MinimalResize = 0.8;
    static constexpr double MaximalResize = 2.0;

    // Fields, in the order the destructor relies on (the standard resources go last to first).
    YCursor cursors[CursorCount];
    YFont fonts[FontCount];
    YBitmap icons[IconCount];
    YBitmap bitmaps[BitmapCount];
    YColor colors[ColorCount];
    int32_t metrics[MetricCount] = {};
    float disabledAlpha = 1.0f;
    float focusedAlpha = 1.0f;
    float highlightedAlpha = 1.0f;
    float clickedAlpha = 1.0f;
    // Owned; null until resources are loaded.
    YResourceArchive* archive = nullptr;
    YColor mainColors[4];
    YColor iconColor;
    double resizeX = 1.0;
    double resizeY = 1.0;
    // Already scaled by the resize factors.
    YSize defaultSizes[ControlTypeCount];
    // Not scaled.
    YSize minimalSizes[ControlTypeCount];
    YContentRendering contentRendering[ControlTypeCount];

    // Tag of a loaded cursor's attachment holding its index.
    static constexpr int32_t CursorIndexTag = 0x53637269; // 'Scri'

protected:
    // Gives a style without an archive the definition "ystyle" of the GUI instance's module,
    // else the file "ystyle.yrf" beside the module or in the current folder, else the
    // built-in copy when the program carries one.
    void LoadDefaultDefinition();

    // The frame of a control: the window-frame metrics for a window frame, else the concrete
    // style's borders of that mode.
    void GetControlBorders(YControl* control, int32_t borderMode, int32_t& horizontal, int32_t& vertical);

private:
    void LoadFont(YFont& font, YXmlItem& element, double factor);
    void LoadCursor(YCursor& cursor, int32_t index);
};
