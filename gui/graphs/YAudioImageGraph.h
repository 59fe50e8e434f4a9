#pragma once
// An audio sample shown as a waveform image in a graph editor: the image is drawn into a
// bitmap the size of the graph rectangle for the frames and amplitudes in view, kept until
// the rectangle or the view changes, and stretched over the graph rectangle when painting.
#include "core/YValue.h"
#include "graphics/YBitmap.h"
#include "gui/graphs/YGraph.h"

class YAudioSample;

class YAudioImageGraph : public YGraph
{
public:
    // Set: time runs upwards along the height, amplitude along the width.
    static constexpr int FlagVertical = 4;

    YAudioImageGraph();
    ~YAudioImageGraph() override;

    // Shows the sample (not owned). An outside bitmap in the binding becomes the image; a
    // binding that carries a bitmap has it copied into the one in use; otherwise the graph's
    // own bitmap is used. The image is emptied so that the next paint renders it.
    void Build(YAudioSample* shown, YValueBinding<YBitmap> binding);
    // Under the editor's window lock: draws the image at the graph rectangle's size for the
    // view, or frees it without a sample or graph rectangle.
    void RenderImage(YGraphEditor* editor);

    void Paint(YGraphEditor* editor, YDrawer* drawer) override;
    void UpdateTransform(YGraphEditor* editor) override { RenderImage(editor); }

    YBitmap* GetImage() const { return image.current; }

    YAudioSample* sample = nullptr;
    // The cached image: the graph's own bitmap, the one in use and the set flag.
    struct Image
    {
        YBitmap own;
        YBitmap* current = &own;
        bool set = false;
    };
    Image image;
    uint8_t imageAlpha = 200;
    // 0 bipolar, 1 absolute, 2 square, 3 decibels down to -90, 4 down to -120.
    int32_t scaleMode = 0;
};

// Draws the channels of frames first .. last into the bitmap over amplitudeMinimum ..
// amplitudeMaximum (after the scale of scaleMode): one minimum-to-maximum line per pixel
// along the time axis when there are more frames than pixels, else a polyline. One channel
// is black; of several, even channels take colourB and odd ones colourA; all at alpha 240.
// Throws "Bitmap is not initialized." for an empty bitmap.
void DrawWaveform(const YAudioSample& sample, YBitmap& bitmap, bool vertical, int32_t first, int32_t last,
                  float amplitudeMinimum, float amplitudeMaximum, YColor colourA, YColor colourB, int32_t scaleMode);
