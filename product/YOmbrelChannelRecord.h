#pragma once
// A per-channel record of the product: a sample buffer and three texts.
#include "core/YList.h"
#include "core/YString.h"

struct YOmbrelChannelRecord
{
    YArray<float> samples;
    YString texts[3];

    YOmbrelChannelRecord() = default;
    ~YOmbrelChannelRecord() { Release(); }
    YOmbrelChannelRecord(const YOmbrelChannelRecord&) = delete;
    YOmbrelChannelRecord& operator=(const YOmbrelChannelRecord&) = delete;

    // Frees the buffer (null pointer, both counts 0), then releases the texts, the last first.
    void Release()
    {
        samples.Free();
        for (int32_t i = 2; i >= 0; --i)
            texts[i] = YString();
    }
};
