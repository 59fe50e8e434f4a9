// The hosts' keys as the editor control gets them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/vst2/YVSTKeys.h"

namespace {

// Records every event; takes those it is told to.
class KeyRecorder : public YAudioPlugin::YEditor
{
public:
    YEditorSize GetSize() const override { return {}; }
    void SetClientSize(YEditorSize) override {}
    uint8_t GetMouseState() override { return modifiers; }
    YEditorPoint GetCursorPositionInWindow() override { return {12, 34}; }
    // Checks each event against the control's own fixed cursor position and modifiers, then keeps
    // it as text with its code in decimal. The vector therefore shows the order of dispatch: a key
    // press of 'a' becomes "char 97" and then "down 65".
    bool DispatchEventTo(YEditorEvent& event) override
    {
        EXPECT_EQ(event.x, 12);
        EXPECT_EQ(event.y, 34);
        EXPECT_EQ(event.modifiers, modifiers);
        events.push_back(event.type == YEditorEvent::Character ? "char " + std::to_string(event.character)
                                                               : (event.type == YEditorEvent::KeyDown ? "down "
                                                                                                      : "up ") +
                                                                     std::to_string(event.keyCode));
        return takes;
    }

    uint8_t modifiers = 0;
    // What DispatchEventTo answers; the recording happens either way, so refused events still show
    // up in the list.
    bool takes = true;
    std::vector<std::string> events;
};

} // namespace

TEST(ProcessVSTKeyDown, TurnsKeysIntoCharacterAndKeyEvents)
{
    struct Case
    {
        bool down;
        int32_t virtualKey;
        int32_t character;
        uint8_t modifiers;
        std::vector<std::string> events;
        bool answer;
    };
    // Shift changes the character but not the key code: 'a' goes out as 65 with Shift and as 97
    // without, while the key event carries 65 both times. An empty list with a false answer means
    // that nothing was dispatched at all.
    const Case cases[] = {
        {true, 0, 'a', YEditorEvent::Shift, {"char 65", "down 65"}, true},
        {true, 0, 'a', 0, {"char 97", "down 65"}, true},
        {true, 0, '2', YEditorEvent::Shift, {"char 64"}, true}, // '@' is no key code of its own
        {true, 0, '7', 0, {"char 55", "down 55"}, true},
        {true, 7, 0, 0, {"char 32"}, true}, // space goes the character way only
        {false, 11, 0, 0, {"up 37"}, true},
        {true, 16, 0, YEditorEvent::Ctrl, {"down 34"}, true},
        {false, 0, 'b', 0, {"up 66"}, true}, // a release dispatches no character
        {true, 24, 0, 0, {}, false},
        {true, 200, 0, 0, {}, false},
        {true, 3, 0, 0, {}, false}, // CLEAR has no Windows key
        {true, 0, 0xE9, 0, {"char 233"}, true}, // all 16 bits of the character
        {true, 0, 0x4E2D, 0, {"char 20013"}, true},
        {true, 0, 0x1F600, 0, {}, false}, // beyond one UTF-16 unit: dropped
        {true, 0, -5, 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.virtualKey) + " " + std::to_string(c.character));
        KeyRecorder control;
        control.modifiers = c.modifiers;
        EXPECT_EQ(ProcessVSTKeyDown(c.down, c.virtualKey, c.character, &control), c.answer);
        EXPECT_EQ(control.events, c.events);
    }
}

TEST(ProcessVSTKeyDown, AnswersWhetherAControlUsedTheKey)
{
    KeyRecorder control;
    // A control that refuses the character still gets the key event after it, and the answer is
    // false. A null control also answers false.
    control.takes = false;
    EXPECT_FALSE(ProcessVSTKeyDown(true, 0, 'a', &control));
    EXPECT_EQ(control.events, (std::vector<std::string>{"char 97", "down 65"}));
    EXPECT_FALSE(ProcessVSTKeyDown(true, 11, 0, nullptr));
}

TEST(TranslateVSTVirtualKey, FollowsTheTable)
{
    // The index is the VST virtual key and the entry its Windows key code, so key 11 gives 37 and
    // 0 means there is none. The loop bound must stay equal to the number of entries, here 25.
    const int32_t expected[] = {0, 8, 9, 0, 13, 0, 27, 32, 34, 35, 36, 37, 38, 39, 40, 33, 34, 0, 42, 13, 0, 45, 46, 47, 0};
    for (int32_t key = 0; key < 25; ++key)
        EXPECT_EQ(TranslateVSTVirtualKey(key), expected[key]) << key;
    EXPECT_EQ(TranslateVSTVirtualKey(-1), 0);
}
