/*
 * Shows a colour on a button and lets the user change it in a modal editor. The colour lives in a
 * storage that uses either its own value or one of the program's, and every change, from the
 * editor, markup or saved state, goes through SetColorBinding, which repaints only if
 * ApplyColorBinding reports a change. While the editor is open its changes are applied at once,
 * and closing it either confirms the last one or puts the earlier colour back.
 */
#include "gui/controls/YColorButton.h"

#include <memory>

#include "core/YXmlItem.h"
#include "core/YTranslate.h"
#include "graphics/YDrawer.h"
#include "gui/controls/YColorEditor.h"
#include "gui/styles/YBaseStyle.h"

namespace {

const YString& ColorKey()
{
    static const YString key("color");
    return key;
}

} // namespace

// Returns whether the storage changed. An outside target replaces the one in use, a plain value is
// written into whichever target is in use, and an empty binding returns to the own colour. So
// setting red on a button bound to a program colour changes the program's colour and keeps the
// binding.
bool ApplyColorBinding(YValueStorage<YColor>& storage, const YColorBinding& binding)
{
    if (!binding.IsOwn()) {
        storage.set = true;
        if (storage.current == binding.target)
            return false;
        storage.current = binding.target;
        return true;
    }
    // Marked as set even when the colour is equal and false is returned.
    if (binding.set) {
        storage.set = true;
        if (*storage.current == binding.fallback)
            return false;
        *storage.current = binding.fallback;
        return true;
    }
    if (storage.current == &storage.own)
        return false;
    storage.current = &storage.own;
    return true;
}

void GetStyleScaledSize(const YControl* control, int32_t baseWidth, int32_t baseHeight, int32_t& width,
                               int32_t& height)
{
    double factorX = 1.0, factorY = 1.0;
    if (const auto* style = dynamic_cast<const YBaseStyle*>(control->GetStyle())) {
        factorX = style->resizeX;
        factorY = style->resizeY;
    }
    // The cast cuts off the fraction: 16 at a factor of 1.3 is 20.8 and gives 20. Controls without
    // a YBaseStyle keep the base size.
    width = static_cast<int32_t>(baseWidth * factorX);
    height = static_cast<int32_t>(baseHeight * factorY);
}

YColorButton::YColorButton(YControl* parentControl, const YString& buttonName, const YColorBinding& binding)
    : YButton(parentControl, buttonName, -1), colour(binding)
{
    // An unset own colour starts opaque white.
    if (!binding.set)
        colour.own = YColor(255, 255, 255, 255);
}

void YColorButton::SetColorBinding(const YColorBinding& binding)
{
    auto guard = LockExclusive();
    if (ApplyColorBinding(colour, binding))
        InvalidateControl();
}

void YColorButton::OnEditorChanged(YOnNotifyParams* params)
{
    auto* editor = dynamic_cast<YColorEditor*>(params->sender);
    if (editor == nullptr)
        return;
    {
        // SetColorBinding takes the same lock again, so it has to allow nesting. The block ends
        // before NotifyChange, so this guard is not held while listeners run.
        auto guard = LockExclusive();
        SetColorBinding(BindColorValue(editor->GetColor()));
    }
    NotifyChange();
}

void YColorButton::LoadFromXml(YXmlItem* item)
{
    YButton::LoadFromXml(item);
    // Without the attribute the colour from construction stays.
    if (item->HasAttribute(ColorKey())) {
        YColor parsed;
        SetColorBinding(BindColorValue(ParseColorAttribute(parsed, item->GetAttribute(ColorKey()))));
    }
}

void YColorButton::GetContentSize(int32_t& contentWidth, int32_t& contentHeight)
{
    GetStyleScaledSize(this, 32, 16, contentWidth, contentHeight);
}

void YColorButton::PaintContent(YDrawer* drawer)
{
    YRectangle r = clientRect;
    r.left += 4;
    r.top += 4;
    r.right -= 4;
    r.bottom -= 4;
    YColor shape;
    GetStateColor(shape, 1);
    drawer->Rectangle(r, shape, YColorOp::Alphablend);
    const YColor value = GetColor();
    // Fills inside the one-pixel frame. The alpha comes from the state colour, so the swatch fades
    // with the button's state and the colour's own alpha is not shown.
    drawer->FillRectangle(YRectangle{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1},
                          YColor(value.blue, value.green, value.red, shape.alpha), YColorOp::Alphablend);
}

bool YColorButton::SaveState(YXmlItem* item)
{
    const bool saved = YButton::SaveState(item);
    item->SetAttribute(ColorKey(), GetColor().ToHexString());
    return saved;
}

void YColorButton::LoadState(YXmlItem* item)
{
    YButton::LoadState(item);
    YColor parsed;
    // With nothing saved, the current colour serves as the text and is parsed back, so it stays as
    // it is.
    const YString text = item->GetAttribute(ColorKey(), GetColor().ToHexString());
    SetColorBinding(BindColorValue(ParseColorAttribute(parsed, text)));
}

void YColorSelectButton::Click(int32_t px, int32_t py)
{
    YButton::Click(px, py);
    // Taken after the base click, so a colour set by a click handler is the one the editor starts
    // from and a cancel returns to.
    const YColor remembered = GetColor();
    std::unique_ptr<YColorEditor> editor(new YColorEditor(nullptr, name + YString("Editor"), YColorBinding(nullptr)));
    editor->AddOkCancelIconButtons(false);
    editor->InitializeWindow(this, YTranslate(YString("Select a color")), 1, {0, 0}, {1, 1}, 0);
    editor->controlType = TypeWindow;
    editor->captionType = 2;
    editor->ArrangeWindow();
    // Set before the handler is connected, so loading the starting colour does not come back as a
    // user's change.
    editor->SetColorBinding(BindColorValue(remembered), true);
    editor->onChange.Connect<&YColorButton::OnEditorChanged>(this);
    const int32_t result = editor->ShowModal(this);
    // The editor has already been changing the button's colour while open, so any result other
    // than 1 must write the remembered colour back. Listeners are notified in both cases.
    SetColorBinding(BindColorValue(result == 1 ? editor->GetColor() : remembered));
    NotifyChange();
}
