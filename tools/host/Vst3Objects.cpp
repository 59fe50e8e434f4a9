#include "host/Vst3Objects.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace host {

tresult PLUGIN_API MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (numBytesRead)
        *numBytesRead = 0;
    if (numBytes < 0 || (numBytes > 0 && !buffer))
        return kInvalidArgument;
    const int64 available = static_cast<int64>(bytes_.size()) - position_;
    const int32 count = static_cast<int32>(std::max<int64>(0, std::min<int64>(numBytes, available)));
    if (count > 0)
        std::memcpy(buffer, bytes_.data() + position_, static_cast<size_t>(count));
    position_ += count;
    if (numBytesRead)
        *numBytesRead = count;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytesWritten)
        *numBytesWritten = 0;
    if (numBytes < 0 || (numBytes > 0 && !buffer))
        return kInvalidArgument;
    const size_t end = static_cast<size_t>(position_) + static_cast<size_t>(numBytes);
    if (end > bytes_.size())
        bytes_.resize(end);
    if (numBytes > 0)
        std::memcpy(bytes_.data() + position_, buffer, static_cast<size_t>(numBytes));
    position_ = static_cast<int64>(end);
    if (numBytesWritten)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::seek(int64 pos, int32 mode, int64* result)
{
    int64 base = 0;
    if (mode == kIBSeekCur)
        base = position_;
    else if (mode == kIBSeekEnd)
        base = static_cast<int64>(bytes_.size());
    else if (mode != kIBSeekSet)
        return kInvalidArgument;
    const int64 target = base + pos;
    // Seeking past the end is allowed (a later write fills the gap); before the start is not.
    if (target < 0 || target > std::numeric_limits<int32>::max())
        return kInvalidArgument;
    position_ = target;
    if (result)
        *result = position_;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::tell(int64* pos)
{
    if (!pos)
        return kInvalidArgument;
    *pos = position_;
    return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    if (index < 0 || index >= static_cast<int32>(points_.size()))
        return kInvalidArgument;
    sampleOffset = points_[static_cast<size_t>(index)].offset;
    value = points_[static_cast<size_t>(index)].value;
    return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    // Points stay in offset order; a point at an offset already there replaces it.
    for (size_t i = 0; i < points_.size(); ++i) {
        if (points_[i].offset == sampleOffset) {
            points_[i].value = value;
            index = static_cast<int32>(i);
            return kResultOk;
        }
        if (points_[i].offset > sampleOffset) {
            if (points_.size() == points_.capacity())
                return kResultFalse;
            points_.insert(points_.begin() + static_cast<std::ptrdiff_t>(i), Point{sampleOffset, value});
            index = static_cast<int32>(i);
            return kResultOk;
        }
    }
    if (points_.size() == points_.capacity())
        return kResultFalse;
    points_.push_back(Point{sampleOffset, value});
    index = static_cast<int32>(points_.size() - 1);
    return kResultOk;
}

void ParameterChanges::Reserve(size_t parameters, size_t points)
{
    points_ = points;
    while (queues_.size() < parameters)
        queues_.push_back(std::make_unique<ParamValueQueue>(0, points));
}

void ParameterChanges::Clear()
{
    for (size_t i = 0; i < used_; ++i)
        queues_[i]->Clear();
    used_ = 0;
}

IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(int32 index)
{
    if (index < 0 || static_cast<size_t>(index) >= used_)
        return nullptr;
    return queues_[static_cast<size_t>(index)].get();
}

IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const ParamID& id, int32& index)
{
    for (size_t i = 0; i < used_; ++i) {
        if (queues_[i]->getParameterId() == id) {
            index = static_cast<int32>(i);
            return queues_[i].get();
        }
    }
    if (used_ == queues_.size())
        return nullptr; // full: the change is dropped rather than allocated for
    queues_[used_]->Reset(id);
    index = static_cast<int32>(used_);
    return queues_[used_++].get();
}

tresult PLUGIN_API EventList::getEvent(int32 index, Event& e)
{
    if (index < 0 || index >= static_cast<int32>(events_.size()))
        return kInvalidArgument;
    e = events_[static_cast<size_t>(index)];
    return kResultOk;
}

tresult PLUGIN_API EventList::addEvent(Event& e)
{
    if (events_.size() == events_.capacity())
        return kResultFalse;
    events_.push_back(e);
    return kResultOk;
}

} // namespace host
