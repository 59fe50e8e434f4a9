#pragma once
// What the preset window tests share: a GUI instance with the shipped style, the answers a
// user gives in prompts and boxes, and a fixture that opens the manager's window.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "graphics/YFont.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YEditTextDialog.h"
#include "gui/controls/YMessageBox.h"
#include "gui/controls/YStatics.h"
#include "gui/core/control/YDeferredDeletion.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "gui/core/window/YWindows.h"
#include "gui/styles/YTexturedStyle.h"
#include "presets/YPresetTestSupport.h"
#include "presets/YPresetWindow.h"
#include "support/YModalAnswer.h"
#include "support/YGuiInstanceScope.h"
#include "support/YStyleTestKit.h"
#include "system/YModule.h"

using PresetWindowOfTest = YPresetManagerT<PresetTarget>::PresetWindow;

// A GUI instance on the layer's window system with the shipped "Default" style, whose fonts
// the font scan finds in the data root as on a user's machine.
class ShippedGui
{
public:
    explicit ShippedGui(const std::string& dataRoot)
    {
        YEnsureModule(); // FreeType comes with the module
        std::filesystem::create_directories(dataRoot + "/usr/share");
        std::filesystem::create_directory_symlink("/usr/share/fonts/truetype/dejavu", dataRoot + "/usr/share/fonts");
        YFont::ReleaseSystemFonts();
        loaded = YLoadShippedStyle(*style);
        windows = instance_.emplace(style, new YWindowSystemMSWindows).windows;
    }
    ~ShippedGui()
    {
        // The fonts go once no window holds them.
        instance_.reset();
        YFont::ReleaseSystemFonts();
    }
    ShippedGui(const ShippedGui&) = delete;
    ShippedGui& operator=(const ShippedGui&) = delete;

    bool Holds(const YControl* window) const
    {
        for (int32_t i = 0; i < windows->windows.GetCount(); ++i)
            if (windows->windows[i] == window)
                return true;
        return false;
    }

private:
    std::optional<YGuiInstanceScope> instance_;

public:
    YTexturedStyle* style = new YTexturedStyle;
    YWindows* windows = nullptr;
    bool loaded = false;
};

// The answers a user gives in the boxes and prompts.
inline void Confirm(YControl*)
{
    YModalAnswer::Key(VK_RETURN);
}

inline YModalAnswer::Step TypeName(const char* name)
{
    return [name](YControl* shown) {
        auto* prompt = dynamic_cast<YEditTextDialog*>(shown);
        ASSERT_NE(prompt, nullptr) << "a text prompt is shown";
        prompt->edit->SetText(YString::CopyFromAnsi(name));
        YModalAnswer::Key(VK_RETURN);
    };
}

inline YModalAnswer::Step ExpectBox(const char* caption, std::string* text)
{
    return [caption, text](YControl* shown) {
        auto* box = dynamic_cast<YMessageDialogWindow*>(shown);
        ASSERT_NE(box, nullptr) << "a message box is shown";
        EXPECT_EQ(box->caption.ToStdString(), caption);
        if (text != nullptr && box->textStatic != nullptr) {
            const YContentRef content = box->textStatic->GetContent();
            *text = content.Get() != nullptr ? content->GetText().ToStdString() : std::string();
        }
        YModalAnswer::Key(VK_RETURN);
    };
}

class YPresetWindowTest : public PresetTest
{
protected:
    YPresetWindowTest() { Win32Testing::SetTestClock(1000); }
    ~YPresetWindowTest() override
    {
        YThePresetFileChooser() = &YChoosePresetFile;
        delete manager.Window;
        manager.Window = nullptr;
        Drain();
        Win32Testing::UseSteadyClock();
    }

    static void Drain() { YGlobalEventProcessor().ProcessEvents(); }

    PresetWindowOfTest* Open()
    {
        manager.ShowPresetWindow(nullptr);
        Drain();
        return manager.Window;
    }

    static std::vector<std::string> Rows(PresetWindowOfTest* window)
    {
        std::vector<std::string> rows;
        for (int32_t i = 0; i < window->list->GetItemCount(); ++i)
            rows.push_back(window->list->GetItem(i)->content->GetText().ToStdString());
        return rows;
    }
    static YPresetFolder* Folder(PresetWindowOfTest* window, const char* caption)
    {
        std::vector<YPresetFolder*> open{window->rootFolder};
        while (!open.empty()) {
            YPresetFolder* node = open.back();
            open.pop_back();
            if (node->caption.ToStdString() == caption)
                return node;
            for (int32_t i = 0; i < node->children.GetCount(); ++i)
                open.push_back(node->children[i]);
        }
        return nullptr;
    }
    // A user's click in the tree: the selection event, then its delivery.
    static void ShowFolder(PresetWindowOfTest* window, YPresetFolder* folder)
    {
        window->tree->SetSelectedItem(folder, true);
        Drain();
    }

    ShippedGui gui{folder.Posix()};
};
