#include "core/YValue.h"

#include "core/YXmlItem.h"

YValue::YValue() : textFunction_(nullptr) {}

YValue::~YValue() = default;

void YValue::LoadDefinition(YXmlItem& item)
{
    if (item.HasAttribute(YString("id")))
        name_ = item.GetCachedAttribute();
}

YString YValue::GetDisplayText()
{
    if (textFunction_) {
        YString text;
        return textFunction_(text, *this, YString());
    }
    return FormatDisplay();
}

YContentRef YValue::GetContent()
{
    return YContentRef(GetDisplayText(), YValueContentFlags);
}

bool YValue::ParseDisplayText(const YString& text)
{
    if (textFunction_) {
        YString ignored;
        textFunction_(ignored, *this, text);
        Clip();
        return true;
    }
    const bool changed = ParseDisplay(text);
    Clip();
    return changed;
}

YContentRef YValue::GetContentByIndex(int index) const
{
    const int n = GetCount();
    if (n > 1)
        return GetContentFrom01(static_cast<double>(index) / (n - 1));
    return GetContentFrom01(0.0);
}

int YValue::GetListColumnCount() const
{
    return 0;
}

bool YValue::SetByIndex(int index)
{
    const int n = GetCount();
    if (n > 1)
        return Set01(static_cast<double>(index) / (n - 1));
    return Set01(0.0);
}

bool YValue::StepInTravel(int steps)
{
    double x = Get01() + steps * 0.001;
    if (x < 0.0)
        x = 0.0;
    if (x > 1.0)
        x = 1.0;
    return Set01(x);
}
