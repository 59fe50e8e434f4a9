#pragma once
// Base of every element of the user interface: the control record, its 40 virtual
// operations, its tree and its geometry. Controls form trees whose root is a top-level window
// (a control that owns the native window and the lock of the tree). Every public operation
// runs on the GUI thread and holds the window's lock (shared to read, exclusive to change); a
// control whose window has no lock yet runs unlocked.
#include "core/YContentData.h"
#include "core/YHashMap.h"
#include "core/YList.h"
#include "core/YOwnedPointer.h"
#include "core/YString.h"
#include "graphics/YColor.h"
#include "graphics/YRectangle.h"
#include "graphics/YVector2DT.h"
#include "gui/core/events/YEvent.h"
#include "platform/win32/wintypes.h"
#include "system/YSync.h"

#include <chrono>
#include <cstdint>

class YBitmap;
class YCaptionButton;
class YCursor;
class YDocumentationKinds;
class YFont;
class YDrawer;
class YLayout;
class YRenderer;
class YStream;
class YStringList;
class YStyle;
class YWindowSystem;
class YWindows;
class YXmlItem;
struct YSystemEvent;

// A link record a control owns: it binds the control to a parameter or a setting it does not
// own. Its description stands in for the control's help.
class YControlLink : public YObject
{
public:
    virtual YString GetDescription() const { return YString(); }
    // Bit 0 of the linked parameter's flags (a caption button's: visible).
    virtual bool IsEnabled() const { return false; }
    // Caption buttons come first in the help of their control.
    virtual bool IsCaptionButton() const { return false; }
};

// A link to a parameter: its description and enabled bit.
class YParameterLink : public YControlLink
{
public:
    YParameterLink(const YString& text, bool isEnabled) : description(text), enabled(isEnabled) {}
    YString GetDescription() const override { return description; }
    bool IsEnabled() const override { return enabled; }

    YString description;
    bool enabled;
};

// A boolean setting of the program bound to a byte it does not own; it takes part in the
// window state under its name.
class YBoolSetting : public YControlLink
{
public:
    YBoolSetting(const YString& settingName, uint8_t* bound) : name(settingName), value(bound) {}

    // For a loadable setting: reads the attribute named like the setting (the current value as
    // default), marks the setting loaded and writes the bound byte when the value differs.
    void Load(const YXmlItem& item);

    YString name;
    uint8_t* value;
    bool saved = false;
    bool loadable = true;
    bool loaded = false;
};

// The content a control shows for its caption, shared with whoever made it.
class YCaptionContent : public YObject
{
public:
    explicit YCaptionContent(const YContentRef& reference) : content(reference) {}

    YContentRef content;
};

class YControl : public YEventTarget
{
public:
    // Builds controls, layouts and values from XML by element name.
    class YXmlLoader;

    // Writes the value back into the live-update bit of the control's top window when it
    // ends: bulk changers clear the bit, make their changes and let this put it back.
    class RestoreLiveUpdateFlag
    {
    public:
        RestoreLiveUpdateFlag(YControl* control, bool value) : control_(control), value_(value) {}
        ~RestoreLiveUpdateFlag() { control_->topWindow->liveUpdate = value_ ? 1 : 0; }
        RestoreLiveUpdateFlag(const RestoreLiveUpdateFlag&) = delete;
        RestoreLiveUpdateFlag& operator=(const RestoreLiveUpdateFlag&) = delete;

    private:
        YControl* control_;
        bool value_;
    };

    // The owner argument of ShowModal and ShowModeless that keeps the current owner.
    static YControl* const KeepOwner;

    // Tags of the tag table.
    static constexpr uint32_t CachedBitmapTag = 0x59424350u; // 'YBCP'
    static constexpr int32_t NoLimit = 2147483647;
    // Control types that matter to the core.
    static constexpr int32_t TypeEmpty = 0;
    static constexpr int32_t TypeNoBackground = 1;
    static constexpr int32_t TypeWindow = 2;
    static constexpr int32_t TypeControl = 4;
    static constexpr int32_t CaptionLarge = 3;
    // Single line, vertically centred: the flags of a caption's text.
    static constexpr uint8_t CaptionTextFlags = 24;
    // Placement bits: align left, right, top, bottom; none of an axis centres.
    static constexpr uint8_t PlaceLeft = 1;
    static constexpr uint8_t PlaceRight = 2;
    static constexpr uint8_t PlaceTop = 4;
    static constexpr uint8_t PlaceBottom = 8;
    // Stretch flags: more width, more height.
    static constexpr uint8_t StretchX = 1;
    static constexpr uint8_t StretchY = 2;
    // Resize border flags.
    static constexpr uint8_t BorderLeft = 1;
    static constexpr uint8_t BorderRight = 2;
    static constexpr uint8_t BorderTop = 4;
    static constexpr uint8_t BorderBottom = 8;
    // State bits.
    static constexpr uint8_t StateEnabled = 1;
    static constexpr uint8_t StateFocused = 2;
    static constexpr uint8_t StateHighlighted = 4;
    static constexpr uint8_t StateClicked = 8;

    // With a parent the control joins its children and its window; an empty name becomes the
    // decimal text of a process-wide counter.
    YControl(YControl* parent, const YString& name);
    ~YControl() override;

    // Virtual operations, in slot order after the destructor.
    virtual void LoadFromXml(YXmlItem* item);
    virtual void GetContentSize(int32_t& width, int32_t& height);
    virtual void GetPreferredSize(int32_t& width, int32_t& height);
    virtual void GetStretchFlags(uint8_t& flags);
    virtual void ComputeMinimalSize();
    // Axis 0: the height needed at content width value; axis 1: the width at content height.
    virtual int32_t ComputePlasticSize(int32_t axis, int32_t value);
    virtual void AdjustClientRect(YRectangle& content, YRectangle& client);
    virtual void Arrange();
    virtual void OnNativeSizeChanged(const YVector2DT<int32_t>& oldSize, const YVector2DT<int32_t>& newSize);
    virtual void GetStateColor(YColor& colour, int32_t index);
    virtual void GetState(uint8_t& state);
    virtual void PaintBackground(YDrawer* drawer);
    virtual void PaintContent(YDrawer* drawer);
    virtual void Actualise();
    // Writes the help text, when there is one, as the element's "info".
    virtual void WriteHelp(YXmlItem* item);
    virtual bool ProvidesItemHelp();
    // Kind 0: F1; 1: the explicit request of a caption's "Help" button. Reaches the GUI
    // instance through the top window.
    virtual void ShowHelp(int32_t kind, YControl* control);
    virtual bool NotifyChange();
    virtual void NotifyChangeNow();
    virtual bool FilterEvent(YControl* control, YSystemEvent* event);
    virtual bool OnUnhandledEvent(YSystemEvent* event);
    virtual bool OnEvent(YSystemEvent* event);
    virtual bool CanClose();
    virtual void OnCollapseChanged();
    virtual void OnCaptureLost();
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    // The standard cursor for the point (control coordinates); a subclass may set a cursor
    // object of its own instead.
    virtual int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom);
    virtual void OnClose();
    virtual int32_t ShowModal(YControl* owner);
    virtual void ShowModeless(YControl* owner);
    virtual void BeginResize(int32_t x, int32_t y, uint8_t edges);
    virtual void BeginMove(int32_t x, int32_t y);
    virtual void OnNativeResize(int32_t width, int32_t height);
    // Flags of the resize border under the point (control coordinates).
    virtual void HitTestResizeBorder(uint8_t& flags, int32_t x, int32_t y);
    virtual bool OnDropFiles(const YStringList& files);
    virtual void OnTimer();
    // Writes the control's state keys (and its saved children's sub-items) into the item;
    // true when it wrote anything.
    virtual bool SaveState(YXmlItem* item);
    virtual void LoadState(YXmlItem* item);

    // Window state files: "{name}.winstate" in the module's data folder, written at a hide
    // and read at the first arrangement. Both answer true when a failure stopped them (or,
    // loading, when there was no file); failures are dropped and leave the window unchanged.
    YString GetStateFilePath();
    bool SaveStateToFile();
    bool LoadStateFromFile();

    // Names and tags.
    YString GetName() const { return name; }
    YString GetLinkedDescription(const YControlLink* link) const;
    // Stores the entry at the first free entry from the key's home entry; a full table
    // throws "Control tag table is full.".
    void AttachTag(uint32_t key, int32_t kind, void* value);
    void AttachTag(uint32_t key, int32_t kind, YObject* object) { AttachTag(key, kind, static_cast<void*>(object)); }
    YTaggedSlot* FindTag(uint32_t key) { return tags.Find(key); }
    const YTaggedSlot* FindTag(uint32_t key) const { return tags.Find(key); }
    // Frees the entry, deleting an owned object.
    void DetachTag(uint32_t key) { tags.Remove(key); }

    // Style and window.
    // The top window's style, else the GUI instance's default style; may be null.
    YStyle* GetStyle() const;
    YWindowSystem* GetWindowSystem() const;
    bool IsTopWindow() const { return topWindow == this; }
    // Turns a parentless control into a top-level window with a native window.
    void InitializeWindow(YControl* owner, const YString& windowCaption, uint8_t taskbar,
                          const YVector2DT<int32_t>& position, const YVector2DT<int32_t>& windowSize,
                          int32_t extra);
    // Named flag sets that dialogs and helper controls share.
    // The user resizes the window in neither direction.
    void SetFixedSize()
    {
        resizableX = 0;
        resizableY = 0;
    }
    // A dialog sized once when it is first arranged: its children adapt their sizes then, and
    // its minimal size is the one it was made with rather than one measured from its content.
    void SetSizedWhenFirstArranged()
    {
        autoDetectMinimalSize = 0;
        adaptSizePassDone = 0;
    }
    // Painted over its siblings and out of every input path: no mouse, no focus, no hover or
    // pressed look.
    void SetPassiveOverlay()
    {
        overlay = 1;
        acceptsInput = 0;
        takesMouse = 0;
        tabStop = 0;
        showsHover = 0;
        showsPressedState = 0;
        noStateRepaint = 1;
    }
    void SetStyle(YStyle* newStyle);
    void SetStyleRecursive(YControl* other);
    void SetOwner(YControl* control);
    void RefreshLayout();
    // Nothing while the window's live-update bit is clear; the window itself is arranged
    // again, a visible control repainted and re-arranged with its visible children.
    void UpdateLayout();

    // Changes of the look; each goes through UpdateLayout.
    void SetVisible(bool value);
    void SetCollapsed(bool value);
    void SetCaption(const YString& text, int32_t type);
    void SetCaptionType(int32_t type);
    // Shares the content; nothing is repainted.
    void SetCaptionContent(const YContentRef& content);
    // A new reference to the caption content, or a single-line content of the caption text.
    void GetCaptionContent(YContentRef& content);
    // Bit value 8 shows the help button.
    void SetCaptionOptions(uint8_t bits);
    // Position from the native window; with resize also the size (raised to the minimal one).
    void UpdateFromNativeRect(bool resize);
    // Handlers of the caption's close and collapse buttons.
    void OnCaptionClose(YOnClickParams* params);
    void OnCaptionCollapse(YOnClickParams* params);
    // Posts the key, modifiers and position of the event through the shortcut event; true when
    // a handler answers it.
    static bool PostInputEvent(YOnKeyboardShortcut& shortcuts, YEventProcessor* processor, YControl* sender,
                               bool global, const YSystemEvent& event);

    // Top-level windows.
    // The full arrangement: state, minimal sizes, shape, layouts, centring, repaint.
    void ArrangeWindow();
    void ShowWindow();
    // Saves the state when asked to, hides the owned windows and then this one.
    void HideWindow();
    // Hides a shown window for good and fires OnClose; the owned windows first.
    void CloseWindow();
    // Ends the window with the result: closes it, or ends its modal loop.
    void Close(int32_t result);
    // The close button, Escape, WM_CLOSE or a closing owner: modal windows end with 2.
    void OnCloseRequest();
    // The control under the mouse, or its first ancestor that accepts files, gets them; false
    // when a modal window blocks this one or nobody took them.
    bool DispatchDroppedFiles(const YStringList& files);

    // Tree.
    void InitializeFields();
    bool IsShownInTree() const;
    static void GetPath(const YControl* control, YString& path, int32_t truncation);
    void BuildTraversalOrder();
    bool DeleteChildren(int32_t first);
    void DetachStyleRecursive();
    void AdaptSizesRecursive();
    void ApplyStyleSizesRecursive();
    void ArrangeTree();
    void SetClientControl(YControl* control);
    // Adds a static label (named after the control with "Label") and then the control to the
    // newest layout, a two-column grid when there is none; answers the label. Defined with
    // the statics (gui/controls).
    YControl* AddLabeledRow(const YContentRef& label, YControl* control);
    // The documentation generator, defined with the shell. Writes the HTML page of this control
    // and its pictures into the page's "images" folder; reports its own failures.
    void GenerateDocumentation(const YString& filePath);
    // The sections of this control and its caption buttons, its kind into the table, then the
    // visible children.
    void WriteDocumentation(YStream& page, YBitmap* windowImage, const YString& imagesFolder,
                            YDocumentationKinds& kinds);
    // The file name of this control's picture saved into the folder; empty for an empty image.
    YString SaveScreenshot(YBitmap* windowImage, const YString& folder);
    YString SaveCaptionButtonScreenshot(YCaptionButton* button, YBitmap* windowImage, const YString& folder);
    // The whole window as a numbered PNG in the documentation folder.
    void SaveWindowScreenshot();
    // A bottom row, first among the layouts, of the icon buttons "buttonok" (modal value 1)
    // and "buttoncancel" (2); both become default controls unless noDefault. Defined with the
    // buttons (gui/controls).
    void AddOkCancelIconButtons(bool noDefault);
    // Lets a passive control (a panel) take its own cursor and repaint on hover and press.
    void ClearPassive();
    void ClearLayouts();
    void ClearLinkedParameters();
    // Takes ownership of the link.
    void AddLinkedParameter(YControlLink* link);
    void AddUnhandledEventReceiver();
    void MakeDefaultControl();
    void SetHelpText(const YString& text);
    void GetCaption(YString& text);
    void SetStdFont(int32_t index);
    void SetControlType(int32_t type);
    void UpdateShowHelpFlag();
    int32_t GetStdFontIndex() const { return font; }
    bool TakesTextShadow() const { return textShadow; }

    // Geometry.
    int32_t GetEffectiveWidth() const { return collapsed && collapsedWidth != 0 ? collapsedWidth : width; }
    int32_t GetEffectiveHeight() const { return collapsed && collapsedHeight != 0 ? collapsedHeight : height; }
    int32_t GetParentX() const;
    int32_t GetParentY() const;
    YVector2DT<int32_t> GetPositionInParent() const { return {GetParentX(), GetParentY()}; }
    void GetRectInParent(YRectangle& rectangle) const;
    void UpdateWindowOffset();
    void GetContentRect(YRectangle& rectangle);
    bool HitTest(int32_t x, int32_t y);
    bool IsInDragArea(int32_t x, int32_t y);
    void ComputeRects();
    void LayoutChildren();
    void PlaceInRect(const YRectangle& rectangle);
    int32_t PlaceAxis(int32_t ratio, int32_t border, int32_t low, int32_t high, bool alignStart, bool alignEnd,
                      int32_t& size) const;
    void SetClientSize(int32_t newWidth, int32_t newHeight);
    void ApplyStyleSize();
    int32_t ScaleX(int32_t value);
    int32_t ScaleY(int32_t value);
    // Axis 0: the outer height for an outer width; axis 1: the outer width for an outer height.
    int32_t AdjustSize(uint8_t axis, int32_t value);
    void UpdateMinimalSizes();
    void AdaptPlasticSize(int32_t& minimalWidth, int32_t& minimalHeight);
    void GetWorkArea(YRectangle& area, const YControl* control);
    void CenterWindow();
    void MoveWindowTo(const YVector2DT<int32_t>& point);
    void SetWindowPosition(const YVector2DT<int32_t>& point);
    bool IsWindowMaximized();
    void SetWindowBounds(const YRectangle& rectangle);
    void MaximizeWindow();
    void RestoreWindow();
    // Dispatches the pending messages, so that long operations stay responsive.
    void PumpMessages();
    // The drag frame for the mouse at (x, y) in the window while resizing by the drag edges.
    void ComputeDragFrame(int32_t x, int32_t y);
    // The first shown modal window among the owned windows, depth first; null when none.
    static YControl* FindShownModalWindow(YControl* window);
    // The innermost modal window shown above the window; null when none.
    static YControl* FindInnermostModalWindow(YControl* window);
    // The modal window that blocks this control's window, or null.
    YControl* FindBlockingModalWindow();
    bool IsNotBlockedByModal() { return FindBlockingModalWindow() == nullptr; }
    // Activates the window, or the modal window that blocks it.
    void ActivateWindow();
    // The maximal width when resizable horizontally, else the minimal one; the height alike.
    void GetMaximalTrackSize(int32_t& trackWidth, int32_t& trackHeight) const;

    // What the plug-in editor's embedding calls of a top-level window.
    // Embeds the window into the host's window as a child; null floats it again. No lock.
    void SetHostWindow(HWND host, int32_t passed);
    // Client coordinates of the control's top window.
    void GetCursorPositionInWindow(YVector2DT<int32_t>& point);
    int32_t DispatchEventTo(YSystemEvent* event) { return DispatchEvent(event); }
    // Drops the layouts and traversal links of the control and its descendants.
    void ReleaseLayoutsRecursive(bool keepStyleLinks);

    // Repaint. Requests record a dirty rectangle and ask the native window for a paint; the
    // paint step pushes the rectangles down the tree (pass 1) and renders them (pass 2).
    // False when the rectangle is empty, the window repaints whole, or nothing was added.
    bool AddDirtyRect(const YRectangle& rectangle);
    void InvalidateControl();
    // Control coordinates, clipped to the visible rectangle.
    void InvalidateRect(YRectangle rectangle);
    // Marks the whole window for the paint running now, without a native request.
    void InvalidateWindow();
    static void InvalidateAll(const YArray<YControl*>& controls);
    // Pass 1: rectangle in this control's coordinates, or null.
    void PropagateDirtyRects(const YRectangle* rectangle);
    // Pass 2.
    void RenderDirty();
    // Pass 2 of a paint that may stop at a deadline and go on in a later paint: false when it
    // stopped, with what it rendered left in the back buffer and the rest still to render.
    struct RenderSlice
    {
        // Window-wide; a control whose subtree was rendered in this frame is skipped.
        uint32_t frame = 0;
        bool hasDeadline = false;
        std::chrono::steady_clock::time_point deadline;
        // Set once anything was rendered in this slice: each slice renders at least one control.
        bool rendered = false;
    };
    bool RenderDirty(RenderSlice& slice);
    // On a window: the number of its next frame.
    uint32_t BeginPaintFrame();
    void UpdateWindowNow();
    void RepaintNow();

    // Pointer, capture, timer and dispatch.
    // x, y in window coordinates: the first visible child that contains the point, or null.
    YControl* ChildAt(int32_t x, int32_t y);
    // The deepest control under the point, or this control.
    YControl* DeepestChildAt(int32_t x, int32_t y);
    void CaptureMouse();
    void ReleaseMouse();
    // The window system's modifier byte.
    void GetMouseState(uint8_t& state);
    // Each tick calls OnTimer.
    void StartTimer(int32_t period);
    void StopTimer();
    // Drops the cached bitmaps of the control and its visible subtree and tells each control
    // it was hidden.
    void ResetRenderingRecursive();
    // The style's filter, the window's pre-filter, then the captured child (mouse) or the focus
    // path (keys), else the control itself; at the window what nobody handled goes to the
    // unhandled-event receivers. Not 0: handled.
    int32_t DispatchEvent(YSystemEvent* event);
    // Sends focus lost to the focus control and clears the window's focus path.
    void KillFocus();

    // Hands an event to a control of another window, moving a mouse point between the two.
    void DispatchMenuEvent(YControl* target, YSystemEvent event);
    // The state changes and click events around OnEvent.
    void PreProcessEvent(YSystemEvent* event);
    int32_t PostProcessEvent(YSystemEvent* event, int32_t result);

    // Focus.
    void SetFocus();
    bool CanTakeFocus();
    // The next (previous) control of the traversal ring that can take the focus; the control
    // itself when none other can, null before the ring is built.
    YControl* FindNextFocusable();
    YControl* FindPreviousFocusable();
    void FocusNext();
    void FocusPrevious();
    bool IsFocusControl();
    bool IsOnFocusPath();
    bool IsEnabledInTree();
    void SetEnabled(bool value);

    // Hover and capture.
    void SetHoverChild(YControl* child);
    // x, y in window coordinates; child: the child under the point when known.
    void UpdateHoverAt(int32_t px, int32_t py, YControl* child);
    bool IsCaptureTarget();

    // Pointer. Points in control coordinates unless the name says otherwise.
    void UpdateMouseCursor(int32_t px, int32_t py);
    void UpdateCursorUnderMouse();
    void GetCursorScreenPosition(YVector2DT<int32_t>& point);
    void GetCursorPositionInControl(YVector2DT<int32_t>& point);
    void GetScreenPosition(YVector2DT<int32_t>& point);
    // Refused (false) in tablet mode.
    bool SetMousePosition(int32_t px, int32_t py);
    YFont* GetFont();
    // A text in a box beside the mouse, kept inside the area (control coordinates; null: the
    // content rectangle). A colour of alpha 0 draws in the inverse of state colour 1.
    void DrawTextAtCursor(YDrawer* drawer, const YString& text, YColor colour, const YRectangle* area = nullptr);
    // Where a label of width x height (text size plus 4) goes for the mouse at x, y: 20 pixels
    // right of it, or left of it when it would reach the area's right edge.
    static void GetValueLabelRect(YRectangle& rectangle, const YRectangle& area, int32_t px, int32_t py,
                                  int32_t labelWidth, int32_t labelHeight);
    // The label's outline in the box colour, a faint fill of it inside, and the text inset by 2.
    static void DrawValueLabel(YDrawer* drawer, YFont* labelFont, const YString& text, YColor textColour,
                               YColor boxColour, int32_t options, const YRectangle& rectangle);

    // Window operations.
    bool IsWindowVisible();
    bool IsMovable();
    bool CanMinimizeWindow();
    void MinimizeWindow();
    void ToggleMaximize();
    void EraseDragFrame();
    void DrawDragFrame();
    // x, y in window coordinates; true when a move or resize was running.
    bool DragMoveOrResize(int32_t px, int32_t py);
    bool EndDrag(int32_t px, int32_t py);

    // Guards every control's pending and effective rectangles (after a window lock).
    static YLock drawLock;

    // Flags (single bits; the defaults are the control's initial state).
    uint8_t collapsed : 1 = 0;
    uint8_t collapsible : 1 = 0;
    uint8_t layoutPlaced : 1 = 0;
    uint8_t liveUpdate : 1 = 0;
    uint8_t saveLayoutRatio : 1 = 0;
    uint8_t passive : 1 = 0;
    uint8_t showsHover : 1 = 0;
    uint8_t inverted : 1 = 0;
    uint8_t visible : 1 = 1;
    uint8_t enabled : 1 = 1;
    uint8_t usesParentHelp : 1 = 0;
    uint8_t leftPressed : 1 = 0;
    uint8_t middlePressed : 1 = 0;
    uint8_t rightPressed : 1 = 0;
    uint8_t tabStop : 1 = 1;
    uint8_t mouseOver : 1 = 0;
    uint8_t dragging : 1 = 0;
    uint8_t modal : 1 = 0;
    uint8_t open : 1 = 0;
    uint8_t closeOnEscape : 1 = 1;
    uint8_t resizableX : 1 = 1;
    uint8_t resizableY : 1 = 1;
    uint8_t moving : 1 = 0;
    uint8_t active : 1 = 0;
    uint8_t autoDetectMinimalSize : 1 = 1;
    uint8_t sizedAutomatically : 1 = 1;
    uint8_t nativeWindowRegistered : 1 = 0;
    uint8_t overlay : 1 = 0;
    uint8_t plastic : 1 = 0;
    uint8_t adaptSize : 1 = 1;
    uint8_t adaptSizePassDone : 1 = 1;
    uint8_t enabledChainOpen : 1 = 0;
    uint8_t leftOutOfDocumentation : 1 = 0;
    uint8_t leftOutOfLayoutRelease : 1 = 0;
    uint8_t plasticAdaptSize : 1 = 0;
    uint8_t moveToScreenCenter : 1 = 1;
    uint8_t autoSaveState : 1 = 1;
    uint8_t stateLoaded : 1 = 0;
    uint8_t saveWindowPos : 1 = 1;
    uint8_t enableSaveState : 1 = 1;
    uint8_t minimalSizesKnown : 1 = 0;
    uint8_t positionRestored : 1 = 0;
    uint8_t nativeOwnerLink : 1 = 0;
    // Set by Arrange: the style and its renderer know the control.
    uint8_t arranged : 1 = 0;
    uint8_t saveSubControlState : 1 = 1;
    uint8_t showsPressedState : 1 = 1;
    uint8_t saveStateOnlyOnConfirmation : 1 = 0;
    uint8_t closeWhenDeactivated : 1 = 0;
    uint8_t firesPressEvent : 1 = 0;
    // Passes help through: the parent's help lists this control's children in its place.
    uint8_t helpGroup : 1 = 0;
    // Lists the help of its caption buttons, linked parameters and children.
    uint8_t collectsHelp : 1 = 1;
    uint8_t windowFrame : 1 = 0;
    uint8_t passesEnabledToChildren : 1 = 1;
    uint8_t confirmClose : 1 = 0;
    uint8_t paintTimeInversion : 1 = 0;
    uint8_t modelessRun : 1 = 0;
    uint8_t saveWindowSize : 1 = 1;
    uint8_t takesPartInHelp : 1 = 1;
    uint8_t textShadow : 1 = 1;
    uint8_t defaultControl : 1 = 0;
    uint8_t noScrollOffset : 1 = 0;
    uint8_t f1Help : 1 = 1;
    uint8_t movable : 1 = 1;
    uint8_t embeddedInHost : 1 = 0;
    uint8_t movesOnlyFromDragArea : 1 = 1;
    // Input flags.
    uint8_t noStateRepaint : 1 = 0;
    uint8_t passesCursorToParent : 1 = 0;
    // A press over the control of an inactive window reaches it (else only hover changes).
    uint8_t takesMouse : 1 = 1;
    // Window: every mouse message is dispatched, active or not.
    uint8_t alwaysDispatchMouse : 1 = 0;
    uint8_t captionArea : 1 = 0;
    uint8_t keep : 1 = 0;
    uint8_t fullRepaint : 1 = 0;
    uint8_t freeChildrenCount : 1 = 1;
    uint8_t helpFromElsewhere : 1 = 0;
    uint8_t noStretchCheck : 1 = 0;
    uint8_t layoutsGiveMinimalSize : 1 = 1;
    uint8_t arrangedOnce : 1 = 0;
    uint8_t minimalSizeFixed : 1 = 0;
    uint8_t acceptsDroppedFiles : 1 = 0;
    uint8_t shrinkToMinimal : 1 = 0;
    // Adapting the size makes the width the minimal width (the height still only grows).
    uint8_t widthIsMinimalWidth : 1 = 0;
    uint8_t acceptsInput : 1 = 1;
    uint8_t noAutomaticCapture : 1 = 0;
    uint8_t copyMinimalSizeIntoRatios : 1 = 0;
    uint8_t timerRunning : 1 = 0;
    uint8_t hasSecondContent : 1 = 0;
    // The plug-in's editor window: the help texts name it after the module.
    uint8_t mainEditor : 1 = 0;

    YTaggedSlotTable<16> tags;
    YString name;
    // Used on a top window only; null: the GUI instance's default style.
    YStyle* style = nullptr;
    YList<YControl> children;
    YControl* topWindow = nullptr;
    // Top window: the controls offered events that nobody handled (not owned).
    YArray<YControl*> unhandledEventReceivers;
    YControl* parent = nullptr;
    YControl* previous = nullptr;
    YControl* next = nullptr;
    YOwnedPointer keyedTable;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t minimalWidth = 0;
    int32_t minimalHeight = 0;
    int32_t maximalWidth = NoLimit;
    int32_t maximalHeight = NoLimit;
    // Unscaled.
    int32_t minimalClientWidth = 0;
    int32_t minimalClientHeight = 0;
    // 0 keeps the normal size.
    int32_t collapsedWidth = 0;
    int32_t collapsedHeight = 0;
    int32_t scrollX = 0;
    int32_t scrollY = 0;
    // The top-left corner in the top window's client coordinates.
    int32_t windowX = 0;
    int32_t windowY = 0;
    YRectangle contentRect;
    YRectangle clientRect;
    YRectangle layoutRect;
    YRectangle visibleRect;
    float aspectFactor = 1.0f;
    YControl* collapseRing = nullptr;
    int32_t layoutRatioX = 100;
    int32_t layoutRatioY = 100;
    int32_t layoutBorderX = 0;
    int32_t layoutBorderY = 0;
    YControl* clientControl = nullptr;
    YList<YLayout> layouts;
    YLayout* placingLayout = nullptr;
    // Extra gap after the child in a stack or row (the grid keeps two 16-bit spans here).
    int32_t layoutSpace = 0;
    uint8_t layoutPlacement = PlaceLeft;
    YRectangle pendingDirtyRect;
    YRectangle effectiveDirtyRect;
    uint8_t hasPendingDirtyRect = 0;
    uint8_t hasEffectiveDirtyRect = 0;
    // The window's frame that this control's subtree was last rendered in; on a window, the
    // frame the paint step renders now, and whether that frame is still to be finished.
    uint32_t renderedFrame = 0;
    uint32_t paintFrame = 0;
    uint8_t paintFrameOpen = 0;
    YString caption;
    // Owned; null until needed, dropped whenever the caption or its type changes.
    YCaptionContent* captionContent = nullptr;
    int32_t captionType = 0;
    int32_t controlType = TypeControl;
    int32_t font = 0;
    // Bit 3: the caption shows a help button.
    uint8_t captionOptions = 0x0F;
    YList<YControlLink> linkedObjects;
    YString helpText;
    YEvent<YOnClickParams> onLeftClick;
    YEvent<YOnClickParams> onRightClick;
    YEvent<YOnClickParams> onMiddleClick;
    YEvent<YOnClickParams> onLeftPress;
    YEvent<YOnClickParams> onLeftDoubleClick;
    YEvent<YOnClickParams> onRightDoubleClick;
    YEvent<YOnClickParams> onMiddleDoubleClick;
    YEvent<YOnNotifyParams> onChange;
    // Fired once the control and its children were rendered.
    YEvent<YOnNotifyParams> onPaint;
    YCallback<YOnNotifyParams> onClose;
    YOnKeyboardShortcut keyboardShortcuts;
    YControl* focusControl = nullptr;
    YControl* focusedChild = nullptr;
    YControl* linkedControl = nullptr;
    YControl* hoveredChild = nullptr;
    YControl* capturedChild = nullptr;
    int32_t modalResult = 0;
    YControl* owner = nullptr;
    YArray<YControl*> ownedWindows;
    YBitmap* backgroundBitmap = nullptr;
    uint8_t resizeBorderWidth = 6;
    uint8_t resizeEdges = 0;
    int32_t dragX = 0;
    int32_t dragY = 0;
    int32_t dragWidth = 0;
    int32_t dragHeight = 0;
    // Top window only; owned.
    YERWLock* windowLock = nullptr;

protected:
    // The top window's lock in the mode; none before the window has one.
    YSyncGuard LockShared() const;
    YSyncGuard LockExclusive() const;
    // For a destructor whose members the children point at: the style lets go of what it made
    // among them first (it deletes those itself), then the children go, the last first.
    void DeleteChildren();

private:
    // The stored geometry of a top window: maximised, or placed back on the monitor.
    void LoadWindowGeometry(YXmlItem& item);
    // Steps 1 to 3 of a modal or modeless run: owner, bits, show and activate.
    void BeginRun(YControl* newOwner, bool modeless);
    static YControl* LinkTraversal(YControl* node, YControl* predecessor);
    // The same operations for a caller that holds the window lock already.
    void ArrangeSubtree();
    void ComputeRectsHeld();
    void UpdateWindowOffsetHeld();
    // The minimal outer size from the layouts (minimal sizes when updating, else current
    // ones), the client control, the free children, the content and the style's frame.
    void ComputeRequirement(bool updating, int32_t& outerWidth, int32_t& outerHeight);
    // The first visible child whose rectangle in this control holds the point.
    YControl* VisibleChildAt(int32_t px, int32_t py) const;
    void LinkCaptureChain(YControl* child);
    // Repaints after a hover, press or focus change when the control shows that state.
    void RepaintState();
    // Posts the click event when the point (window coordinates) lies in the content rectangle.
    void PostClickInContent(YEvent<YOnClickParams>& click, const YSystemEvent* event);
    // Dispatches an event of the type with the cursor position in the window and the modifiers.
    void SendPointerEvent(int32_t type);
    // Maximise or restore: only a resizable window; the capture is released first.
    void ChangeWindowState(void (YWindowSystem::*change)(YControl*));
    void UnlinkCaptureChain();
    // Removes every pointer that this control's tree and window keep to it.
    void Unlink();
};

// The number of wheel steps of a wheel event: whole turns of 120, at least the delta's sign.
int32_t GetWheelSteps(const YSystemEvent* event);
// Ends a wait cursor: the controls choose the pointer again.
void ClearForcedCursor();

// A top-level control: owner (or null), name, caption and taskbar flag.
class YWindow : public YControl
{
public:
    YWindow(YControl* owner, const YString& name, const YString& caption, uint8_t taskbar);

    // The button row of a dialog along the window's bottom edge: an "Ok" button (the default
    // control) and, when asked, a "Cancel" button. The buttons live with the controls.
    static void AddOkCancelButtons(YControl* window, bool withCancel);
    // One "Close" button, the default control.
    static void AddCloseButton(YControl* window);
};
