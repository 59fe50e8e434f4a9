// The colour editor and the colour buttons: hex texts, HSV memory, the field's mouse mapping,
// the clipboard, preset controls through the seam, and the picker's modal run.
#include "gui/controls/YColorEditor.h"

#include "core/YXmlItem.h"
#include "gui/controls/YColorButton.h"
#include "YControlServicesStandIn.h"
#include "gui/controls/YControlServices.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YTracker.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "support/YGuiTestKit.h"
#include "support/YModalAnswer.h"
#include "support/YSyntheticFont.h"
#include "system/YByteArray.h"
#include "system/YClipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts change events. Tests connect it after setting the starting colour where that step should
// not count.
class ChangeLog : public YEventTarget
{
public:
    void OnChange(YOnNotifyParams*) { ++changes; }
    int changes = 0;
};

void Deliver()
{
    YGlobalEventProcessor().ProcessEvents();
}

// The text reads red, green, blue, alpha, but the YColor constructor takes blue, green, red,
// alpha: YColor(0x30, 0x20, 0x10, 0x40) gives "10203040".
std::string Hex(YColor colour)
{
    return colour.ToHexString().ToStdString();
}

class YColorEditorTest : public ::testing::Test
{
protected:
    YColorEditorTest()
    {
        // Stops the clock at a fixed time for the test; the destructor returns to the real one so
        // that later tests are not affected.
        Win32Testing::SetTestClock(1000);
        gui.style->font = &font;
    }
    ~YColorEditorTest() override { Win32Testing::UseSteadyClock(); }

    // The style keeps a pointer to this font. Declared before the environment, it is destroyed
    // after it.
    YSyntheticFont font;
    YGuiEnvironment gui{new YWindowSystemMSWindows};
};

// Records what the editor asks of its preset manager.
class FakePresetManager : public YPresetManagerAccess
{
public:
    // Static, because the editor deletes its manager and the "deleted" entry has to be readable
    // afterwards. A test must clear the list before it starts.
    static inline std::vector<std::string> calls;
    static inline YString prefix;
    static YPresetManagerAccess* Make(const YString& namePrefix, YColorEditor*)
    {
        prefix = namePrefix;
        return new FakePresetManager;
    }
    ~FakePresetManager() override { calls.push_back("deleted"); }
    void RefreshControl() override { calls.push_back("refresh"); }
    void AddPresetBar(bool) override { calls.push_back("bar"); }
    void AddRandomButton() override { calls.push_back("random"); }
    void ShowPresetWindow() override {}
    void ShowPresetMenu() override {}
    void Randomize() override {}
};

} // namespace

TEST(YColorContrastTest, BlackOnLightAndWhiteOnDarkColours)
{
    const YColor black(0, 0, 0, 255), white(255, 255, 255, 255);
    // Alpha plays no part in the choice: a fully transparent white still gets an opaque black.
    EXPECT_EQ(YColor::GetContrastColor(YColor(255, 255, 255, 0)), black);
    EXPECT_EQ(YColor::GetContrastColor(YColor(0, 0, 0, 255)), white);
    // Pure green is light, pure blue and red are dark.
    EXPECT_EQ(YColor::GetContrastColor(YColor(0, 255, 0, 255)), black);
    // Blue is the constructor's first argument, so this is pure blue and the next line pure red.
    EXPECT_EQ(YColor::GetContrastColor(YColor(255, 0, 0, 255)), white);
    EXPECT_EQ(YColor::GetContrastColor(YColor(0, 0, 255, 255)), white);
    // The weights sum to 65535, so grey 129 is the first light grey and 128 still dark.
    EXPECT_EQ(YColor::GetContrastColor(YColor(129, 129, 129, 255)), black);
    // 128 * 65535 is 8388480, just short of 2^23 = 8388608, while 129 * 65535 is 8454015.
    EXPECT_EQ(YColor::GetContrastColor(YColor(128, 128, 128, 255)), white);
}

TEST_F(YColorEditorTest, AHexTextOfSixDigitsGivesAlpha255AndEightDigitsSetTheAlpha)
{
    YColorEditor editor(nullptr, YString("e"), YColorBinding(nullptr));
    ChangeLog log;
    editor.onChange.Connect<&ChangeLog::OnChange>(&log);
    const struct
    {
        const char* text;
        const char* color;
    } cases[] = {{"102030", "102030FF"}, {"10203040", "10203040"}, {"abcdef00", "ABCDEF00"}};
    for (const auto& c : cases) {
        editor.hexEdit->SetText(YString::BorrowStatic(c.text));
        // The handler is called by hand after SetText, so this test covers the parsing without
        // going through typed keys.
        editor.OnHexChanged(nullptr);
        Deliver();
        EXPECT_EQ(Hex(editor.GetColor()), c.color) << c.text;
        EXPECT_EQ(Hex(*editor.colour.current), c.color) << c.text;
    }
    EXPECT_EQ(log.changes, 3);
    // The last text ended in 00, so the alpha channel must show 0 and not the 255 that six digits
    // would give.
    EXPECT_EQ(editor.channels[3]->GetValue(), 0);
}

TEST_F(YColorEditorTest, AHexTextTypedKeyByKeyIsKeptAsTypedAndAppliedOnceComplete)
{
    YColorEditor editor(nullptr, YString("e"), YColorBinding(nullptr));
    // Set before the log is connected, so the count below covers typing alone.
    editor.SetColorBinding(BindColorValue(YColor(0x30, 0x20, 0x10, 0x40)), true);
    ChangeLog log;
    editor.onChange.Connect<&ChangeLog::OnChange>(&log);
    YEdit& hex = *editor.hexEdit;
    // Delivers after the press and release, so the editor has reacted to one key before the next
    // arrives. Without that, a rewrite of the text between keys would go unnoticed.
    const auto key = [&](int32_t code, uint8_t modifiers = 0) {
        for (const int32_t type : {YSystemEvent::KeyDown, YSystemEvent::KeyUp}) {
            YSystemEvent e;
            e.type = type;
            e.keyCode = code;
            e.modifiers = modifiers;
            hex.OnEvent(&e);
        }
        Deliver();
    };
    const auto type = [&](char16_t character) {
        YSystemEvent e;
        e.type = YSystemEvent::Character;
        e.character = character;
        hex.OnEvent(&e);
        Deliver();
    };
    constexpr int32_t Home = 36, End = 35, Backspace = 8;
    // The whole text selected and typed over.
    key(Home);
    // Shift with End selects from the start to the end, so the first digit typed replaces the old
    // text and leaves "F".
    key(End, YSystemEvent::Shift);
    const std::string typed = "FF0000FF";
    for (size_t i = 0; i < typed.size(); ++i) {
        type(static_cast<char16_t>(typed[i]));
        // At six digits the colour is already complete, but the editor must not expand the text to
        // "FF0000FF" or move the cursor, or the last two digits would land in the wrong place.
        EXPECT_EQ(hex.GetText().ToStdString(), typed.substr(0, i + 1));
        EXPECT_EQ(hex.GetCursorPos(), static_cast<int32_t>(i + 1));
        // Six digits are a whole colour of alpha 255; shorter texts leave the colour alone.
        EXPECT_EQ(Hex(editor.GetColor()), i + 1 < 6 ? "10203040" : "FF0000FF") << typed.substr(0, i + 1);
    }
    // One change for the sixth digit and one for the eighth, although both give FF0000FF; the
    // seventh reports nothing.
    EXPECT_EQ(log.changes, 2);

    // Seven digits are no colour: the one from six stays until the eighth comes.
    key(Backspace);
    // Back to "FF0000", a whole colour of alpha 255. Adding 8 makes seven digits, and the 0
    // completes an alpha of 80.
    key(Backspace);
    type(u'8');
    EXPECT_EQ(Hex(editor.GetColor()), "FF0000FF");
    type(u'0');
    EXPECT_EQ(hex.GetText().ToStdString(), "FF000080");
    EXPECT_EQ(Hex(editor.GetColor()), "FF000080");
    // A text that is not hexadecimal changes nothing either.
    key(Backspace);
    type(u'x');
    // The field accepts the letter and keeps it, so eight characters alone do not make a colour.
    EXPECT_EQ(hex.GetText().ToStdString(), "FF00008x");
    EXPECT_EQ(Hex(editor.GetColor()), "FF000080");
}

TEST_F(YColorEditorTest, GreyKeepsTheHueAndBlackKeepsHueAndSaturation)
{
    YColorEditor editor(nullptr, YString("e"), YColorBinding(nullptr));
    // With blue as the first argument this is pure red, whose hue is 0. Green must differ from it,
    // or the checks below could not tell a kept hue from one reset to 0.
    editor.SetColorBinding(BindColorValue(YColor(0, 0, 255, 255)), true);
    const int hue = editor.hsv[0]->GetValue(), saturation = editor.hsv[1]->GetValue();
    EXPECT_EQ(saturation, 255);
    editor.SetColorBinding(BindColorValue(YColor(0, 255, 0, 255)), true);
    const int greenHue = editor.hsv[0]->GetValue();
    EXPECT_NE(greenHue, hue);

    // Equal channels define no hue, so the last one is kept in the editor and in its field.
    // Saturation does become 0, and value is the common channel, 100.
    editor.SetColorBinding(BindColorValue(YColor(100, 100, 100, 255)), true);
    EXPECT_EQ(editor.hsv[0]->GetValue(), greenHue);
    EXPECT_EQ(editor.hsv[1]->GetValue(), 0);
    EXPECT_EQ(editor.hsv[2]->GetValue(), 100);
    EXPECT_EQ(editor.field->hue, greenHue);

    // Grey has left the saturation at 0, so green is set again first; only then does the 255 after
    // black prove that the saturation was kept.
    editor.SetColorBinding(BindColorValue(YColor(0, 255, 0, 255)), true);
    editor.SetColorBinding(BindColorValue(YColor(0, 0, 0, 255)), true);
    EXPECT_EQ(editor.hsv[0]->GetValue(), greenHue);
    EXPECT_EQ(editor.hsv[1]->GetValue(), 255);
    EXPECT_EQ(editor.hsv[2]->GetValue(), 0);
}

TEST_F(YColorEditorTest, ABoundEditorWritesIntoTheOutsideColourAndAnUnboundOneKeepsItsOwn)
{
    YColor outside(1, 2, 3, 4);
    YColorEditor bound(nullptr, YString("b"), YColorBinding(&outside));
    // On a bound editor this passes the value through to the outside colour and does not detach
    // the editor from it.
    bound.SetColorBinding(BindColorValue(YColor(10, 20, 30, 40)), true);
    EXPECT_EQ(outside, YColor(10, 20, 30, 40));
    bound.channels[0]->SetValue(99);
    bound.OnChannelChanged(nullptr);
    EXPECT_EQ(outside.red, 99);

    YColor untouched(1, 2, 3, 4);
    // BindColorValue takes the colour by value, so the editor works on its own copy and the
    // variable stays as it was.
    YColorEditor own(nullptr, YString("o"), BindColorValue(untouched));
    own.SetColorBinding(BindColorValue(YColor(10, 20, 30, 40)), true);
    EXPECT_EQ(untouched, YColor(1, 2, 3, 4));
    EXPECT_EQ(own.colour.own, YColor(10, 20, 30, 40));
}

TEST_F(YColorEditorTest, FieldClicksMapToComponentsAndClampOutsideTheField)
{
    YColorEditor editor(nullptr, YString("e"), YColorBinding(nullptr));
    YColorEditorField& field = *editor.field;
    // Offsets count from the top left corner of the field's content; the event itself needs window
    // coordinates. The button state is set by hand because OnEvent is called directly.
    const auto press = [&](int32_t dx, int32_t dy) {
        YSystemEvent e;
        e.type = YSystemEvent::LeftDown;
        e.x = field.windowX + field.contentRect.left + dx;
        e.y = field.windowY + field.contentRect.top + dy;
        field.leftPressed = 1;
        EXPECT_TRUE(field.OnEvent(&e));
    };
    field.mode = 0;
    // In mode 0 saturation runs across and value upwards, so x 40 gives 40 and y 55 gives 255 - 55
    // = 200.
    press(40, 55);
    EXPECT_EQ(field.saturation, 40);
    EXPECT_EQ(field.value, 200);
    // The gap between plane and strip moves the strip component.
    press(264, 5);
    EXPECT_EQ(field.hue, 250);
    press(263, 5);
    EXPECT_EQ(field.saturation, 255);
    // Left of the plane x is clamped to 0, and far below it y is clamped to 255, which gives value
    // 0.
    press(-30, 400);
    EXPECT_EQ(field.saturation, 0);
    EXPECT_EQ(field.value, 0);
    press(300, -20);
    EXPECT_EQ(field.hue, 255);
    field.mode = 2;
    // Mode 2 puts hue across and saturation upwards, so y 20 gives 255 - 20 = 235.
    press(10, 20);
    EXPECT_EQ(field.hue, 10);
    EXPECT_EQ(field.saturation, 235);

    // The plane follows the strip component: mode 0 puts hue, then saturation across, value up.
    field.mode = 0;
    field.hue = 0;
    // The hue was written straight into the field, so the plane has to be rebuilt before its
    // pixels are read.
    field.RebuildPlane();
    // Pixels are stored by rows of 256 from the top. Row 0, column 255 is full value and full
    // saturation; row 255 is value 0 and therefore black whatever the column.
    EXPECT_EQ(field.plane.GetPixels()[0 * 256 + 255], YColor(0, 0, 255, 255)) << "top right: pure red";
    EXPECT_EQ(field.plane.GetPixels()[255 * 256 + 100], YColor(0, 0, 0, 255)) << "bottom row: black";
}

TEST_F(YColorEditorTest, CopyAndPasteGoThroughTheColourFormatAndOtherDataChangesNothing)
{
    YColorEditor source(nullptr, YString("s"), YColorBinding(nullptr));
    source.SetColorBinding(BindColorValue(YColor(0x33, 0x22, 0x11, 0x44)), true);
    source.CopyToClipboard();
    YByteArray bytes;
    YClipboard::GetData(YClipboard::RegisterFormat(YString("CorvalenColor")), bytes);
    // The text is built with the block's size, so it does not depend on a closing zero.
    const std::string text(reinterpret_cast<const char*>(bytes.GetData()), static_cast<size_t>(bytes.GetSize()));
    EXPECT_NE(text.find("<YColor>"), std::string::npos) << text;
    EXPECT_NE(text.find("11223344"), std::string::npos) << text;

    YColorEditor target(nullptr, YString("t"), YColorBinding(nullptr));
    target.PasteFromClipboard();
    EXPECT_EQ(Hex(target.GetColor()), "11223344");

    // Replaces the colour on the clipboard with plain text, which pasting must ignore without
    // resetting the editor's own colour.
    YClipboard::SetText(YString("not a colour"));
    YColorEditor other(nullptr, YString("o"), YColorBinding(nullptr));
    other.SetColorBinding(BindColorValue(YColor(1, 2, 3, 4)), true);
    other.PasteFromClipboard();
    EXPECT_EQ(other.GetColor(), YColor(1, 2, 3, 4));
}

TEST_F(YColorEditorTest, AnInstalledManagerAddsRandomBeforeTheBarAndIsDeletedWithTheEditor)
{
    // Start-up installs the presets layer's managers; without them there is no manager.
    {
        // Puts the installed services back at the end of the block, so removing them here does not
        // reach the second half of the test.
        YRestoredServices<YControlServices> restored;
        YControlServices::Install(nullptr);
        YColorEditor plain(nullptr, YString("p"), YColorBinding(nullptr));
        EXPECT_EQ(plain.presetManager, nullptr);
    }
    FakePresetManager::calls.clear();
    struct FakePresets final : YControlServicesStandIn
    {
        YPresetManagerAccess* CreateColorPresets(const YString& prefix, YColorEditor* editor) override
        {
            return FakePresetManager::Make(prefix, editor);
        }
    };
    {
        // Declared before the editor and so destroyed after it. The block ends before the list is
        // compared, because the last entry comes from the editor's destruction.
        FakePresets presets;
        YColorEditor editor(nullptr, YString("e"), YColorBinding(nullptr));
        EXPECT_EQ(FakePresetManager::prefix.ToStdString(), "ycolor");
        YXmlItem preset(YString("preset"));
        editor.SetColorBinding(BindColorValue(YColor(0xCC, 0xBB, 0xAA, 0xFF)), true);
        editor.StoreValue(preset);
        EXPECT_EQ(preset.GetAttribute(YString("value")).ToStdString(), "AABBCCFF");
    }
    // The whole sequence is compared, so an unexpected "refresh" would fail as well.
    EXPECT_EQ(FakePresetManager::calls, (std::vector<std::string>{"random", "bar", "deleted"}));
}

TEST_F(YColorEditorTest, StateAndXmlCarryTheColour)
{
    YColorEditor editor(nullptr, YString("e"), YColorBinding(nullptr));
    YXmlItem element(YString("coloreditor"));
    element.SetAttribute(YString("color"), YString("A0B0C0"));
    editor.LoadFromXml(&element);
    EXPECT_EQ(Hex(editor.GetColor()), "A0B0C0FF");
    YXmlItem state(YString("state"));
    // The colour loaded from six digits is saved with eight, so its alpha of 255 is written out.
    editor.SaveState(&state);
    EXPECT_EQ(state.GetAttribute(YString("color")).ToStdString(), "A0B0C0FF");

    YColorButton button(nullptr, YString("b"), YColorBinding(nullptr));
    button.SetColorBinding(BindColorValue(YColor(1, 2, 3, 0)));
    YXmlItem empty(YString("state"));
    button.LoadState(&empty);
    EXPECT_EQ(button.GetColor(), YColor(1, 2, 3, 0)) << "a state without a colour keeps it";
    // The state was saved by an editor: both controls use the same "color" attribute, so one can
    // read what the other wrote.
    button.LoadState(&state);
    EXPECT_EQ(Hex(button.GetColor()), "A0B0C0FF");
}

TEST_F(YColorEditorTest, CancelAfterMovingTheSlidersRestoresTheRememberedColourAndNotifiesOnce)
{
    for (const bool viaOk : {false, true}) {
        YColor outside(0x10, 0x20, 0x30, 0xFF);
        YControl owner(nullptr, YString("owner"));
        YColorSelectButton button(&owner, YString("pick"), YColorBinding(&outside));
        ChangeLog log;
        button.onChange.Connect<&ChangeLog::OnChange>(&log);
        YColor seenWhileOpen;
        int changesBeforeClose = 0;
        // The step runs inside the modal loop started by Click, so it has to be prepared before
        // the click. It closes the picker itself, with 1 for OK or with Escape.
        YModalAnswer answer({[&](YControl* window) {
            auto* editor = dynamic_cast<YColorEditor*>(window);
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->caption.ToStdString(), "Select a color");
            EXPECT_EQ(editor->GetColor(), YColor(0x10, 0x20, 0x30, 0xFF));
            editor->channels[0]->SetValue(0xEE);
            editor->sliders[0]->NotifyChange();
            // Delivered while the picker is still open, so the outside colour shows the new red
            // before any choice between OK and cancel.
            Deliver();
            seenWhileOpen = outside;
            // The number of changes made while dragging is left open; the test fixes only that
            // closing adds exactly one, in both cases.
            changesBeforeClose = log.changes;
            if (viaOk)
                window->Close(1);
            else
                YModalAnswer::Key(VK_ESCAPE);
        }});
        button.Click(0, 0);
        EXPECT_EQ(answer.StepsTaken(), 1u);
        EXPECT_EQ(seenWhileOpen.red, 0xEE) << "the outside colour follows the editor";
        Deliver();
        // Only red was moved. OK keeps its 0xEE, and cancel brings back 0x30 although the outside
        // colour had already changed.
        EXPECT_EQ(outside, viaOk ? YColor(0x10, 0x20, 0xEE, 0xFF) : YColor(0x10, 0x20, 0x30, 0xFF));
        EXPECT_EQ(button.GetColor(), outside);
        EXPECT_EQ(log.changes - changesBeforeClose, 1) << (viaOk ? "ok" : "cancel");
    }
    // Neither way of closing may leave a picker in the window list.
    EXPECT_EQ(gui.windows->windows.GetCount(), 0);
}
