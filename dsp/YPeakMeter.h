#pragma once
// A group of level meters fed from the audio path: the value arithmetic of each meter item
// (decay, peak hold, running maximum) and the group that an effect feeds. The signal path
// below the controls layer holds and feeds these; the controls layer derives its meter
// controls from the items and its meter panel from YPeakMeterPanel, and draws them.
#include <cmath>
#include <cstdint>

// What a meter group needs of the panel that shows it (the window system's side).
class YPeakMeterPanel
{
public:
    virtual ~YPeakMeterPanel() = default;
    // The window system exists and the panel is on screen.
    virtual bool IsAttached() const = 0;
    // Asks for a repaint of the whole panel, from any thread.
    virtual void InvalidateAll() = 0;
    // Recomputes the panel's minimal sizes and updates its window's layout.
    virtual void UpdateLayout() = 0;
};

// One channel's accumulated and displayed values of one value set.
struct YPeakMeterValues
{
    double level = 0.0;   // decaying squared level
    double peak = 0.0;    // held peak
    double maximum = 0.0; // running maximum
    int32_t holdCounter = 0;
    double shownLevel = 0.0;
    double shownPeak = 0.0;
    double shownMaximum = 0.0;

    // decay: the factor per sample; holdLength in samples.
    void Take(double v, int32_t blockLength, double decay, int32_t holdLength)
    {
        const double decayed = level * std::pow(decay, blockLength);
        level = (v * v > decayed ? v * v : decayed) + 1e-15;
        holdCounter += blockLength;
        if (v > peak || holdCounter >= holdLength) {
            peak = v;
            holdCounter = 0;
        }
        if (v > maximum)
            maximum = v;
    }
    void Clear() { *this = YPeakMeterValues(); }
    void Show()
    {
        shownLevel = level;
        shownPeak = peak;
        shownMaximum = maximum;
    }
};

template <int ItemCount, int Columns, int Rows, int Spacing, int Border, int ChannelCapacity, int Width>
class YPeakMeter
{
public:
    // One meter: ChannelCapacity channels of two value sets (the second only for the gain
    // range). The base takes no values.
    class Item
    {
    public:
        virtual ~Item() = default;

        // The running maximum of the first channel back to 0.
        virtual void ResetMaximum()
        {
            channels[0].first.maximum = 0.0;
            channels[0].second.maximum = 0.0;
        }
        virtual void ShowContextMenu(int32_t /*flags*/) {}
        // Decay of 1/e in 0.3 s and a peak hold of 2 s at the rate.
        virtual void SetSampleRate(const double* rate)
        {
            const double r = rate != nullptr ? *rate : 0.0;
            decay = std::fabs(0.3 * r) < 1e-50 ? 0.0 : std::exp(-1.0 / (0.3 * r));
            const double hold = std::trunc(2.0 * r);
            holdLength = hold >= 2147483647.0 ? 2147483647 : (hold > 0.0 ? static_cast<int32_t>(hold) : 0);
        }
        virtual void SetChannelCount(int32_t count) { shownChannels = count; }
        virtual void UpdateChannelControls() {}
        virtual void Reset()
        {
            for (Channel& c : channels) {
                c.first.Clear();
                c.second.Clear();
            }
        }
        virtual void TakeValue(int32_t /*slot*/, double /*value*/, int32_t /*blockLength*/) {}
        virtual void TakeSecondValue(int32_t /*slot*/, double /*value*/, int32_t /*blockLength*/) {}
        virtual void UpdateDisplay()
        {
            for (Channel& c : channels) {
                c.first.Show();
                c.second.Show();
            }
        }

        struct Channel
        {
            YPeakMeterValues first;
            YPeakMeterValues second;
        };

        YPeakMeter* owner = nullptr;
        int32_t chosenChannel = -1; // picked in the context menu; negative when none
        int32_t shownChannels = 1;
        double decay = 0.0;
        int32_t holdLength = 0;
        Channel channels[ChannelCapacity];

    protected:
        bool IsSlot(int32_t slot) const { return slot >= 0 && slot < ChannelCapacity; }
    };

    // Takes the block's linear peak.
    class PeakMeter : public Item
    {
    public:
        void TakeValue(int32_t slot, double value, int32_t blockLength) override
        {
            if (this->IsSlot(slot))
                this->channels[slot].first.Take(value, blockLength, this->decay, this->holdLength);
        }
    };

    // Takes the block's lowest gain in dB as attenuation and its highest as boost.
    class GainRangeMeter : public Item
    {
    public:
        void TakeValue(int32_t slot, double value, int32_t blockLength) override
        {
            if (this->IsSlot(slot))
                this->channels[slot].first.Take(value < 0.0 ? -value : 0.0, blockLength, this->decay, this->holdLength);
        }
        void TakeSecondValue(int32_t slot, double value, int32_t blockLength) override
        {
            if (this->IsSlot(slot))
                this->channels[slot].second.Take(value > 0.0 ? value : 0.0, blockLength, this->decay, this->holdLength);
        }
    };

    bool IsAttached() const { return control != nullptr && control->IsAttached(); }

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
                item->owner = this;
            }
        }
    }

    // A new rate for every item; then every item starts afresh.
    void SetSampleRate(double rate)
    {
        if (std::fabs(sampleRate - rate) >= 1e-50) {
            sampleRate = rate;
            for (Item* item : items) {
                if (item != nullptr) {
                    item->SetSampleRate(&sampleRate);
                    item->owner = this;
                }
            }
        }
        for (Item* item : items) {
            if (item != nullptr)
                item->Reset();
        }
        if (control != nullptr)
            control->InvalidateAll();
    }

    void InitGUI()
    {
        if (!IsAttached())
            return;
        for (Item* item : items) {
            if (item != nullptr)
                item->UpdateChannelControls();
        }
        control->UpdateLayout();
    }

    void Update()
    {
        if (!IsAttached())
            return;
        for (Item* item : items) {
            if (item != nullptr)
                item->UpdateDisplay();
        }
        control->InvalidateAll();
    }

    void RefreshItems()
    {
        for (Item* item : items) {
            if (item != nullptr)
                item->ResetMaximum();
        }
        if (control != nullptr)
            control->InvalidateAll();
    }

    void OnItemChannelChosen(Item* item)
    {
        if (item != nullptr && item->chosenChannel >= 0 && item->chosenChannel < channelCount)
            firstChannel = item->chosenChannel;
    }

    // The item's slot of a meter channel; -1 when that channel is not shown.
    int32_t SlotOf(int32_t channel) const
    {
        const int32_t slot = channel - firstChannel;
        return slot >= 0 && slot < shownChannels ? slot : -1;
    }
    // The item of that index when it exists and shows the meter channel, with its slot.
    Item* Showing(int32_t index, int32_t channel, int32_t& slot) const
    {
        slot = SlotOf(channel);
        return slot >= 0 ? items[index] : nullptr;
    }
    void Feed(int32_t index, int32_t channel, double value, int32_t blockLength)
    {
        int32_t slot = -1;
        if (Item* item = Showing(index, channel, slot))
            item->TakeValue(slot, value, blockLength);
    }
    void FeedSecond(int32_t index, int32_t channel, double value, int32_t blockLength)
    {
        int32_t slot = -1;
        if (Item* item = Showing(index, channel, slot))
            item->TakeSecondValue(slot, value, blockLength);
    }

    Item* items[ItemCount] = {};
    YPeakMeterPanel* control = nullptr; // the panel that shows the group; null while no editor
    double sampleRate = 0.0;
    int32_t shownChannels = 1;
    int32_t channelCount = 1;
    int32_t firstChannel = 0;
};
