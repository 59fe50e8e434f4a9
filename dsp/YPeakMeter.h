#pragma once
// A group of level meters fed from the audio path: the ballistics of each meter row (smoothed
// level, held peak, largest value since a reset) and the group that an effect feeds. The
// controls layer derives its meter rows from the items here and its meter panel from
// YPeakMeterPanel; the audio thread only ever touches what this header declares.
#include "core/YString.h"
#include "core/YValueUnits.h"
#include "dsp/YVectorOperations.h"

#include <atomic>
#include <cmath>
#include <cstdint>

class YControl;

// What a meter group needs of the panel that shows it (the window system's side).
class YPeakMeterPanel
{
public:
    virtual ~YPeakMeterPanel() = default;
    // The editor is open: the owner feeds only then. Any thread, never waits.
    virtual bool IsAttached() const = 0;
    // Asks for a repaint of the whole panel, from any thread.
    virtual void InvalidateAll() = 0;
    // After a display step, from any thread: a repaint of what the rows whose shownChanged is
    // set show anew; the whole panel where the panel cannot tell the parts apart.
    virtual void InvalidateShown() { InvalidateAll(); }
    // Recomputes the panel's minimal sizes and updates its window's layout.
    virtual void UpdateLayout() = 0;
};

// A field that the feeding thread writes and the display side reads: relaxed, since one
// displayed frame may see a value from before or after a concurrent feed.
template <class T>
class YMeterField
{
public:
    YMeterField(T initial = T()) : value_(initial) {}
    YMeterField(const YMeterField& other) : value_(other.Get()) {}
    YMeterField& operator=(const YMeterField& other)
    {
        Set(other.Get());
        return *this;
    }
    T Get() const { return value_.load(std::memory_order_relaxed); }
    void Set(T v) { value_.store(v, std::memory_order_relaxed); }

private:
    std::atomic<T> value_;
};

// One smoothed level with a held peak. Until a rate is known: a decay of 1/e in 256 samples
// and a hold of 256 samples.
struct YPeakMeterBallistics
{
    YMeterField<double> energy;
    YMeterField<double> held;
    YMeterField<int32_t> holdCounter;
    double decay = std::exp(-1.0 / 256.0);
    int32_t holdTime = 256;

    // A time constant of 0.3 s and a hold of 2 s.
    void SetSampleRate(double rate)
    {
        const double t = 0.3 * rate;
        decay = std::fabs(t) < 1e-50 ? 0.0 : std::exp(-1.0 / t);
        const double hold = std::trunc(2.0 * rate);
        holdTime = hold >= 2147483647.0 ? 2147483647 : (hold > 0.0 ? static_cast<int32_t>(hold) : 0);
    }

    // The rise is immediate; a level equal to the held one does not restart the hold.
    void Feed(double level, int32_t n)
    {
        const double square = level * level;
        const double decayed = energy.Get() * std::pow(decay, n);
        energy.Set((square > decayed ? square : decayed) + 1e-15);
        if (level > held.Get()) {
            held.Set(level);
            holdCounter.Set(0);
            return;
        }
        const int64_t counted = static_cast<int64_t>(holdCounter.Get()) + n;
        if (counted >= holdTime) {
            held.Set(level);
            holdCounter.Set(0);
        } else {
            holdCounter.Set(static_cast<int32_t>(counted));
        }
    }

    void Reset()
    {
        energy.Set(0.0);
        held.Set(0.0);
        holdCounter.Set(0);
    }
};

// Slots meter rows, each of at most ChannelsPerRow channels, with name and value columns of
// NameWidth and ValueWidth pixels. The three middle arguments are layout arguments that no
// row reads.
template <int Slots, int ChannelsPerRow, int Columns, int Spacing, int Border, int NameWidth, int ValueWidth>
class YPeakMeter
{
public:
    static constexpr int32_t SlotCount = Slots;
    static constexpr int32_t ChannelCapacity = ChannelsPerRow;
    static constexpr int32_t NameColumnWidth = NameWidth;
    static constexpr int32_t ValueColumnWidth = ValueWidth;

    // One meter row: the largest value fed per channel since the last reset.
    class Item
    {
    public:
        virtual ~Item() = default;

        virtual void ResetValue() { value[0].Set(0.0); }
        // The controls layer opens the channel menu; the signal side has none.
        virtual void OpenChannelMenu(YControl* /*owner*/) {}
        virtual void SetSampleRate(const double* rate) = 0;
        virtual void SetChannelCount(int32_t count) { channelCount = count; }
        // Shows the bars of the channels in use; the controls layer has the bars.
        virtual void UpdateBars() {}
        virtual void ResetLevels() = 0;
        // Decibels of a linear amplitude without the unit, "silence" for 0.
        virtual void FormatValue(YString& out, const double* v) { out = YFormatVolumeNumber(*v); }
        virtual void Feed(int32_t /*channel*/, double /*level*/, int32_t /*n*/) {}
        virtual void FeedBuffer(int32_t channel, const float* samples, int32_t n)
        {
            Feed(channel, static_cast<double>(YVectorMaxAbs(samples, n)), n);
        }
        virtual void FeedMaximum(int32_t /*channel*/, double /*level*/, int32_t /*n*/) {}
        virtual void FeedMaximumBuffer(int32_t channel, const float* samples, int32_t n)
        {
            FeedMaximum(channel, static_cast<double>(YVectorMaxAbs(samples, n)), n);
        }
        // Copies the state into what the row shows; the controls layer draws it, and clears
        // shownChanged when the row would paint what it shows already.
        virtual void Refresh() {}

        double GetValue(int32_t channel) const { return value[channel].Get(); }

        YMeterField<double> value[ChannelCapacity];
        int32_t channelCount = 1;
        YPeakMeter* group = nullptr;
        // Display side only; Update sets it before each Refresh.
        bool shownChanged = true;

    protected:
        // A channel this row has room for, fed with a level that is a number: what is no
        // number would stick in the smoothed level for good.
        static bool Takes(int32_t channel, double level)
        {
            return channel >= 0 && channel < ChannelCapacity && std::isfinite(level);
        }
        void Raise(int32_t channel, double v)
        {
            if (v > value[channel].Get())
                value[channel].Set(v);
        }
    };

    // A smoothed level and a held peak of linear amplitudes, both drawn at sqrt(amplitude).
    class PeakMeter : public Item
    {
    public:
        void SetSampleRate(const double* rate) override
        {
            for (YPeakMeterBallistics& s : state)
                s.SetSampleRate(rate != nullptr ? *rate : 0.0);
        }
        void ResetLevels() override
        {
            for (int32_t c = 0; c < ChannelCapacity; ++c) {
                state[c].Reset();
                this->value[c].Set(0.0);
            }
        }
        void Feed(int32_t channel, double level, int32_t n) override
        {
            if (!this->Takes(channel, level))
                return;
            state[channel].Feed(level, n);
            this->Raise(channel, level);
        }

        // Bar positions 0..1: the end of the level band and the peak mark.
        double BandEnd(int32_t channel) const { return std::sqrt(std::sqrt(state[channel].energy.Get())); }
        double PeakPosition(int32_t channel) const { return std::sqrt(state[channel].held.Get()); }

        YPeakMeterBallistics state[ChannelCapacity];
    };

    // The range of gain in dB a processor applied: cut on the low state, boost on the high
    // one, drawn around the zero line.
    class GainRangeMeter : public Item
    {
    public:
        GainRangeMeter(double lowest, double highest) : minimum(lowest), maximum(highest), zero(Position(0.0)) {}

        void SetSampleRate(const double* rate) override
        {
            for (int32_t c = 0; c < ChannelCapacity; ++c) {
                low[c].SetSampleRate(rate != nullptr ? *rate : 0.0);
                high[c].SetSampleRate(rate != nullptr ? *rate : 0.0);
            }
        }
        void ResetLevels() override
        {
            for (int32_t c = 0; c < ChannelCapacity; ++c) {
                low[c].Reset();
                high[c].Reset();
                this->value[c].Set(0.0);
            }
        }
        void FormatValue(YString& out, const double* v) override { out = YString::FromDouble(*v, 2); }
        // The block's smallest gain; the value is the largest cut or boost.
        void Feed(int32_t channel, double gain, int32_t n) override
        {
            if (!this->Takes(channel, gain))
                return;
            const double cut = gain < 0.0 ? -gain : 0.0;
            low[channel].Feed(cut, n);
            this->Raise(channel, cut);
        }
        // The block's largest gain.
        void FeedMaximum(int32_t channel, double gain, int32_t n) override
        {
            if (!this->Takes(channel, gain))
                return;
            const double boost = gain > 0.0 ? gain : 0.0;
            high[channel].Feed(boost, n);
            this->Raise(channel, boost);
        }

        // dB to bar position, limited to 0..1; an empty range puts everything at 0.
        double Position(double d) const
        {
            const double span = maximum - minimum;
            if (!(std::fabs(span) > 0.0))
                return 0.0;
            const double p = (d - minimum) / span;
            return p < 0.0 ? 0.0 : (p > 1.0 ? 1.0 : p);
        }
        // The band always touches the zero line.
        double BandStart(int32_t channel) const
        {
            const double p = Position(-std::sqrt(low[channel].energy.Get()));
            return p < zero ? p : zero;
        }
        double BandEnd(int32_t channel) const
        {
            const double p = Position(std::sqrt(high[channel].energy.Get()));
            return p > zero ? p : zero;
        }
        // The larger of the held boost and the held cut.
        double HeldPosition(int32_t channel) const
        {
            const double up = high[channel].held.Get();
            const double down = low[channel].held.Get();
            return Position(up >= down ? up : -down);
        }

        double minimum;
        double maximum;
        double zero;
        YPeakMeterBallistics low[ChannelCapacity];
        YPeakMeterBallistics high[ChannelCapacity];
    };

    // The panel answers attached only while the editor is open.
    bool IsAttached() const { return control != nullptr && control->IsAttached(); }

    // Start of processing: the owner's channel count.
    void SetChannelCount(int32_t n)
    {
        channelCount = n;
        firstChannel = firstChannel < n - 1 ? firstChannel : n - 1;
        if (firstChannel < 0)
            firstChannel = 0;
        shownChannels = n > 0 ? 1 : n;
        for (Item* item : items) {
            if (item != nullptr)
                item->SetChannelCount(shownChannels);
        }
        if (control != nullptr)
            control->InvalidateAll();
        for (Item* item : items) {
            if (item != nullptr) {
                item->SetSampleRate(&sampleRate);
                item->group = this;
            }
        }
    }

    // Start of processing: a changed rate reaches every row, then every row starts afresh.
    void SetSampleRate(double rate)
    {
        if (std::fabs(sampleRate - rate) >= 1e-50) {
            sampleRate = rate;
            for (Item* item : items) {
                if (item != nullptr) {
                    item->SetSampleRate(&sampleRate);
                    item->group = this;
                }
            }
        }
        for (Item* item : items) {
            if (item != nullptr)
                item->ResetLevels();
        }
        if (control != nullptr)
            control->InvalidateAll();
    }

    // The channel layout changed: the rows show their bars again and the panel is re-laid out.
    void InitGUI()
    {
        if (!IsAttached())
            return;
        for (Item* item : items) {
            if (item != nullptr)
                item->UpdateBars();
        }
        control->UpdateLayout();
    }

    // The display step: every row takes what was fed, then the panel is repainted when a row
    // would paint something new (silence that has settled costs no frame). Answers whether.
    bool Update()
    {
        if (!IsAttached())
            return false;
        bool changed = false;
        for (Item* item : items) {
            if (item != nullptr) {
                item->shownChanged = true;
                item->Refresh();
                changed = item->shownChanged || changed;
            }
        }
        if (changed)
            control->InvalidateShown();
        return changed;
    }

    // Clears every row's value.
    void RefreshItems()
    {
        for (Item* item : items) {
            if (item != nullptr)
                item->ResetValue();
        }
        if (control != nullptr)
            control->InvalidateAll();
    }

    // A first channel chosen in a row's channel menu.
    void ChooseFirstChannel(int32_t first)
    {
        if (first >= 0 && first < channelCount)
            firstChannel = first;
    }

    // The row's channel of an owner's channel; -1 when that channel is not shown.
    int32_t RowChannelOf(int32_t channel) const
    {
        const int32_t c = channel - firstChannel;
        return c >= 0 && c < shownChannels ? c : -1;
    }
    void Feed(int32_t slot, int32_t channel, double level, int32_t n)
    {
        const int32_t c = RowChannelOf(channel);
        if (c >= 0 && items[slot] != nullptr)
            items[slot]->Feed(c, level, n);
    }
    void FeedMaximum(int32_t slot, int32_t channel, double level, int32_t n)
    {
        const int32_t c = RowChannelOf(channel);
        if (c >= 0 && items[slot] != nullptr)
            items[slot]->FeedMaximum(c, level, n);
    }

    // The rows belong to the editor's control tree; the group only points at them.
    Item* items[Slots] = {};
    YPeakMeterPanel* control = nullptr; // the panel that shows the group; null while no editor
    double sampleRate = 0.0;
    int32_t shownChannels = 1; // channels per meter
    int32_t channelCount = 1;  // the owner's channels
    int32_t firstChannel = 0;
};
