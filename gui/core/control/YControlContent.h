#pragma once
// The control that shows one shared content, and the functions that make and privatise
// content references for it.
#include "core/YContentData.h"
#include "gui/core/control/YContentDrawing.h"
#include "gui/core/control/YControl.h"
#include "gui/core/control/YRenderer.h"
#include "system/YSync.h"

class YBitmap;
class YXmlItem;

// A drawer to measure a control with: its style renderer's, or one without a style.
class YMeasuringDrawer
{
public:
    explicit YMeasuringDrawer(YControl* control);
    ~YMeasuringDrawer();
    YMeasuringDrawer(const YMeasuringDrawer&) = delete;
    YMeasuringDrawer& operator=(const YMeasuringDrawer&) = delete;

    YDrawer* Get() { return drawer_ != nullptr ? drawer_ : &fallback_; }

private:
    YRenderer* renderer_ = nullptr;
    YDrawer* drawer_ = nullptr;
    YControlDrawer fallback_;
};

class YControlContent : public YControl
{
public:
    YControlContent(YControl* parentControl, const YString& controlName, const YContentRef& content);
    ~YControlContent() override;

    // Common control attributes, then the content attributes into a private copy.
    void LoadFromXml(YXmlItem* item) override;
    // Plastic controls: (natural width, natural height); others the measured size.
    void GetContentSize(int32_t& contentWidth, int32_t& contentHeight) override;
    // Axis 0: the height at a width; axis 1: a width for a height.
    int32_t ComputePlasticSize(int32_t axis, int32_t value) override;
    void PaintContent(YDrawer* drawer) override;

    // Called with the reference member after a content was assigned; nothing here.
    virtual void OnContentAssigned(YContentRef& content);
    // A new reference to the content.
    virtual YContentRef GetContent();
    // The reference member, for derived classes that change it in place.
    virtual YContentRef* GetContentPointer();

    // Replaces the content under both locks and repaints.
    void SetContent(const YContentRef& content);
    // Replaces the content under the content lock alone; the caller repaints.
    void ReplaceContent(const YContentRef& content);

protected:
    YContentRef content_;
    YLock contentLock_;
};

namespace YContentHolder {
// Makes the content private (copying a shared block) and reads the element into it.
void ApplyUnshared(YContentRef& content, YXmlItem* item);
YContentRef FromBitmap(YBitmap* bitmap, int32_t pixelOperation);
YContentRef FromStdBitmap(int32_t bitmap, int32_t pixelOperation);
YContentRef FromTintedBitmap(YBitmap* bitmap, int32_t tintIndex, int32_t pixelOperation);
// A null text gives the empty text.
YContentRef FromTextAndBitmap(const YString* text, YBitmap* bitmap, int32_t imagePosition);
} // namespace YContentHolder
