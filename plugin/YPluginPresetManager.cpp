#include "plugin/YPluginPresetManager.h"

#include "core/YContentData.h"
#include "core/YXmlItem.h"

bool GetPresetCaption(YXmlItem& element, YContentRef& content)
{
    const YString key("name");
    if (!element.HasAttribute(key))
        return false;
    const YString name = element.GetAttribute(key);
    content = YContentRef(name.IsEmpty() ? YString("Unnamed preset") : name, YContentData::DefaultTextFlags);
    return true;
}
