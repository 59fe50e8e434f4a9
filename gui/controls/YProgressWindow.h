#pragma once
// The progress of a long operation that runs on the GUI thread: a title, up to four nested
// bars with a status line each, elapsed, estimated and remaining time, and a "Cancel" button.
// Every report repaints at most every 100 ms and pumps the messages, and throws once the user
// has confirmed a cancel.
#include "core/YContentData.h"
#include "gui/core/control/YControl.h"

class YButton;
class YPanel;
class YProgressBar;
class YStatic;

// Whole days and hours, hours and minutes, or minutes and seconds.
YString FormatDuration(int64_t seconds);

class YProgressWindow : public YControl
{
public:
    static constexpr int32_t MaximalBars = 4;
    // Option bits.
    static constexpr uint8_t OptionCancelThrows = 0x02;
    static constexpr uint8_t OptionShowStatistics = 0x04;

    // All bars get the range; the first one the position. An empty caption asks to wait.
    YProgressWindow(const YContentRef& statusText, YControl* owner, double minimum, double maximum, double position,
                    bool cancelAllowed, int32_t barCount, const YString& caption);
    ~YProgressWindow() override;

    // Shows the window without waiting and paints it at once.
    void Show();
    void SetStatusText(const YContentRef& text, int32_t index);
    // The value is clamped to the bar's range; deeper bars start again at their minimum.
    void SetProgress(double value, int32_t index);
    void AdvanceProgress(double delta, int32_t index);
    void SetBarCount(int32_t count);
    // Throws "Processing has been cancelled." after a confirmed cancel.
    void CheckCancelled();
    // The cancel button: asks whether to cancel, and on "Yes" marks the cancel.
    void OnCancelClicked(YOnClickParams* params);
    // Points the cancel flag at a byte of the caller; null goes back to the window's own.
    void SetCancelFlag(uint8_t* flag) { cancelFlag = flag != nullptr ? flag : &ownCancelFlag; }
    void SetCustomStatistics(const YString& text) { customStatistics = text; }

    void Arrange() override;
    void OnTimer() override;

    int32_t barCount = 1;
    YProgressBar* bars[MaximalBars] = {};
    YStatic* statusLines[MaximalBars] = {};
    YButton* cancelButton = nullptr;
    YPanel* statisticsContainer = nullptr;
    YStatic* statistics = nullptr;
    YStatic* customStatisticsStatic = nullptr;
    // Seconds of the layer's clock when timing began.
    int64_t startTime = 0;
    double startFraction = 0;
    double weights[MaximalBars] = {1.0, 1.0, 1.0, 1.0};
    double positions[MaximalBars] = {};
    uint8_t* cancelFlag = &ownCancelFlag;
    uint8_t ownCancelFlag = 0;
    uint8_t cancelRequested = 0;
    YString customStatistics;
    uint64_t lastRepaint = 0;
    uint8_t options = 0;

private:
    void UpdateBars();
    void UpdateStatistics();
    void RepaintAndPump();
    void RestartTiming();
};
