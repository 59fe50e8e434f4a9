#pragma once
// What several fuzz targets share: one set-up for the whole run, deleted at exit so that the
// leak check stays quiet, and the input read as an XML document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/YObject.h"
#include "core/YXmlItem.h"
#include "system/YMemoryStream.h"

template <class Setup>
Setup& YFuzzSetupOnce()
{
    static Setup* setup = [] {
        auto* made = new Setup();
        std::atexit([] { delete setup; });
        return made;
    }();
    return *setup;
}

// False when the bytes are no XML document the reader takes.
inline bool YFuzzReadXml(const uint8_t* data, size_t size, YXmlItem& item)
{
    try {
        YMemoryStream stream;
        if (size > 0)
            stream.Write(data, static_cast<int32_t>(size));
        stream.Seek(0, YStreamOrigin::Begin);
        return item.Load(stream);
    } catch (const YException&) {
        return false;
    }
}
