/*
 * Edits one colour through a picker field, seven sliders, a hexadecimal text, a palette, the
 * clipboard and presets, and keeps these controls in step. A handler that changes the colour
 * builds a complete YColor and passes it to SetColorBinding, which writes it to the storage and
 * refreshes the other controls; once the lock is released, the handler calls NotifyChange. The
 * four channel numbers are what GetColor reads, while hue, saturation and value are kept beside
 * them because a grey or black cannot give them back. The field paints from two bitmaps, which
 * need a rebuild when the mode or a component they depend on changes.
 */
#include "gui/controls/YColorEditor.h"
#include "gui/controls/YControlServices.h"

#include "core/YObject.h"
#include "core/YXmlItem.h"
#include "graphics/YDrawer.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YTracker.h"
#include "gui/core/layout/YGridLayout.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/core/control/YRenderer.h"
#include "gui/core/control/YStyle.h"
#include "gui/core/events/YSystemEvent.h"
#include "system/YClipboard.h"

namespace {

// Built on the first call and shared afterwards. LoadFromXml, SaveState and LoadState take the
// attribute name from here, so a saved colour is looked up under the name it was written with.
const YString& ColorKey()
{
    static const YString key("color");
    return key;
}

// Copying and pasting both ask here, so they agree on the format name. Both call it inside their
// try block, so a YException from the registration is swallowed like other clipboard errors.
uint32_t ClipboardFormat()
{
    return YClipboard::RegisterFormat(YString("CorvalenColor"));
}

// Narrows to a byte without wrapping: 300 gives 255 and -5 gives 0, where a bare cast would give
// 44 and 251. Mouse positions beyond the field's edges rely on this.
uint8_t Clamp255(int32_t value)
{
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// All three components, hue included, run from 0 to 255.
YColor FromHSV(uint8_t h, uint8_t s, uint8_t v)
{
    YColor colour(0, 0, 0, 255);
    colour.SetHSV(h, s, v);
    return colour;
}

// Six digits (alpha 255) or eight, nothing else.
bool IsCompleteHexColor(const YString& text)
{
    const int32_t length = text.GetLength();
    if (length != 6 && length != 8)
        return false;
    // The length alone is not enough: "#ff800" has six characters and is refused here for its
    // first one.
    for (int32_t i = 0; i < length; ++i) {
        const char16_t c = text.GetAt(i);
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    }
    return true;
}

// Index i picks both a name and a number object, so the order must stay that of channels and hsv.
// With "label" appended the same text names the control beside the slider, as in "Red" and
// "Redlabel".
const char* const ChannelNames[4] = {"Red", "Green", "Blue", "Alpha"};
const char* const ComponentNames[3] = {"Hue", "Saturation", "Value"};

} // namespace

// The components come as blue, green, red, alpha, the order GetColor also uses, so {0, 0, 255,
// 255} is opaque red. Every entry has alpha 255, so choosing one also makes the edited colour
// opaque.
const YColor YColorEditor::palette[PaletteSize] = {
    {128, 128, 128, 255}, {0, 0, 255, 255},   {0, 255, 255, 255}, {0, 255, 0, 255},
    {255, 255, 0, 255},   {255, 0, 0, 255},   {255, 0, 255, 255}, {255, 255, 255, 255},
    {0, 0, 0, 255},       {0, 0, 128, 255},   {0, 128, 128, 255}, {0, 128, 0, 255},
    {128, 128, 0, 255},   {128, 0, 0, 255},   {128, 0, 128, 255}, {64, 64, 64, 255},
};

// Fills both bitmaps from the members' default values, so that the first paint already has pixels
// to copy.
YColorEditorField::YColorEditorField(YControl* parentControl, const YString& fieldName)
    : YControl(parentControl, fieldName)
{
    controlType = TypeNoBackground;
    tabStop = 0;
    RebuildStrip();
    RebuildPlane();
}

YColor YColorEditorField::GetColor() const
{
    auto guard = LockShared();
    return FromHSV(hue, saturation, value);
}

// Black defines neither hue nor saturation and a grey defines no hue, so taking them over would
// make the markers jump. With hue 100 and saturation 200, setting black only lowers value to 0,
// and a later brighter choice continues from 100 and 200.
void YColorEditorField::SetColor(YColor colour)
{
    auto guard = LockExclusive();
    uint8_t h = 0, s = 0, v = 0;
    colour.GetHSV(h, s, v);
    value = v;
    if (v != 0) {
        saturation = s;
        if (s != 0)
            hue = h;
    }
    RebuildStrip();
    RebuildPlane();
    InvalidateControl();
}

// Passes changed pixels on to the renderer. Before the control is arranged, or without a style or
// renderer, nothing is passed on, but the bitmap itself has been refilled all the same.
void YColorEditorField::HandOver(YBitmap& bitmap)
{
    if (!arranged)
        return;
    if (YStyle* ownStyle = GetStyle())
        if (YRenderer* renderer = ownStyle->GetRenderer(this))
            renderer->UpdateBitmap(&bitmap);
}

// Row 0 stands for 255 and row 255 for 0, so the component grows upwards. In mode 0 the strip
// shows pure hues whatever the other components are; in modes 1 and 2 it depends on the plane's
// two components.
void YColorEditorField::RebuildStrip()
{
    auto guard = LockShared();
    YColor* pixels = strip.GetPixels();
    for (int32_t row = 0; row < PlaneSize; ++row) {
        const auto c = static_cast<uint8_t>(255 - row);
        const YColor colour = mode == 0 ? FromHSV(c, 255, 255) : mode == 1 ? FromHSV(hue, c, value) : FromHSV(hue, saturation, c);
        for (int32_t column = 0; column < StripWidth; ++column)
            pixels[row * StripWidth + column] = colour;
    }
    HandOver(strip);
}

// Columns run from 0 to 255 and rows from 255 down to 0. The axes are saturation and value in mode
// 0, hue and value in mode 1, hue and saturation in mode 2. PaintContent and OnEvent repeat this
// mapping, so the three must change together.
void YColorEditorField::RebuildPlane()
{
    auto guard = LockShared();
    YColor* pixels = plane.GetPixels();
    for (int32_t row = 0; row < PlaneSize; ++row) {
        const auto c = static_cast<uint8_t>(255 - row);
        YColor* line = pixels + row * PlaneSize;
        for (int32_t column = 0; column < PlaneSize; ++column) {
            const auto a = static_cast<uint8_t>(column);
            line[column] = mode == 0 ? FromHSV(hue, a, c) : mode == 1 ? FromHSV(a, saturation, c) : FromHSV(a, c, value);
        }
    }
    HandOver(plane);
}

void YColorEditorField::GetContentSize(int32_t& contentWidth, int32_t& contentHeight)
{
    // The strip ends at 272 + 24 = 296; the rest leaves room for the marker line, which runs 8
    // pixels past it.
    contentWidth = 312;
    contentHeight = PlaneSize;
}

void YColorEditorField::PaintContent(YDrawer* drawer)
{
    const int32_t left = contentRect.left, top = contentRect.top;
    drawer->BitBlt({left, top, left + PlaneSize - 1, top + PlaneSize - 1}, &plane, 0, 0, 255, YColorOp::Copy);
    // The plane's column and the component behind its row. In mode 0 with saturation 128 and value
    // 200 the circle sits at column 128, row 55, and contrasts with the pixel at 55 * 256 + 128.
    const int32_t p = mode == 0 ? saturation : hue;
    const int32_t q = mode == 2 ? saturation : value;
    const YColor under = plane.GetPixels()[(255 - q) * PlaneSize + p];
    drawer->Circle(left + p, top + 255 - q, 4, YColor::GetContrastColor(under), YColorOp::Alphablend);
    const int32_t stripLeft = left + StripOffset;
    drawer->BitBlt({stripLeft, top, stripLeft + StripWidth - 1, top + PlaneSize - 1}, &strip, 0, 0, 255,
                   YColorOp::Copy);
    const int32_t component = mode == 0 ? hue : mode == 1 ? saturation : value;
    const int32_t markY = top + 255 - component;
    const YColor shape = drawer->GetStateColor(1);
    drawer->MoveTo({stripLeft - 8, markY});
    drawer->LineTo({stripLeft - 1, markY}, shape, YColorOp::Alphablend);
    drawer->MoveTo({stripLeft + StripWidth, markY});
    drawer->LineTo({stripLeft + StripWidth + 8, markY}, shape, YColorOp::Alphablend);
}

bool YColorEditorField::OnEvent(YSystemEvent* event)
{
    if ((event->type != YSystemEvent::LeftDown && event->type != YSystemEvent::MouseMove) || !leftPressed)
        return YControl::OnEvent(event);
    {
        auto guard = LockExclusive();
        const int32_t dx = event->x - windowX - contentRect.left;
        const int32_t dy = event->y - windowY - contentRect.top;
        // The gap between plane and strip, 256 to 271, is split in the middle: 263 still counts
        // for the plane, clamped to 255, and 264 for the strip. The side is decided anew for each
        // event, so a drag can cross over.
        if (dx > 263) {
            const uint8_t c = Clamp255(255 - dy);
            (mode == 0 ? hue : mode == 1 ? saturation : value) = c;
            // The plane holds the strip's component fixed, so its pixels are now out of date,
            // while the strip's own do not depend on that component. The other branch is the
            // reverse case.
            RebuildPlane();
        } else {
            const uint8_t a = Clamp255(dx), b = Clamp255(255 - dy);
            if (mode == 0) {
                saturation = a;
                value = b;
            } else if (mode == 1) {
                hue = a;
                value = b;
            } else {
                hue = a;
                saturation = b;
            }
            RebuildStrip();
        }
        InvalidateControl();
    }
    // Sent after the guard's block has ended, so listeners do not run under the lock taken above.
    // In the editor this leads to OnFieldChanged.
    NotifyChange();
    return true;
}

// The number objects are made first because the trackers receive pointers to them, and the field
// precedes the mode boxes because its mode decides which one starts checked. SetColorBinding uses
// the numbers, field and hexEdit without a null check, so it may only run once all of them exist.
YColorEditor::YColorEditor(YControl* parentControl, const YString& editorName, const YColorBinding& binding)
    : YPanel(parentControl, editorName, true), colour(binding)
{
    tabStop = 0;
    saveSubControlState = 0;
    captionOptions = static_cast<uint8_t>(captionOptions & ~0x08);
    // An unset own colour starts as the sliders do: opaque white.
    if (!binding.set)
        colour.own = YColor(255, 255, 255, 255);
    for (auto& channel : channels) {
        channel = std::make_unique<Number>(YValueBinding<int>(255), 0, 255);
        // Sets the small step to 1 and hands the existing large step back unchanged.
        channel->SetSteps(1, channel->GetLargeStep());
        channel->SetDefault(128);
    }
    for (auto& component : hsv) {
        component = std::make_unique<Number>(YValueBinding<int>(255), 0, 255);
        component->SetSteps(1, component->GetLargeStep());
        component->SetDefault(128);
    }

    auto* copy = new YCaptionButton(YString("copy"), YContentRef::WithStdIcon(YString("clipboardcopy"), 36, 1), false);
    copy->onClick.Connect<&YColorEditor::OnCopyClicked>(this);
    AddLinkedParameter(copy);
    auto* paste = new YCaptionButton(YString("paste"), YContentRef::WithStdIcon(YString("clipboardpaste"), 37, 1), false);
    paste->onClick.Connect<&YColorEditor::OnPasteClicked>(this);
    AddLinkedParameter(paste);

    if (YControlServices* services = YControlServices::Get()) {
        presetManager.reset(services->CreateColorPresets(YString("ycolor"), this));
        if (presetManager) {
            presetManager->AddRandomButton();
            presetManager->AddPresetBar(false);
        }
    }

    auto* paletteGrid = new YLayoutGrid(this, 8, 0);
    for (const YColor& entry : palette) {
        auto* button = new YColorButton(this, YString(), BindColorValue(entry));
        button->onClick.Connect<&YColorEditor::OnPaletteColorClicked>(this);
        paletteGrid->AddControl(button);
    }

    field = new YColorEditorField(this, YString("field"));
    field->onChange.Connect<&YColorEditor::OnFieldChanged>(this);
    (new YLayoutLeft(this))->AddControl(field);

    auto* sliderGrid = new YLayoutGrid(this, 2, 0);
    // Returns the tracker so that the caller can connect the handler, which differs between
    // channel and HSV sliders.
    const auto addSlider = [&](const char* sliderName, Number* number) {
        auto* tracker = new YTracker(this, YString::BorrowStatic(sliderName), number, false);
        tracker->minimalClientWidth = 64;
        tracker->usesParentHelp = 1;
        sliders.Add(tracker);
        sliderGrid->AddControl(tracker);
        return tracker;
    };
    for (int32_t i = 0; i < 4; ++i) {
        auto* label = new YStatic(this, YString::BorrowStatic(ChannelNames[i]) + YString("label"),
                                  YContentRef(YString::BorrowStatic(ChannelNames[i]), YContentData::DefaultTextFlags), false);
        sliderGrid->AddControl(label);
        addSlider(ChannelNames[i], channels[i].get())->onChange.Connect<&YColorEditor::OnChannelChanged>(this);
    }
    modeGroup = std::make_unique<YRadioGroup>();
    // A box's index in modeBoxes is the field mode it selects. Its state is written before
    // onChange is connected, so setting the first choice does not call OnFieldModeChosen.
    for (int32_t i = 0; i < 3; ++i) {
        auto* box = new YCheckBox(this, YString::BorrowStatic(ComponentNames[i]) + YString("label"),
                                  YContentRef(YString::BorrowStatic(ComponentNames[i]), YContentData::DefaultTextFlags));
        *box->state.current = static_cast<int8_t>(i == field->mode ? 1 : 0);
        modeGroup->Add(box);
        box->layoutRatioX = 0;
        box->onChange.Connect<&YColorEditor::OnFieldModeChosen>(this);
        modeBoxes.Add(box);
        sliderGrid->AddControl(box);
        addSlider(ComponentNames[i], hsv[i].get())->onChange.Connect<&YColorEditor::OnHSVChanged>(this);
    }
    hexEdit = new YEdit(this, YString("hex"), YString(), false);
    hexEdit->onChange.Connect<&YColorEditor::OnHexChanged>(this);
    AddLabeledRow(YContentRef(YString("Hex"), YContentData::DefaultTextFlags), hexEdit);
}

YColorEditor::~YColorEditor()
{
    // It was created with this editor as an argument, so it goes while the editor's controls still
    // exist.
    presetManager.reset();
    // The sliders point at the value objects: the children go first.
    DeleteChildren();
}

// Reads the slider numbers rather than the storage, so a handler called after a slider move
// already gets the new colour here.
YColor YColorEditor::GetColor() const
{
    auto guard = LockShared();
    return YColor(Clamp255(channels[2]->GetValue()), Clamp255(channels[1]->GetValue()),
                  Clamp255(channels[0]->GetValue()), Clamp255(channels[3]->GetValue()));
}

// A binding from BindColorValue is written into the colour in use, so edits also reach an outside
// colour the editor is bound to. updateField is false when the field caused the change: it keeps
// the components the user picked instead of ones recomputed from the colour's bytes.
void YColorEditor::SetColorBinding(const YColorBinding& binding, bool updateField)
{
    auto guard = LockExclusive();
    ApplyColorBinding(colour, binding);
    const YColor current = *colour.current;
    const uint8_t bytes[4] = {current.red, current.green, current.blue, current.alpha};
    for (int32_t i = 0; i < 4; ++i)
        if (channels[i]->GetValue() != bytes[i])
            channels[i]->SetValue(bytes[i]);
    uint8_t h = 0, s = 0, v = 0;
    current.GetHSV(h, s, v);
    hsv[2]->SetValue(v);
    // Dragging Value to 0 makes the colour black, but the Hue and Saturation sliders stay at, say,
    // 100 and 200, so dragging it up again brings the old tint back.
    if (v != 0) {
        hsv[1]->SetValue(s);
        if (s != 0)
            hsv[0]->SetValue(h);
    }
    for (YTracker* slider : sliders)
        slider->InvalidateControl();
    if (updateField) {
        // The slider values go in first because SetColor leaves hue alone for a grey, and
        // saturation too for black; the field would otherwise keep its older ones.
        field->hue = Clamp255(hsv[0]->GetValue());
        field->saturation = Clamp255(hsv[1]->GetValue());
        field->value = Clamp255(hsv[2]->GetValue());
        field->SetColor(current);
    }
    if (!applyingTypedHex_) {
        settingHex_ = true;
        hexEdit->SetText(current.ToHexString());
        settingHex_ = false;
    }
    InvalidateControl();
}

void YColorEditor::StoreValue(YXmlItem& item)
{
    item.SetAttribute(YString("value"), GetColor().ToHexString());
}

void YColorEditor::CopyToClipboard()
{
    try {
        const uint32_t format = ClipboardFormat();
        YXmlItem item(YString("YColor"));
        item.Text = GetColor().ToHexString();
        item.CopyToClipboard(format);
    } catch (const YException&) {
    }
}

void YColorEditor::PasteFromClipboard()
{
    try {
        const uint32_t format = ClipboardFormat();
        YXmlItem item;
        if (!item.PasteFromClipboard(format))
            return;
        {
            auto guard = LockExclusive();
            YColor parsed;
            // The text is parsed before SetColorBinding starts, so a YException from parsing
            // leaves storage and controls untouched.
            SetColorBinding(BindColorValue(ParseColorAttribute(parsed, item.GetText())), true);
        }
        NotifyChange();
    } catch (const YException&) {
    }
}

void YColorEditor::OnCopyClicked(YOnItemParams<YCaptionButton*>*)
{
    CopyToClipboard();
}

void YColorEditor::OnPasteClicked(YOnItemParams<YCaptionButton*>*)
{
    PasteFromClipboard();
}

void YColorEditor::OnChannelChanged(YOnNotifyParams*)
{
    {
        auto guard = LockExclusive();
        SetColorBinding(BindColorValue(GetColor()), true);
    }
    NotifyChange();
}

// Starts from GetColor so that the alpha slider's value is carried along. SetColorBinding then
// derives the sliders again from the resulting colour.
void YColorEditor::OnHSVChanged(YOnNotifyParams*)
{
    {
        auto guard = LockExclusive();
        YColor chosen = GetColor();
        chosen.SetHSV(Clamp255(hsv[0]->GetValue()), Clamp255(hsv[1]->GetValue()), Clamp255(hsv[2]->GetValue()));
        SetColorBinding(BindColorValue(chosen), true);
    }
    NotifyChange();
}

void YColorEditor::OnFieldChanged(YOnNotifyParams*)
{
    {
        auto guard = LockExclusive();
        YColor chosen = field->GetColor();
        // The field builds its colours with alpha 255, so the alpha has to come from its slider.
        chosen.alpha = Clamp255(channels[3]->GetValue());
        // Set here because SetColorBinding skips the hue of a grey and both hue and saturation of
        // black; the sliders would not follow the field there.
        hsv[0]->SetValue(field->hue);
        hsv[1]->SetValue(field->saturation);
        hsv[2]->SetValue(field->value);
        SetColorBinding(BindColorValue(chosen), false);
    }
    NotifyChange();
}

void YColorEditor::OnPaletteColorClicked(YOnClickParams* params)
{
    auto* button = dynamic_cast<YColorButton*>(params->sender);
    if (button == nullptr)
        return;
    {
        auto guard = LockExclusive();
        SetColorBinding(BindColorValue(button->GetColor()), true);
    }
    NotifyChange();
}

void YColorEditor::OnHexChanged(YOnNotifyParams*)
{
    if (settingHex_)
        return;
    {
        auto guard = LockExclusive();
        // Only a whole colour is taken; the keystrokes on the way to one change nothing.
        const YString text = hexEdit->GetText();
        // Typing "ff800080" applies a colour at the sixth digit, nothing at the seventh, and a
        // colour with alpha 128 at the eighth. Leaving here also skips NotifyChange.
        if (!IsCompleteHexColor(text))
            return;
        YColor parsed;
        applyingTypedHex_ = true;
        SetColorBinding(BindColorValue(ParseColorAttribute(parsed, text)), true);
        applyingTypedHex_ = false;
    }
    NotifyChange();
}

// Only the view changes, not the colour, so there is no NotifyChange. Both bitmaps are rebuilt
// because the mode decides what each of them shows.
void YColorEditor::OnFieldModeChosen(YOnNotifyParams*)
{
    auto guard = LockExclusive();
    if (modeGroup->selection == nullptr)
        return;
    for (int32_t i = 0; i < modeBoxes.GetCount(); ++i)
        if (modeBoxes[i] == modeGroup->selection)
            field->mode = i;
    field->RebuildStrip();
    field->RebuildPlane();
    field->InvalidateControl();
}

void YColorEditor::LoadFromXml(YXmlItem* item)
{
    YPanel::LoadFromXml(item);
    if (item->HasAttribute(ColorKey())) {
        YColor parsed;
        SetColorBinding(BindColorValue(ParseColorAttribute(parsed, item->GetAttribute(ColorKey()))), true);
    }
}

void YColorEditor::GetContentSize(int32_t& contentWidth, int32_t& contentHeight)
{
    GetStyleScaledSize(this, 32, 32, contentWidth, contentHeight);
}

void YColorEditor::PaintContent(YDrawer* drawer)
{
    // Blended, so a lower alpha lets more of what lies beneath show through.
    drawer->FillRectangle(clientRect, GetColor(), YColorOp::Alphablend);
}

bool YColorEditor::SaveState(YXmlItem* item)
{
    const bool saved = YPanel::SaveState(item);
    item->SetAttribute(ColorKey(), GetColor().ToHexString());
    return saved;
}

void YColorEditor::LoadState(YXmlItem* item)
{
    YPanel::LoadState(item);
    // SaveState writes the colour in any case, but it is read back only when this flag is set; the
    // constructor clears it.
    if (saveSubControlState == 0)
        return;
    YColor parsed;
    // The current colour is the default, so a state without the attribute changes nothing.
    const YString text = item->GetAttribute(ColorKey(), GetColor().ToHexString());
    SetColorBinding(BindColorValue(ParseColorAttribute(parsed, text)), true);
}
