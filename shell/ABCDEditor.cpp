#include "shell/ABCDEditor.h"

#include "core/YStoreContext.h"
#include "core/YTranslate.h"
#include "graphics/YDrawer.h"
#include "gui/core/events/YSystemEvent.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Changes below this are not worth a host message.
constexpr double kMorphTolerance = 0.00001;
constexpr int32_t kPadInset = 8;
constexpr int32_t kBoxSize = 16;
constexpr int32_t kLeftBottom = 9;
// The standard cursors "move" and "hollow".
constexpr int32_t kCursorMove = 9;
constexpr int32_t kCursorHollow = 13;

YColor WithAlpha(YColor colour, int32_t weight)
{
    colour.alpha = static_cast<uint8_t>(((colour.alpha + 1) * weight) >> 8);
    return colour;
}

int32_t Extent(int32_t low, int32_t high)
{
    return high - low + 1;
}

} // namespace

YCorvalenAudioEffectPlugin::ABCDEditor::ABCDEditor(YControl* ownerControl, YCorvalenAudioEffectPlugin* morphed)
    : YWindow(ownerControl, YString("ABCDEditor"), YTranslate(YString("ABCD morphing")), 0), shell(morphed)
{
    AddOkCancelButtons(this, true);
    static const double kCorners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const int32_t current = shell->GetCurrentSnapshot();
    if (current >= 0 && current < 4) {
        x = kCorners[current][0];
        y = kCorners[current][1];
    }
    {
        YStoreContext context(true, &savedSettings);
        shell->StoreSettings(context);
    }
    const int32_t count = shell->GetParameterCount();
    values.Resize(count);
    std::unique_ptr<YCorvalenAudioEffectPlugin> scratch(shell->CreateScratchShell());
    if (scratch == nullptr)
        throw YException(YString(), YString("Error creating plugin."), 0);
    const int32_t readable = std::min(count, scratch->GetParameterCount());
    for (int32_t corner = 0; corner < 4; ++corner) {
        // Loading may add empty sub-items to the item it reads.
        YXmlItem snapshot;
        snapshot.Assign(shell->GetSnapshot(corner));
        YStoreContext context(false, &snapshot);
        scratch->StoreSettings(context);
        for (int32_t i = 0; i < count; ++i)
            values[i].value[corner] = i < readable ? scratch->GetParameter(i) : shell->GetParameter(i);
    }
    minimalClientWidth = 300;
    minimalClientHeight = 300;
}

YCorvalenAudioEffectPlugin::ABCDEditor::~ABCDEditor() = default;

void YCorvalenAudioEffectPlugin::ABCDEditor::ApplyMorph()
{
    YLockGuard dataGuard(shell->GetProcessingDataLock(), -1);
    const int32_t count = std::min(values.GetCount(), shell->GetParameterCount());
    for (int32_t i = 0; i < count; ++i) {
        const double* v = values[i].value;
        const double target = (1 - x) * ((1 - y) * v[0] + y * v[2]) + x * ((1 - y) * v[1] + y * v[3]);
        if (std::fabs(target - shell->GetParameter(i)) <= kMorphTolerance)
            continue;
        shell->SetParameter(i, target, true);
        shell->SendAutomationToHost(i, shell->GetParameter(i));
    }
    // The next block starts its ramps from the new values.
    shell->interpolationRestart = 1;
    shell->UpdateParameters();
    if (auto* editorControl = dynamic_cast<YControl*>(shell->GetEditor()))
        editorControl->UpdateLayout();
}

YRectangle YCorvalenAudioEffectPlugin::ABCDEditor::GetPadRect() const
{
    const YRectangle& r = contentRect;
    return YRectangle{r.left + kPadInset, r.top + kPadInset, r.right - kPadInset, r.bottom - kPadInset};
}

YRectangle YCorvalenAudioEffectPlugin::ABCDEditor::GetHandleRect() const
{
    const YRectangle& r = contentRect;
    const int32_t left = r.left + static_cast<int32_t>(std::trunc((r.right - r.left - 15) * x));
    const int32_t top = r.top + static_cast<int32_t>(std::trunc((r.bottom - r.top - 15) * y));
    return YRectangle{left, top, left + kBoxSize, top + kBoxSize};
}

void YCorvalenAudioEffectPlugin::ABCDEditor::MoveTo(double newX, double newY)
{
    x = std::clamp(newX, 0.0, 1.0);
    y = std::clamp(newY, 0.0, 1.0);
    InvalidateControl();
    ApplyMorph();
}

bool YCorvalenAudioEffectPlugin::ABCDEditor::OnEvent(YSystemEvent* event)
{
    const int32_t px = event->x - windowX;
    const int32_t py = event->y - windowY;
    const YRectangle pad = GetPadRect();
    const int32_t w = Extent(pad.left, pad.right);
    const int32_t h = Extent(pad.top, pad.bottom);
    const auto inside = [](const YRectangle& r, int32_t qx, int32_t qy) {
        return qx >= r.left && qx <= r.right && qy >= r.top && qy <= r.bottom;
    };
    switch (event->type) {
    case YSystemEvent::LeftDown: {
        if (!inside(contentRect, px, py) || w <= 0 || h <= 0)
            break;
        if (!inside(GetHandleRect(), px, py))
            MoveTo(static_cast<double>(px - pad.left) / w, static_cast<double>(py - pad.top) / h);
        grabX = px - pad.left - static_cast<int32_t>(std::trunc(w * x));
        grabY = py - pad.top - static_cast<int32_t>(std::trunc(h * y));
        dragging = true;
        return true;
    }
    case YSystemEvent::LeftUp:
        if (!dragging)
            break;
        dragging = false;
        return true;
    case YSystemEvent::MouseMove:
        if (!dragging || w <= 0 || h <= 0)
            break;
        MoveTo(static_cast<double>(grabX + px - pad.left) / w, static_cast<double>(grabY + py - pad.top) / h);
        return true;
    default:
        break;
    }
    return YWindow::OnEvent(event);
}

int32_t YCorvalenAudioEffectPlugin::ABCDEditor::GetCursor(int32_t px, int32_t py, YCursor*& custom)
{
    if (dragging)
        return kCursorHollow;
    const YRectangle handle = GetHandleRect();
    if (px >= handle.left && px <= handle.right && py >= handle.top && py <= handle.bottom)
        return kCursorMove;
    return YWindow::GetCursor(px, py, custom);
}

void YCorvalenAudioEffectPlugin::ABCDEditor::PaintContent(YDrawer* drawer)
{
    const YRectangle& r = contentRect;
    const YRectangle pad = GetPadRect();
    const YColor marks = drawer->GetStateColor(7);
    const YColor lines = WithAlpha(marks, 80);
    const auto line = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        drawer->MoveTo({x1, y1});
        drawer->LineTo({x2, y2}, lines, YColorOp::Alphablend);
    };
    const int32_t cx = (r.left + r.right) / 2;
    const int32_t cy = (r.top + r.bottom) / 2;
    line(r.left, r.top, r.right, r.bottom);
    line(r.left, r.bottom, r.right, r.top);
    line(cx, r.top, cx, r.bottom);
    line(r.left, cy, r.right, cy);
    drawer->FillCircle(cx, cy, 3, marks, YColorOp::Alphablend);

    const YRectangle boxes[4] = {
        {r.left, r.top, r.left + kBoxSize, r.top + kBoxSize},
        {r.right - kBoxSize, r.top, r.right, r.top + kBoxSize},
        {r.left, r.bottom - kBoxSize, r.left + kBoxSize, r.bottom},
        {r.right - kBoxSize, r.bottom - kBoxSize, r.right, r.bottom},
    };
    YFont* letters = GetFont();
    for (int32_t i = 0; i < 4; ++i) {
        drawer->FillRectangle(boxes[i], marks, YColorOp::Alphablend);
        if (letters != nullptr)
            drawer->AlignedTextOut(letters, boxes[i], YString::FromChar(static_cast<char16_t>(u'A' + i)), kLeftBottom,
                                   YColor(0, 0, 0, 255), YColorOp::Alphablend);
    }

    const int32_t hx = pad.left + static_cast<int32_t>(std::trunc(Extent(pad.left, pad.right) * x));
    const int32_t hy = pad.top + static_cast<int32_t>(std::trunc(Extent(pad.top, pad.bottom) * y));
    const YColor handle = drawer->GetStateColor(1);
    drawer->FillCircle(hx, hy, 8, WithAlpha(handle, 60), YColorOp::Alphablend);
    drawer->Circle(hx, hy, 8, handle, YColorOp::Alphablend);
    drawer->FillCircle(hx, hy, 2, handle, YColorOp::Alphablend);
}
