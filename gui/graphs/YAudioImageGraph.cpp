/*
 * Draws an audio sample as a waveform into a cached bitmap and blends that bitmap over the graph
 * rectangle. Build chooses the sample and empties the bitmap; Paint finds that its size no longer
 * fits and calls RenderImage, which turns the editor's visible range into frames and amplitudes
 * for DrawWaveform. That function draws each channel as one line per time pixel or as a polyline,
 * depending on whether frames outnumber pixels. The bitmap behind image.current is the shared
 * state between rendering and painting.
 */
#include "gui/graphs/YAudioImageGraph.h"

#include "dsp/YAudioSample.h"
#include "graphics/YDrawer.h"
#include "graphics/YPlotScale.h"
#include "gui/core/control/YRenderer.h"
#include "gui/core/control/YStyle.h"
#include "gui/graphs/YGraphEditor.h"
#include "platform/ipp/ippsVector.h"
#include "system/YSync.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint8_t kLineAlpha = 240;
constexpr float kSmoothing = 0.2f;
constexpr int32_t kColourA = 5;
constexpr int32_t kColourB = 7;
// Pixel coordinates far outside any bitmap but safe to clip: the polyline draws values
// beyond the range as they are, and a sample may hold anything.
constexpr double kFarPixel = 1.0e9;

// Edges are inclusive: left 5 with right 5 is one pixel wide, left 5 with right 4 is empty.
bool IsEmpty(const YRectangle& r)
{
    return r.right < r.left || r.bottom < r.top;
}

// Amplitude pixel of a value: counted from the top edge (the left edge when vertical).
struct AmplitudeMap
{
    YPlotScaleFunction scale;
    double maximum;
    double pixelsPerUnit;

    int32_t operator()(double value) const
    {
        // With a maximum of 1 and 100 pixels per unit, a scaled value of 0.5 gives pixel 50 and -1
        // gives 200.
        const double pixel = (maximum - scale(value)) * pixelsPerUnit;
        // NaN lands on the far side, like any value out of reach.
        if (!(pixel > -kFarPixel))
            return static_cast<int32_t>(-kFarPixel);
        return static_cast<int32_t>(std::min(pixel, kFarPixel));
    }
};

void DrawColumns(const float* data, YBitmap& bitmap, bool vertical, int64_t first, int64_t frames, int32_t timePixels,
                 int32_t amplitudePixels, const AmplitudeMap& a, bool folded, YColor colour)
{
    float previousMin = 0.0f, previousMax = 0.0f;
    int64_t start = first;
    for (int32_t x = 0; x < timePixels; ++x) {
        // Each end is computed from the whole range, so rounding does not add up and the last
        // column ends at first + frames: 1000 frames on 300 pixels give ends 3, 6, 10 and so on.
        const int64_t end = first + (static_cast<int64_t>(x) + 1) * frames / timePixels;
        float mn = 0.0f, mx = 0.0f;
        if (end > start)
            ippsMinMax_32f(data + start, static_cast<int>(end - start), &mn, &mx);
        start = end;
        // The comparisons also take NaN to the clamp.
        if (!(mn >= -1.0f))
            mn = -1.0f;
        if (!(mx <= 1.0f))
            mx = 1.0f;
        // Stretches the column to meet the previous one, since a steep signal would otherwise
        // leave gaps: after 0.1..0.3, a column of 0.5..0.7 is drawn as 0.3..0.7.
        if (previousMax <= mn)
            mn = previousMax;
        if (previousMin >= mx)
            mx = previousMin;
        int32_t from, to;
        // In the folded modes both signs rise from the same edge, so a column that crosses zero
        // must reach that edge. Using its two ends alone would draw -0.2..0.6 in absolute scale
        // from 0.6 to 0.2 and lose the part near zero.
        if (folded && mn < 0.0f && mx > 0.0f) {
            from = a(std::max(-mn, mx));
            to = amplitudePixels - 1;
        } else {
            from = a(mx);
            to = a(mn);
        }
        if (vertical)
            bitmap.DrawHorizontalLine(from, to, timePixels - 1 - x, colour, kLineAlpha);
        else
            bitmap.DrawVerticalLine(x, from, to, colour, kLineAlpha);
        previousMin = mn;
        previousMax = mx;
    }
}

void DrawPolyline(const float* data, YBitmap& bitmap, bool vertical, int64_t first, int64_t frames, int32_t timePixels,
                  int32_t amplitudePixels, const AmplitudeMap& a, YColor colour)
{
    // One frame becomes a level line along the whole time axis; the general path below would
    // divide by frames - 1, which is zero here.
    if (frames == 1) {
        const int32_t p = a(data[first]);
        bitmap.Pen() = vertical ? YVector2DT<int32_t>{p, 0} : YVector2DT<int32_t>{0, p};
        bitmap.LineToWithAlpha(vertical ? YVector2DT<int32_t>{p, timePixels} : YVector2DT<int32_t>{timePixels, p},
                               colour, kLineAlpha);
        return;
    }
    bitmap.Pen() = vertical ? YVector2DT<int32_t>{amplitudePixels / 2, timePixels - 1}
                            : YVector2DT<int32_t>{0, amplitudePixels / 2};
    // The frames are spread so that the last lands at timePixels, one past the final pixel: 5
    // frames on 100 pixels fall at 0, 25, 50, 75 and 100. When vertical, the count runs from the
    // other end.
    for (int64_t k = 0; k < frames; ++k) {
        const int32_t p = a(data[first + k]);
        if (vertical)
            bitmap.LineToWithAlpha({p, static_cast<int32_t>((frames - 1 - k) * timePixels / (frames - 1))}, colour,
                                   kLineAlpha);
        else
            bitmap.LineToWithAlpha({static_cast<int32_t>(k * timePixels / (frames - 1)), p}, colour, kLineAlpha);
    }
}

} // namespace

void DrawWaveform(const YAudioSample& sample, YBitmap& bitmap, bool vertical, int32_t first, int32_t last,
                  float amplitudeMinimum, float amplitudeMaximum, YColor colourA, YColor colourB, int32_t scaleMode)
{
    if (bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0)
        throw YException(YString(), "Bitmap is not initialized.");
    if (sample.length <= 0)
        return;
    const int32_t timePixels = vertical ? bitmap.GetHeight() : bitmap.GetWidth();
    const int32_t amplitudePixels = vertical ? bitmap.GetWidth() : bitmap.GetHeight();
    // A range of frames outside the sample draws nothing rather than reading past it.
    first = std::max(first, 0);
    last = std::min(last, sample.length - 1);
    // Both ends are included, so 0..99 is 100 frames; a range wholly outside the sample gives zero
    // or less and is refused below.
    const int64_t frames = static_cast<int64_t>(last) - first + 1;
    const double span = static_cast<double>(amplitudeMaximum) - amplitudeMinimum;
    const int32_t channels = std::clamp(sample.channelCount, 0, YAudioSample::MaxChannels);
    // No division by an empty or non-finite amplitude range.
    if (frames > 0 && channels > 0 && span > 0.0 && std::isfinite(span)) {
        // An unknown mode falls back to 0, which keeps the index inside the scale table.
        const int32_t mode = scaleMode >= 0 && scaleMode < PlotScaleCount ? scaleMode : 0;
        const AmplitudeMap a{PlotScales[mode], amplitudeMaximum, amplitudePixels / span};
        // A channel without data is skipped but still counts in the colour alternation and in the
        // single-channel test.
        for (int32_t channel = 0; channel < channels; ++channel) {
            const float* data = sample.channelData[channel];
            if (data == nullptr)
                continue;
            YColor colour = channels == 1 ? YColor(0, 0, 0, 255) : (channel % 2 == 0 ? colourB : colourA);
            if (frames > timePixels)
                DrawColumns(data, bitmap, vertical, first, frames, timePixels, amplitudePixels, a, mode != 0, colour);
            else
                DrawPolyline(data, bitmap, vertical, first, frames, timePixels, amplitudePixels, a, colour);
        }
    }
    // Done once after the last channel, because softening per channel would blur the earlier ones
    // again.
    bitmap.Soften(kSmoothing);
}

YAudioImageGraph::YAudioImageGraph() = default;

YAudioImageGraph::~YAudioImageGraph() = default;

void YAudioImageGraph::Build(YAudioSample* shown, YValueBinding<YBitmap> binding)
{
    sample = shown;
    if (!binding.IsOwn()) {
        image.current = binding.target;
        image.set = true;
    } else if (binding.set) {
        image.set = true;
        image.current->CopyFrom(binding.fallback);
    } else {
        image.current = &image.own;
    }
    image.current->Free();
}

void YAudioImageGraph::RenderImage(YGraphEditor* editor)
{
    // Held until the function returns, so the drawing and the hand-over to the renderer both
    // happen under the lock.
    YSyncGuard guard(editor->topWindow != nullptr ? editor->topWindow->windowLock : nullptr, YERWLock::WriteMode, -1);
    YBitmap* bitmap = image.current;
    const YRectangle& g = editor->graphRect;
    if (sample == nullptr || IsEmpty(g)) {
        bitmap->Free();
        return;
    }
    bitmap->Create(g.right - g.left + 1, g.bottom - g.top + 1, true);
    bitmap->Fill(0x00FFFFFFu);
    YColor a, b;
    editor->GetStateColor(a, kColourA);
    editor->GetStateColor(b, kColourB);
    a.alpha = 255;
    b.alpha = 255;
    const bool vertical = GetFlag(FlagVertical);
    const double* v = editor->visibleRange;
    const double timeFrom = vertical ? v[2] : v[0], timeTo = vertical ? v[3] : v[1];
    double valueFrom = vertical ? v[0] : v[2], valueTo = vertical ? v[1] : v[3];
    // Mode 0 shows both signs, so the view's 0..1 becomes -1..1: a view of 0.5..1 shows amplitudes
    // 0..1. The other modes take the view as it is.
    if (scaleMode == 0) {
        valueFrom = 2.0 * valueFrom - 1.0;
        valueTo = 2.0 * valueTo - 1.0;
    }
    const int32_t n = sample->length;
    // For 1000 frames, position 0.25 gives frame 250, and 1.0 gives 1000, which clamps to 999. The
    // upper clamp needs n > 0, hence the test before the call.
    auto frame = [n](double position) {
        const double f = std::trunc(static_cast<double>(n) * position);
        // NaN and out-of-range views clamp to the sample's ends.
        if (!(f >= 0.0))
            return 0;
        return static_cast<int32_t>(std::min(f, static_cast<double>(n - 1)));
    };
    if (n > 0)
        DrawWaveform(*sample, *bitmap, vertical, frame(timeFrom), frame(timeTo), static_cast<float>(valueFrom),
                     static_cast<float>(valueTo), a, b, scaleMode);
    if (YStyle* style = editor->GetStyle())
        if (YRenderer* renderer = style->GetRenderer(editor))
            renderer->UpdateBitmap(bitmap);
}

void YAudioImageGraph::Paint(YGraphEditor* editor, YDrawer* drawer)
{
    if (sample == nullptr)
        return;
    const YRectangle& g = editor->graphRect;
    YBitmap* bitmap = image.current;
    // Only the size is compared. A new view, scaleMode or sample content at the same size needs a
    // call to RenderImage, which UpdateTransform makes for the view.
    if (bitmap->GetWidth() != g.right - g.left + 1 || bitmap->GetHeight() != g.bottom - g.top + 1)
        RenderImage(editor);
    // Still empty when RenderImage found an empty rectangle and freed the bitmap.
    if (bitmap->GetWidth() > 0)
        drawer->StretchBlt(g, bitmap, {0, 0, bitmap->GetWidth() - 1, bitmap->GetHeight() - 1}, imageAlpha,
                           YColorOp::Alphablend);
}
