#include "gui/controls/YKeyboardControl.h"

#include "gui/controls/YButton.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YKeyIcons.h"
#include "gui/controls/YStatics.h"
#include "gui/core/layout/YGridLayout.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/core/window/YWindowSystem.h"

namespace {

constexpr uint32_t CharacterTag = 0;
constexpr uint8_t KindLetters = 1;
constexpr uint8_t KindDigits = 2;
constexpr uint8_t KindSigns = 4;
constexpr uint8_t KindHexLetters = 8;
constexpr uint8_t KindAll = 16;
constexpr int32_t FontLarge1 = 4;

// A container of one key block, stacked vertically.
YContainer* AddBlock(YControl* keyboard, YLayout* row, const char* name, int32_t ratioX)
{
    auto* block = new YContainer(keyboard, YString::BorrowStatic(name));
    new YLayoutVertical(block);
    block->layoutRatioX = ratioX;
    row->AddControl(block);
    return block;
}

void AddSpacer(YControl* keyboard, YLayout* row)
{
    row->AddControl(new YSpacer(keyboard, YString("spacer"), 8, 8));
}

int32_t CodeOf(YObject* sender)
{
    auto* key = dynamic_cast<YControl*>(sender);
    if (key == nullptr)
        return -1;
    const YTaggedSlot* slot = key->FindTag(CharacterTag);
    return slot != nullptr ? static_cast<int32_t>(reinterpret_cast<intptr_t>(slot->pointer)) : -1;
}

} // namespace

YKeyboardControl::YKeyboardControl(YControl* parentControl, const YString& controlName,
                                   const YCharFilter::Interface* filter, bool multiLine)
    : YControl(parentControl, controlName)
{
    controlType = TypeEmpty;
    const uint8_t kind = filter != nullptr ? filter->GetKindCode() : 23;
    topLayout = new YLayoutTop(this);
    bottomLayout = new YLayoutBottom(this);
    auto* row = new YLayoutHorizontal(this);
    const YMaskBlock enter = YEnterIconBlock();
    YAlphaMask::LoadFromMemory(enterIcon, enter.data, enter.size);
    const YMaskBlock backspace = YBackspaceIconBlock();
    YAlphaMask::LoadFromMemory(backspaceIcon, backspace.data, backspace.size);

    const bool letters = (kind & (KindLetters | KindHexLetters)) != 0;
    if (letters) {
        YContainer* modes = AddBlock(this, row, "SpecKeys1", 0);
        modes->layouts[0]->AddControl(new YContainer(modes, YString("Filler")));
        const struct
        {
            const char* name;
            const char* text;
            int8_t* bound;
        } boxes[] = {{"AutoCapsLock", " Auto Caps ", &autoCaps},
                     {"CapsLock", " Caps Lock ", &capsLock},
                     {"NoCapsLock", " Disabled ", nullptr}};
        autoCaps = 1;
        for (const auto& made : boxes) {
            const YString label = YString::BorrowStatic(made.text);
            auto* box = new YCheckBox(modes, YString::BorrowStatic(made.name),
                                      YContentRef(label, YContentData::DefaultTextFlags), YValueBinding<int8_t>(made.bound));
            box->caption = label;
            capsModeGroup.Add(box);
            modes->layouts[0]->AddControl(box);
        }
        YContainer* block = AddBlock(this, row, "Letters", 10);
        AddKeyRow(block, YString("QWERTYUIOP"), filter, 0, 0);
        AddKeyRow(block, YString("ASDFGHJKL"), filter, 10, 10);
        AddKeyRow(block, YString("ZXCVBNM"), filter, 20, 30);
        auto* spaceRow = new YContainer(block, YString("SpacebarContainer"));
        new YLayoutOccupyBorder(spaceRow, 30, 0, 40, 0);
        block->layouts[0]->AddControl(spaceRow);
        YButton* space = AddKey(spaceRow, YString("Spacebar"), YString(), 32, false, true);
        spaceRow->SetClientControl(space);
        AddSpacer(this, row);
    }
    if ((kind & KindDigits) != 0) {
        YContainer* block = AddBlock(this, row, "Numbers", 3);
        for (const char* keys : {"789", "456", "123", ".0-"})
            AddKeyRow(block, YString::BorrowStatic(keys), filter, 0, 0);
        if (!letters)
            block->minimalClientWidth = 150;
    }
    AddSpacer(this, row);
    YContainer* special = AddBlock(this, row, "SpecKeys2", 0);
    AddKey(special, YString("BackSpace"), YString("Backspace"), 8, true);
    AddKey(special, YString("Delete"), YString("Delete"), 46, true);
    if (multiLine) {
        AddKey(special, YString("Tab"), YString("Tab"), 9, true);
        AddKey(special, YString("Enter"), YString("Enter"), 13, true);
    }
    if ((kind & (KindDigits | KindSigns | KindAll)) == (KindDigits | KindSigns | KindAll)) {
        AddSpacer(this, row);
        YContainer* signs = AddBlock(this, row, "SpecChar", 0);
        for (const char* keys : {"+-/*=", ".,!?:", "`@#$%", "<>()~"})
            AddKeyRow(signs, YString::BorrowStatic(keys), filter, 0, 0);
    }
}

YKeyboardControl::~YKeyboardControl()
{
    if (field != nullptr && field->keyboardWindow == this) {
        field->keyboardWindow = nullptr;
        field->keyboardEdit = nullptr;
    }
}

YButton* YKeyboardControl::AddKey(YControl* block, const YString& keyName, const YString& label, int32_t code,
                                  bool special, bool inClientArea)
{
    // Keys show their label as text (flags 24: centred on one line).
    auto* key = new YButton(block, keyName, YContentRef(label, 24));
    key->caption = label;
    key->tabStop = 0;
    key->AttachTag(CharacterTag, 1, reinterpret_cast<void*>(static_cast<intptr_t>(code)));
    if (special)
        key->onClick.Connect<&YKeyboardControl::OnSpecialKey>(this);
    else
        key->onClick.Connect<&YKeyboardControl::OnCharKey>(this);
    if (!inClientArea)
        block->layouts[block->layouts.GetCount() - 1]->AddControl(key);
    return key;
}

void YKeyboardControl::AddKeyRow(YControl* block, const YString& keys, const YCharFilter::Interface* filter,
                                 int32_t leftBorder, int32_t rightBorder)
{
    auto* container = new YContainer(block, keys);
    block->layouts[block->layouts.GetCount() - 1]->AddControl(container);
    new YLayoutOccupyBorder(container, leftBorder, 0, rightBorder, 0);
    new YLayoutHorizontal(container);
    for (int32_t i = 0; i < keys.GetLength(); ++i) {
        const char16_t c = keys.GetAt(i);
        const YString label = YString::FromChar(c);
        YButton* key = AddKey(container, label, label, c, false);
        key->SetStdFont(FontLarge1);
        if (filter != nullptr && !filter->IsAllowed(c))
            key->SetEnabled(false);
    }
}

bool YKeyboardControl::WantsCapital()
{
    if (autoCaps != 0 && edit != nullptr) {
        int32_t first = 0, last = -1;
        int32_t at = edit->GetSelectionRange(first, last) ? first : edit->GetCursorPos();
        const YString text = edit->GetText();
        for (--at; at >= 0; --at) {
            const char16_t c = text.GetAt(at);
            if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
                return false;
            if (c == u'!' || c == u'.' || c == u'?')
                return true;
        }
        return true;
    }
    return capsLock != 0;
}

void YKeyboardControl::OnCharKey(YOnClickParams* params)
{
    const int32_t code = CodeOf(params->sender);
    if (edit == nullptr || code < 0)
        return;
    char16_t c = static_cast<char16_t>(code);
    if (c >= u'A' && c <= u'Z' && !WantsCapital())
        c = static_cast<char16_t>(c + 32);
    YSystemEvent event;
    event.type = YSystemEvent::Character;
    event.character = c;
    GetMouseState(event.modifiers);
    event.x = windowX;
    event.y = windowY;
    edit->OnEvent(&event);
}

void YKeyboardControl::OnSpecialKey(YOnClickParams* params)
{
    const int32_t code = CodeOf(params->sender);
    if (edit == nullptr || code < 0)
        return;
    YSystemEvent event;
    GetMouseState(event.modifiers);
    // Tab with Ctrl inserts a tab instead of moving the focus.
    if (code == 9)
        event.modifiers |= YSystemEvent::Control;
    event.keyCode = code;
    event.type = YSystemEvent::KeyDown;
    edit->OnEvent(&event);
    event.type = YSystemEvent::KeyUp;
    edit->OnEvent(&event);
}
