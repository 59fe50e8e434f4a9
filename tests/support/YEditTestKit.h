#pragma once
// A shown window of the layer's window system with a synthetic font (every character 6
// pixels wide, lines 10 high) for the edit-field tests, and helpers that hand the fields keys
// and characters as the window would and count the posted changes.
#include "graphics/YBitmap.h"
#include "gui/controls/YEdit.h"
#include "gui/core/control/YRenderer.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "platform/win32/testing.h"
#include "support/YGuiTestKit.h"
#include "support/YSyntheticFont.h"

#include <gtest/gtest.h>

class YChangeCounter : public YEventTarget
{
public:
    void OnChange(YOnNotifyParams*) { ++changes; }
    void OnEnter(YOnNotifyParams*) { ++enters; }
    int changes = 0;
    int enters = 0;
};

class YEditTest : public ::testing::Test
{
protected:
    static constexpr int32_t Advance = 6;
    static constexpr int32_t LineHeight = 10;

    YEditTest() : font(Advance, 8, LineHeight)
    {
        Win32Testing::SetTestClock(1000);
        gui.style->font = &font;
        window = new YControl(nullptr, YString("w"));
        window->InitializeWindow(nullptr, YString("W"), 1, {100, 100}, {400, 300}, 0);
        window->visibleRect = {0, 0, 399, 299};
    }
    ~YEditTest() override
    {
        YGlobalEventProcessor().ProcessEvents();
        Win32Testing::UseSteadyClock();
    }

    // A field without key button placed at (10, 10) of the given size (its text area the
    // whole field).
    template <class Edit = YEdit>
    Edit* Make(const char* text, int32_t w = 120, int32_t h = 20)
    {
        Edit* edit;
        if constexpr (requires { Edit(window, YString(), YString(), false); })
            edit = new Edit(window, YString("edit"), YString::CopyFromAnsi(text), false);
        else
            edit = new Edit(window, YString("edit"), YString::CopyFromAnsi(text));
        return Place(edit, w, h);
    }
    template <class Edit>
    Edit* Place(Edit* edit, int32_t w, int32_t h)
    {
        YPlaceInWindow(edit, 10, 10, w, h);
        edit->onChange.template Connect<&YChangeCounter::OnChange>(&counter);
        edit->RebuildLines();
        return edit;
    }

    static bool Key(YEdit* edit, int32_t key, uint8_t modifiers = 0, int32_t type = YSystemEvent::KeyDown)
    {
        YSystemEvent e;
        e.type = type;
        e.keyCode = key;
        e.modifiers = modifiers;
        return edit->OnEvent(&e);
    }
    static void Press(YEdit* edit, int32_t key, uint8_t modifiers = 0)
    {
        Key(edit, key, modifiers, YSystemEvent::KeyDown);
        Key(edit, key, modifiers, YSystemEvent::KeyUp);
    }
    static void Type(YEdit* edit, const char16_t* text)
    {
        for (; *text != 0; ++text) {
            YSystemEvent e;
            e.type = YSystemEvent::Character;
            e.character = *text;
            edit->OnEvent(&e);
        }
    }
    static void Mouse(YEdit* edit, int32_t type, int32_t px, int32_t py, uint8_t modifiers = 0)
    {
        YSystemEvent e;
        e.type = type;
        e.x = edit->windowX + px;
        e.y = edit->windowY + py;
        e.modifiers = modifiers;
        edit->OnEvent(&e);
    }
    // The posted changes since the last call.
    int Changes()
    {
        YGlobalEventProcessor().ProcessEvents();
        const int seen = counter.changes;
        counter.changes = 0;
        return seen;
    }
    static std::string Text(const YEdit* edit) { return edit->GetText().ToStdString(); }
    // Paints the field on white into a bitmap of its size and answers every rowStep-th row,
    // '#' for dark pixels.
    std::string Paint(YEdit* edit, int32_t rowStep = 1)
    {
        const int32_t w = edit->width, h = edit->height;
        YBitmap target(w, h, false);
        target.Fill(0xFFFFFFFFu);
        YControlDrawer drawer(edit, gui.style);
        drawer.SetBitmap(&target);
        drawer.SetClipRectangle({0, 0, w - 1, h - 1});
        edit->PaintContent(&drawer);
        std::string rows;
        for (int32_t y = 0; y < h; y += rowStep) {
            for (int32_t x = 0; x < w; ++x)
                rows += target.PixelAt(x, y).red < 128 ? '#' : '.';
            rows += '\n';
        }
        return rows;
    }
    static std::vector<std::string> Lines(const YEdit* edit)
    {
        std::vector<std::string> shown;
        for (const YEdit::Line& line : edit->lines)
            shown.push_back(edit->text.Mid(line.start, line.length).ToStdString());
        return shown;
    }

    YSyntheticFont font;
    YGuiEnvironment gui{new YWindowSystemMSWindows};
    YControl* window = nullptr;
    YChangeCounter counter;
};
