/*
 * Shows the progress of a long operation that drives the window itself. The operation calls
 * SetProgress, AdvanceProgress or SetStatusText, and these repaint and pump messages, so that the
 * window reacts without the operation returning to a message loop. A click on Cancel only sets
 * flags; a later call turns them into an exception. positions keeps what the caller set for each
 * bar, while the bars show that value plus the share done by the bar nested inside it.
 */
#include "gui/controls/YProgressWindow.h"

#include "core/YFormatter.h"
#include "core/YTranslate.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YMessageBox.h"
#include "gui/controls/YProgressBar.h"
#include "gui/controls/YStatics.h"
#include "gui/core/layout/YGridLayout.h"
#include "gui/core/layout/YLayouts.h"
#include "platform/win32/synch.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kFontLarge3 = 6;
constexpr int32_t kBorder = 8;
constexpr int32_t kStatisticsWidth = 250;
constexpr int32_t kStatusBorder = 10;
constexpr int32_t kStatusHeight = 40;
constexpr int32_t kBarBorder = 3;
constexpr int32_t kStatisticsPeriod = 1000;
constexpr uint64_t kRepaintPeriod = 100;
constexpr double kUnchanged = 1e-50;
constexpr double kNoProgress = 1e-8;
constexpr uint8_t kMultiLine = YContentData::DefaultTextFlags;

int64_t NowInSeconds()
{
    // Counts from system start, not from a calendar date, so only differences between two results
    // mean anything.
    return static_cast<int64_t>(GetTickCount64() / 1000);
}

} // namespace

// Shows the two largest units and cuts off the rest: 90061 seconds give "1 days, 1 hours", 3725
// give "1 hours, 2 min" and 59 give "0 min, 59 sec".
YString FormatDuration(int64_t seconds)
{
    const int64_t days = seconds / 86400;
    if (days > 0)
        return YFormatter(YTranslate(YString::BorrowStatic("{0} days, {1} hours")))
            .Arg(days)
            .Arg(seconds % 86400 / 3600)
            .ToString();
    const int64_t hours = seconds / 3600;
    if (hours > 0)
        return YFormatter(YTranslate(YString::BorrowStatic("{0} hours, {1} min")))
            .Arg(hours)
            .Arg(seconds % 3600 / 60)
            .ToString();
    return YFormatter(YTranslate(YString::BorrowStatic("{0} min, {1} sec")))
        .Arg(seconds / 60)
        .Arg(seconds % 60)
        .ToString();
}

YProgressWindow::YProgressWindow(const YContentRef& statusText, YControl* windowOwner, double minimum, double maximum,
                                 double position, bool cancelAllowed, int32_t count, const YString& windowCaption)
    : YControl(nullptr, YString())
{
    positions[0] = position;
    const YString shownCaption =
        windowCaption.IsEmpty() ? YTranslate(YString::BorrowStatic("Wait please...")) : windowCaption;
    InitializeWindow(windowOwner, shownCaption, 1, {0, 0}, {1, 1}, 0);
    SetFixedSize();
    closeOnEscape = 0;
    autoSaveState = 0;
    // Measured from its content, unlike the other dialogs: its texts change while it runs.
    autoDetectMinimalSize = 1;
    adaptSize = 1;
    adaptSizePassDone = 0;
    captionType = 0;

    new YLayoutOccupyBorder(this, kBorder, kBorder, kBorder, kBorder);
    auto* title = new YPanelGradientBlack(this, YString::BorrowStatic("gradient"),
                                          YContentRef(shownCaption, YContentData::DefaultTextFlags), false);
    title->SetStdFont(kFontLarge3);
    (new YLayoutTop(this))->AddControl(title);

    cancelButton = new YButton(this, YString::BorrowStatic("cancel"), -1);
    cancelButton->SetCaptionContent(
        YContentRef::WithStdIcon(YTranslate(YString::BorrowStatic("Cancel")), kIconCancel, 0));
    cancelButton->onClick.Connect<&YProgressWindow::OnCancelClicked>(this);
    // The button is made even when cancelling is not allowed and is merely hidden, so cancelButton
    // can be used without a null check.
    cancelButton->visible = cancelAllowed ? 1 : 0;
    (new YLayoutBottom(this))->AddControl(cancelButton);

    statisticsContainer = new YPanel(this, YString::BorrowStatic("StatisticsContainer"), false);
    auto* row = new YLayoutHorizontal(statisticsContainer);
    row->AddControl(new YStatic(statisticsContainer, YString::BorrowStatic("image"), YContentRef(), false));
    statistics = new YStatic(statisticsContainer, YString::BorrowStatic("Statistics"), YContentRef(), false);
    statistics->minimalClientWidth = kStatisticsWidth;
    row->AddControl(statistics);
    customStatisticsStatic =
        new YStatic(statisticsContainer, YString::BorrowStatic("CustomStatistics"), YContentRef(), false);
    row->AddControl(customStatisticsStatic);
    (new YLayoutBottom(this))->AddControl(statisticsContainer);

    auto* column = new YLayoutVertical(this);
    // Every possible bar and status line is made up front, so that SetBarCount can change the
    // number later just by showing and hiding them. Only the first line gets the caller's text.
    for (int32_t i = 0; i < MaximalBars; ++i) {
        statusLines[i] = new YStatic(this, YString::BorrowStatic("info"), i == 0 ? statusText : YContentRef(), false);
        statusLines[i]->layoutRatioX = 100;
        statusLines[i]->layoutRatioY = 100;
        statusLines[i]->layoutBorderX = kStatusBorder;
        statusLines[i]->layoutBorderY = kStatusBorder;
        statusLines[i]->minimalClientHeight = kStatusHeight;
        column->AddControl(statusLines[i]);
        bars[i] = new YProgressBar(this, YString::BorrowStatic("progress"), minimum, maximum);
        bars[i]->value = std::clamp(positions[i], std::min(minimum, maximum), std::max(minimum, maximum));
        bars[i]->layoutBorderX = kBarBorder;
        bars[i]->layoutBorderY = kBarBorder;
        column->AddControl(bars[i]);
    }
    // Has to follow the loop, since it reaches into every status line and bar.
    SetBarCount(count);
    options = OptionCancelThrows | OptionShowStatistics;
    statisticsContainer->visible = 1;
    startTime = NowInSeconds();
}

YProgressWindow::~YProgressWindow() = default;

// The window is modeless, so this returns at once and the operation goes on; the repaint makes the
// window visible in full before that work keeps the thread busy.
void YProgressWindow::Show()
{
    ShowModeless(KeepOwner);
    ActivateWindow();
    RepaintNow();
}

// Called first by the methods that report progress, so a cancelled operation is unwound from one
// of its own calls. Without OptionCancelThrows nothing is thrown and the flag is left for the
// caller to read.
void YProgressWindow::CheckCancelled()
{
    if (*cancelFlag != 0 && (options & OptionCancelThrows) != 0)
        throw YException(YString(), YTranslate(YString::BorrowStatic("Processing has been cancelled.")), 0);
}

void YProgressWindow::OnCancelClicked(YOnClickParams*)
{
    const YContentRef question(YTranslate(YString::BorrowStatic("Are you sure you want to cancel the operation?")),
                               YContentData::DefaultTextFlags);
    // "No" is the default, so a stray Enter does not cancel. The box runs its own loop inside the
    // message pump, and the progress call that pumped the click waits until it is answered.
    if (!ShowQuestionMessage(question, this, false))
        return;
    *cancelFlag = 1;
    cancelRequested = 1;
}

void YProgressWindow::SetStatusText(const YContentRef& text, int32_t index)
{
    CheckCancelled();
    if (index < 0 || index >= MaximalBars)
        return;
    statusLines[index]->SetContent(text);
    // Each new text is shown at once, without the time limit that SetProgress has. A cancel click
    // handled by the pump takes effect at the next call, as the check was made at the top.
    UpdateWindowNow();
    PumpMessages();
}

void YProgressWindow::SetProgress(double value, int32_t index)
{
    CheckCancelled();
    if (index < 0 || index >= MaximalBars)
        return;
    YProgressBar* bar = bars[index];
    // std::clamp needs its lower bound first, so the ends are sorted to let a reversed range work.
    value = std::clamp(value, std::min(bar->minimum, bar->maximum), std::max(bar->minimum, bar->maximum));
    // A return to the minimum counts as a fresh start for the clock. This comes before the test
    // for an unchanged position, so it also happens when the bar is already there.
    if (value == bar->minimum && (options & OptionShowStatistics) != 0)
        RestartTiming();
    if (std::fabs(value - positions[index]) < kUnchanged)
        return;
    positions[index] = value;
    // A step of an outer bar starts the inner ones again. With positions 3 and 80 (of 0..100),
    // moving the outer bar to 4 gives 4 and 0; otherwise the old inner share would be added to the
    // new step.
    for (int32_t deeper = index + 1; deeper < barCount; ++deeper)
        positions[deeper] = bars[deeper]->minimum;
    UpdateBars();
    UpdateStatistics();
    const uint64_t now = GetTickCount64();
    // Painting and pumping on every call would slow a tight loop, so they happen at most once per
    // period. Nothing is lost by returning here: the positions, bars and statistics are already up
    // to date.
    if (now - lastRepaint < kRepaintPeriod)
        return;
    lastRepaint = now;
    UpdateWindowNow();
    PumpMessages();
}

void YProgressWindow::AdvanceProgress(double delta, int32_t index)
{
    CheckCancelled();
    if (index < 0 || index >= MaximalBars)
        return;
    // Adds to the caller's own position, not to the shown one, which may include an inner share.
    // SetProgress does the clamping.
    SetProgress(positions[index] + delta, index);
}

void YProgressWindow::SetBarCount(int32_t count)
{
    // At least one bar stays, so a count of 0 gives 1.
    barCount = std::clamp(count, 1, MaximalBars);
    for (int32_t i = 0; i < MaximalBars; ++i) {
        statusLines[i]->visible = i < barCount ? 1 : 0;
        bars[i]->visible = i < barCount ? 1 : 0;
    }
    RefreshLayout();
}

void YProgressWindow::RestartTiming()
{
    startTime = NowInSeconds();
}

void YProgressWindow::UpdateBars()
{
    // Each outer bar moves on by the share its inner bar has done.
    double inner = 0;
    // Runs from the innermost bar outwards, since each needs the fraction of the one inside. A
    // weight is in units of the outer bar's range: at position 3 of 0..10 with weight 1 and the
    // inner bar half done, the outer bar shows 3.5. positions is not changed, so repeated calls do
    // not add up.
    for (int32_t i = barCount - 1; i >= 0; --i) {
        const double shown = positions[i] + (i == barCount - 1 ? 0.0 : inner * weights[i]);
        bars[i]->SetPosition(shown);
        inner = bars[i]->GetFraction();
    }
}

void YProgressWindow::UpdateStatistics()
{
    if ((options & OptionShowStatistics) == 0)
        return;
    double fraction = bars[0]->GetFraction();
    // Measures only what was done since startFraction: starting at 0.5, a bar at 0.75 is half
    // through the rest. A start of 1 would divide by zero and is left out.
    if (startFraction != 1)
        fraction = std::clamp((fraction - startFraction) / (1 - startFraction), 0.0, 1.0);
    const int64_t elapsed = std::max<int64_t>(0, NowInSeconds() - startTime);
    YString estimatedText, remainingText;
    // With next to no progress there is nothing to project from, so both texts stay empty.
    // Otherwise 30 seconds for a fraction of 0.25 give an estimate of 120 and 90 remaining.
    if (fraction > kNoProgress) {
        const double estimated = std::trunc(static_cast<double>(elapsed) / fraction);
        // Beyond any real duration the texts would only overflow.
        if (estimated < 1e15) {
            estimatedText = FormatDuration(static_cast<int64_t>(estimated));
            remainingText = FormatDuration(static_cast<int64_t>(estimated) - elapsed);
        }
    }
    const YString text = YFormatter(YTranslate(YString::BorrowStatic("Elapsed: {0}\nEstimated: {1}\nRemaining: {2}")))
                             .Arg(FormatDuration(elapsed))
                             .Arg(estimatedText)
                             .Arg(remainingText)
                             .ToString();
    statistics->SetContent(YContentRef(text, kMultiLine));
    if (!customStatistics.IsEmpty())
        customStatisticsStatic->SetContent(YContentRef(customStatistics, kMultiLine));
}

void YProgressWindow::Arrange()
{
    YControl::Arrange();
    // The option is read again at each arrange, so a change to it starts or stops the timer the
    // next time the window is laid out.
    if ((options & OptionShowStatistics) != 0)
        StartTimer(kStatisticsPeriod);
    else
        StopTimer();
    UpdateBars();
    UpdateStatistics();
}

// Keeps the elapsed time moving between progress calls, as long as messages are being pumped.
void YProgressWindow::OnTimer()
{
    UpdateStatistics();
}
