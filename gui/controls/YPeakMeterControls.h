#pragma once
// The controls of a meter group: rows with a name and one bar per channel, the scale rows
// above them, and the panel through which the group asks for repaints. The rows derive from
// the group's items, so the audio thread feeds the item part and the GUI thread draws it.
#include "dsp/YPeakMeter.h"
#include "gui/controls/YAxisRenderer.h"
#include "gui/controls/YBarMeter.h"
#include "gui/controls/YStaticAxis.h"
#include "gui/controls/YStatics.h"
#include "gui/core/window/YControlInvalidator.h"

#include <atomic>

class YMenu;

// The window-system side of a group's panel: repaints go through the meters container's
// invalidator; it answers attached only while the editor is open.
class YPeakMeterControlPanel : public YPeakMeterPanel
{
public:
    YPeakMeterControlPanel() : invalidator_(nullptr) {}

    // The editor opened with its meters container; null (or Detach) when it closed.
    void Attach(YControl* container);
    void Detach() { Attach(nullptr); }
    YControl* GetContainer() const { return container_; }

    // With an open flag (the host's editor-open byte) the panel answers attached only while
    // the flag is set too, so that a closed editor that survives stops the feed.
    void SetOpenFlag(const std::atomic<uint8_t>* open) { open_.store(open, std::memory_order_release); }

    bool IsAttached() const override
    {
        if (!attached_.load(std::memory_order_acquire))
            return false;
        const std::atomic<uint8_t>* open = open_.load(std::memory_order_acquire);
        return open == nullptr || open->load(std::memory_order_relaxed) != 0;
    }
    // On the thread that attached the container the repaint is asked for at once, so the
    // window's own clock sees it in the same turn; other threads go through the invalidator.
    void InvalidateAll() override;
    // On the thread that attached the container: the bars of the rows that changed, which have
    // bitmaps of their own, so that the window under the rows and their labels and scales are
    // not painted again; elsewhere the whole panel.
    void InvalidateShown() override;
    void UpdateLayout() override;

    YControlInvalidator& GetInvalidator() { return invalidator_; }

private:
    // The thread that attached the container, with the container still there.
    bool OnOwnerThread() const;

    YControlInvalidator invalidator_;
    YControl* container_ = nullptr;
    std::atomic<DWORD> owner_{0};
    std::atomic<bool> attached_{false};
    std::atomic<const std::atomic<uint8_t>*> open_{nullptr};
};

// What the meter rows share whatever their group: the name label, the bars with their value
// texts, and the click handlers.
class YPeakMeterRow : public YContainer
{
public:
    static constexpr uint8_t ValueTextFlags = 24;
    static constexpr uint8_t CtrlHeld = 0x10;

    YPeakMeterRow(YControl* parentControl, const YString& rowName);
    ~YPeakMeterRow() override;

    // The name label, then a bar per channel stacked with 1 pixel between them.
    void BuildBars(const YString& label, int32_t count, int32_t nameWidth, int32_t valueWidth);
    void AddNameLabel(const YString& label, int32_t columnWidth);
    // Bar i visible exactly when i is below the count.
    void ShowBars(int32_t count);
    // A new value text only when it changed; answers whether it did.
    bool SetValueText(int32_t channel, const YString& text);
    // A key of the segments every bar paints (YBarMeter::ShownSegments).
    uint64_t ShownSegments() const;
    // The last display step changed what the row shows.
    virtual bool ShownChanged() const = 0;

    // With Ctrl (or without a group) only this row's value, else every row of the group.
    void OnValueClicked(YOnNotifyParams* params);
    void OnBarRightClicked(YOnClickParams* params);
    // One "Show channels ..." entry per first channel (none when every channel is shown); the
    // choice goes to ChooseFirstChannel. Shown at the mouse without waiting.
    void ShowChannelMenu(YControl* menuOwner, int32_t totalChannels, int32_t perMeter, int32_t first);

    YArray<YBarMeter*> bars;
    // The last channel menu; owned, and cleared when the GUI deletes it first.
    YMenu* channelMenu = nullptr;

protected:
    virtual void ChooseFirstChannel(int32_t first) = 0;
    virtual void ResetOwnValue() = 0;
    // False without a group.
    virtual bool ResetGroupValues() = 0;
    virtual void OpenMenu(YControl* menuOwner) = 0;

private:
    void OnChannelMenuClose(YOnNotifyParams* params);
};

// The scale rows: blank name and value columns beside a static axis.
class YPeakMeterAxisRow : public YContainer
{
public:
    YPeakMeterAxisRow(YControl* parentControl, int32_t nameWidth, int32_t valueWidth);

protected:
    // The axis becomes the row's client control.
    YStaticAxis* AddAxis(YAxisRendererList* renderer, uint8_t side, uint8_t ticks);
};

template <class Group>
class YPeakMeterControls
{
public:
    static constexpr int32_t Channels = Group::ChannelCapacity;

    // The parts every meter row of the group adds to its item.
    template <class ItemPart>
    class Item : public YPeakMeterRow, public ItemPart
    {
    public:
        template <class... A>
        Item(YControl* parentControl, const YString& rowName, A... itemArguments)
            : YPeakMeterRow(parentControl, rowName), ItemPart(itemArguments...)
        {
            for (int32_t c = 0; c < Channels; ++c) {
                band[c].split = 0.9;
                mark[c].split = 0.9;
            }
        }

        void OpenChannelMenu(YControl* menuOwner) override
        {
            if (this->group != nullptr)
                ShowChannelMenu(menuOwner, this->group->channelCount, this->group->shownChannels,
                                this->group->firstChannel);
        }
        void UpdateBars() override
        {
            ShowBars(this->channelCount);
            UpdateMinimalSizes();
        }
        bool ShownChanged() const override { return this->shownChanged; }
        // The value texts; shownChanged tells whether one changed.
        void Refresh() override
        {
            bool changed = false;
            for (int32_t c = 0; c < this->channelCount && c < Channels && c < bars.GetCount(); ++c) {
                const double v = this->GetValue(c);
                YString text;
                this->FormatValue(text, &v);
                changed = SetValueText(c, text) || changed;
            }
            this->shownChanged = changed;
        }
        // The bars' new ends, then the texts: shownChanged is set only when the bars would
        // paint other segments or a text changed.
        template <class Bounds>
        void RefreshWith(Bounds setBounds)
        {
            const uint64_t before = ShownSegments();
            setBounds();
            Item::Refresh();
            this->shownChanged = this->shownChanged || ShownSegments() != before;
        }

        YBarMeter::Range2Colors band[Channels];
        YBarMeter::Range2Colors mark[Channels];

    protected:
        void Build(const YString& rowName)
        {
            BuildBars(rowName, Channels, Group::NameColumnWidth, Group::ValueColumnWidth);
            const YString widest = WidestValue();
            for (int32_t c = 0; c < Channels; ++c) {
                bars[c]->AddRange(&band[c]);
                bars[c]->AddRange(&mark[c]);
                bars[c]->SetWidestText(widest);
            }
            ShowBars(this->channelCount);
        }
        // The longest of the texts the row shows: silence, low and loud levels, the ends of a
        // gain scale.
        YString WidestValue()
        {
            double samples[] = {0.0, 1e-5, 1e-3, 16.0, 0.0, 0.0};
            if constexpr (requires { ItemPart::minimum; }) {
                samples[4] = this->minimum;
                samples[5] = this->maximum;
            }
            YString widest;
            for (const double v : samples) {
                YString text;
                this->FormatValue(text, &v);
                if (text.GetLength() > widest.GetLength())
                    widest = text;
            }
            return widest;
        }
        void ResetOwnValue() override { this->ResetValue(); }
        bool ResetGroupValues() override
        {
            if (this->group == nullptr)
                return false;
            this->group->RefreshItems();
            return true;
        }
        void OpenMenu(YControl* menuOwner) override { this->OpenChannelMenu(menuOwner); }
        void ChooseFirstChannel(int32_t first) override
        {
            if (this->group != nullptr)
                this->group->ChooseFirstChannel(first);
        }
    };

    // The smoothed level up to sqrt of the smoothed amplitude, the held peak as one segment.
    class PeakMeter : public Item<typename Group::PeakMeter>
    {
    public:
        PeakMeter(YControl* parentControl, const YString& rowName)
            : Item<typename Group::PeakMeter>(parentControl, rowName)
        {
            this->Build(rowName);
        }
        void Refresh() override
        {
            this->RefreshWith([this] {
                for (int32_t c = 0; c < Channels; ++c) {
                    this->band[c].SetBound(0.0, this->BandEnd(c));
                    const double p = this->PeakPosition(c);
                    this->mark[c].SetBound(p, p);
                }
            });
        }
    };

    // The applied gain around the zero line: one colour for the band, the mark coloured by
    // its side of the line.
    class GainRangeMeter : public Item<typename Group::GainRangeMeter>
    {
    public:
        GainRangeMeter(YControl* parentControl, const YString& rowName, double lowest, double highest)
            : Item<typename Group::GainRangeMeter>(parentControl, rowName, lowest, highest)
        {
            for (int32_t c = 0; c < Channels; ++c) {
                this->band[c].split = 1.0;
                this->mark[c].split = this->zero;
            }
            this->Build(rowName);
        }
        void Refresh() override
        {
            this->RefreshWith([this] {
                for (int32_t c = 0; c < Channels; ++c) {
                    this->band[c].SetBound(this->BandStart(c), this->BandEnd(c));
                    const double p = this->HeldPosition(c);
                    this->mark[c].SetBound(p, p);
                }
            });
        }
    };

    class AxisBase : public YPeakMeterAxisRow
    {
    public:
        explicit AxisBase(YControl* parentControl)
            : YPeakMeterAxisRow(parentControl, Group::NameColumnWidth, Group::ValueColumnWidth)
        {}
    };

    // Decibels at sqrt(amplitude), the scale of the peak meters.
    class AxisdB : public AxisBase
    {
    public:
        AxisdB(YControl* parentControl, uint8_t side, uint8_t ticks) : AxisBase(parentControl), renderer(0)
        {
            axis = this->AddAxis(&renderer, side, ticks);
        }
        ~AxisdB() override { renderer.ClearLabels(); }

        YAxisRendererVolumedB renderer;
        YStaticAxis* axis = nullptr;
    };

    // Decibels linear in dB, the scale of the gain-range meter.
    class AxisdBLogarithmic : public AxisBase
    {
    public:
        AxisdBLogarithmic(YControl* parentControl, uint8_t side, uint8_t ticks, double minimum, double maximum,
                          int32_t step, uint8_t withUnit)
            : AxisBase(parentControl), renderer(minimum, maximum, step, withUnit)
        {
            axis = this->AddAxis(&renderer, side, ticks);
        }
        ~AxisdBLogarithmic() override { renderer.ClearLabels(); }

        YAxisRendererVolumedBValues renderer;
        YStaticAxis* axis = nullptr;
    };

    // The row joins the slot; the caller adds it to a layout. The editor makes its rows before
    // it attaches the panel, so no feed sees a slot change.
    static PeakMeter* CreatePeakMeter(Group& group, YControl* parent, int32_t slot, const YString& name)
    {
        return Join(group, slot, new PeakMeter(parent, name));
    }
    static GainRangeMeter* CreateGainRangeMeter(Group& group, YControl* parent, int32_t slot, const YString& name,
                                                double minimum, double maximum)
    {
        return Join(group, slot, new GainRangeMeter(parent, name, minimum, maximum));
    }

    // The slot part of the join: the row takes the slot and the group's settings. An owner
    // whose audio thread feeds the group calls it under the lock that the feed holds.
    template <class Row>
    static void JoinSlot(Group& group, int32_t slot, Row* row)
    {
        group.items[slot] = row;
        row->group = &group;
        row->SetChannelCount(group.shownChannels);
        // Until processing starts the row keeps its default ballistics.
        if (group.sampleRate != 0.0)
            row->SetSampleRate(&group.sampleRate);
    }

private:
    template <class Row>
    static Row* Join(Group& group, int32_t slot, Row* row)
    {
        JoinSlot(group, slot, row);
        row->UpdateBars();
        row->Refresh();
        return row;
    }
};
