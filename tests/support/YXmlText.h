#pragma once
// Reads an XML text into an item, as the user-interface descriptions are read from files.
#include "core/YXmlItem.h"
#include "system/YMemoryStream.h"

#include <string>

// False when the text is not well formed.
inline bool YLoadXmlText(YXmlItem& item, const std::string& xml)
{
    YMemoryStream stream;
    stream.Write(xml.data(), static_cast<int32_t>(xml.size()));
    stream.Seek(0, YStreamOrigin::Begin);
    return item.Load(stream);
}
