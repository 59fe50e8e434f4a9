#pragma once
// The buses of a component: audio buses with a speaker arrangement, event buses with a channel
// count, and the four lists (audio and event, input and output) a component keeps.
#include "platform/vst3/ivstcomponent.h"

#include <memory>
#include <string>
#include <vector>

namespace Steinberg {
namespace Vst {

class Bus
{
public:
    Bus(const TChar* name, BusType busType, int32 flags);
    virtual ~Bus() = default;

    TBool isActive() const { return active_; }
    void setActive(TBool state) { active_ = state; }
    const std::u16string& getName() const { return name_; }
    void setName(const TChar* name);
    BusType getBusType() const { return busType_; }
    int32 getFlags() const { return flags_; }

    // Fills the name, bus type and flags (the caller sets media type and direction).
    virtual bool getInfo(BusInfo& info) const;

private:
    std::u16string name_;
    BusType busType_;
    int32 flags_;
    TBool active_ = false;
};

class EventBus : public Bus
{
public:
    EventBus(const TChar* name, BusType busType, int32 flags, int32 channelCount);

    bool getInfo(BusInfo& info) const override;

private:
    int32 channelCount_;
};

class AudioBus : public Bus
{
public:
    AudioBus(const TChar* name, BusType busType, int32 flags, SpeakerArrangement arrangement);

    SpeakerArrangement getArrangement() const { return arrangement_; }
    void setArrangement(SpeakerArrangement arrangement) { arrangement_ = arrangement; }

    bool getInfo(BusInfo& info) const override;

private:
    SpeakerArrangement arrangement_;
};

class BusList
{
public:
    BusList(MediaType type, BusDirection direction) : type_(type), direction_(direction) {}

    MediaType getType() const { return type_; }
    BusDirection getDirection() const { return direction_; }
    int32 size() const { return static_cast<int32>(buses_.size()); }
    bool empty() const { return buses_.empty(); }
    // The bus at index, or null outside the list.
    Bus* at(int32 index) const;
    Bus* append(std::unique_ptr<Bus> bus);
    void clear() { buses_.clear(); }

private:
    MediaType type_;
    BusDirection direction_;
    std::vector<std::unique_ptr<Bus>> buses_;
};

} // namespace Vst
} // namespace Steinberg
