#include "platform/vst3/vstbus.h"

#include "platform/vst3/ipluginbase.h"

namespace Steinberg {
namespace Vst {

Bus::Bus(const TChar* name, BusType busType, int32 flags)
    : busType_(busType), flags_(flags), active_((flags & BusInfo::kDefaultActive) != 0)
{
    setName(name);
}

void Bus::setName(const TChar* name)
{
    name_ = name ? name : u"";
}

bool Bus::getInfo(BusInfo& info) const
{
    // The name is cut to the record's 127 characters and its terminating zero.
    strncpyTerminated(info.name, name_.c_str(), static_cast<int32>(std::size(info.name)));
    info.busType = busType_;
    info.flags = static_cast<uint32>(flags_);
    return true;
}

EventBus::EventBus(const TChar* name, BusType busType, int32 flags, int32 channelCount)
    : Bus(name, busType, flags), channelCount_(channelCount)
{}

bool EventBus::getInfo(BusInfo& info) const
{
    info.channelCount = channelCount_;
    return Bus::getInfo(info);
}

AudioBus::AudioBus(const TChar* name, BusType busType, int32 flags, SpeakerArrangement arrangement)
    : Bus(name, busType, flags), arrangement_(arrangement)
{}

bool AudioBus::getInfo(BusInfo& info) const
{
    info.channelCount = SpeakerArr::getChannelCount(arrangement_);
    return Bus::getInfo(info);
}

Bus* BusList::at(int32 index) const
{
    if (index < 0 || index >= size())
        return nullptr;
    return buses_[static_cast<size_t>(index)].get();
}

Bus* BusList::append(std::unique_ptr<Bus> bus)
{
    buses_.push_back(std::move(bus));
    return buses_.back().get();
}

} // namespace Vst
} // namespace Steinberg
