#pragma once
// The preset manager of one kind of target: loading a preset into the target, stepping
// through the presets file, a random preset, the randomiser that mixes some of them, and the
// preset menu's "Add". Nothing is cached: every operation reads the presets file afresh.
// The target T (a YObject) answers DescribePreset (element, content, owner control),
// StorePreset (element, index, owner control, replacing) and ApplyPreset (element, control).
#include <cstdint>
#include <type_traits>

#include "core/YList.h"
#include "core/YSharedRandom.h"
#include "core/YString.h"
#include "core/YXmlItem.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/core/control/YControl.h"
#include "gui/core/control/YDeferredDeletion.h"
#include "gui/core/events/YEvent.h"
#include "presets/YPresetBar.h"
#include "presets/YPresetDialogs.h"
#include "presets/YPresetManagerBase.h"
#include "presets/YPresetWindow.h"
#include "presets/YPresetsFile.h"

template <class T>
class YPresetManagerT : public YPresetManagerBase
{
public:
    explicit YPresetManagerT(T* target = nullptr) : Target(target) {}

    // Applies the preset (unpacked first when packed) to the target with the control; on
    // success posts OnPresetLoaded and re-lays-out RefreshControl. CurrentPreset stays.
    bool LoadPreset(YXmlItem& element, YControl* control)
    {
        bool applied;
        if (element.HasAttribute(YString("compressed"))) {
            YXmlItem plain;
            UnpackPreset(element, plain);
            applied = Target->ApplyPreset(plain, control);
        } else {
            applied = Target->ApplyPreset(element, control);
        }
        if (applied)
            AfterLoad();
        return applied;
    }

    bool LoadPresetRelative(YControl* control, int32_t step) override
    {
        YXmlItem root;
        YArray<YXmlItem*> list;
        if (!CollectFromFile(root, list))
            return false;
        const int32_t i = YPresets::StepPosition(CurrentPreset, step, list.GetCount());
        // A preset that does not apply still becomes the current one.
        LoadPreset(*list[i], control);
        CurrentPreset = i;
        return true;
    }

    // Loads a preset picked with the shared random generator (of the first 65536 only).
    bool LoadRandomPreset(YControl* control)
    {
        YXmlItem root;
        YArray<YXmlItem*> list;
        if (!CollectFromFile(root, list))
            return false;
        const int32_t i = Draw(list.GetCount());
        LoadPreset(*list[i], control);
        CurrentPreset = i;
        return true;
    }

    // Mixes presets of the "Randomizer" or "Randomizer Multi" folder (else of the whole
    // file) into one setting and applies it; answers the number of candidates (squared for
    // a multi mix), 0 when nothing was applied.
    int32_t Randomize() override
    {
        YXmlItem root;
        if (!ReadPresets(root))
            return 0;
        YXmlItem* folder = YPresets::FindFolder(root, YString("Randomizer"));
        bool multi = false;
        if (folder == nullptr || (YSharedRandom::NextHigh() & 1u) != 0)
            if (YXmlItem* multiFolder = YPresets::FindFolder(root, YString("Randomizer Multi"))) {
                folder = multiFolder;
                multi = true;
            }
        YArray<YXmlItem*> list;
        CollectPresets(folder != nullptr ? *folder : root, list);
        const int32_t n = list.GetCount();
        if (n <= 1)
            return 0;
        const int32_t m = YPresets::MixCount(n, multi);
        YXmlItem result;
        int32_t t = Draw(list.GetCount());
        UnpackPreset(*list[t], result);
        list.RemoveAt(t);
        for (int32_t k = 0; k < m; ++k) {
            t = Draw(list.GetCount());
            YXmlItem other;
            UnpackPreset(*list[t], other);
            list.RemoveAt(t);
            result.RandomMix(other, true);
        }
        result.GetSubItem(YString("ActivePreset"))->SetAttribute(YString("Edit"), YString("1"));
        if (!Target->ApplyPreset(result, RefreshControl))
            return 0;
        AfterLoad();
        return multi ? n * n : n;
    }

    // The preset bar's arrows: the record's sender is the bar's owner control.
    void OnNextPreset(YOnItemParams<YCaptionButton*>* params) { LoadPresetRelative(SenderControl(params), 1); }
    void OnPreviousPreset(YOnItemParams<YCaptionButton*>* params) { LoadPresetRelative(SenderControl(params), -1); }

    // The preset bar in the owner's caption: "Presets" (full: text and icon, then the two
    // arrows; compact: the icon alone), whose click opens the preset window, or in menu mode
    // the preset menu. Answers the "Presets" button; null, and nothing added, without owner.
    YCaptionButton* AddPresetBar(YControl* owner, bool full, bool menuMode)
    {
        if (owner == nullptr)
            return nullptr;
        YCaptionButton* presets = YPresetBar::MakePresetsButton(full);
        if (menuMode)
            presets->onClick.template Connect<&YPresetManagerT::OnPresetsMenuButton>(this);
        else
            presets->onClick.template Connect<&YPresetManagerT::OnPresetsButton>(this);
        YPresetBar::AddToCaption(owner, presets);
        if (full) {
            YCaptionButton* previous = YPresetBar::MakeArrowButton(false);
            previous->onClick.template Connect<&YPresetManagerT::OnPreviousPreset>(this);
            YPresetBar::AddToCaption(owner, previous);
            YCaptionButton* next = YPresetBar::MakeArrowButton(true);
            next->onClick.template Connect<&YPresetManagerT::OnNextPreset>(this);
            YPresetBar::AddToCaption(owner, next);
        }
        return presets;
    }
    // The "Random" button in the owner's caption; editors add it before their bar.
    void AddRandomButton(YControl* owner)
    {
        if (owner == nullptr)
            return;
        YCaptionButton* random = YPresetBar::MakeRandomButton();
        random->onClick.template Connect<&YPresetManagerT::OnRandomButton>(this);
        YPresetBar::AddToCaption(owner, random);
    }

    // "Presets": with Ctrl held a random preset, else the preset window.
    void OnPresetsButton(YOnItemParams<YCaptionButton*>* params)
    {
        YControl* owner = SenderControl(params);
        if (YPresetBar::IsCtrlHeld(owner))
            LoadRandomPreset(owner);
        else
            ShowPresetWindow(owner);
    }
    void OnPresetsMenuButton(YOnItemParams<YCaptionButton*>* params) { OpenPresetMenu(SenderControl(params)); }
    void OnRandomButton(YOnItemParams<YCaptionButton*>*) { Randomize(); }

    // The preset menu, and the preset window when the menu asks for it.
    void OpenPresetMenu(YControl* owner)
    {
        if (ShowPresetMenu(owner, YPresetBar::EditDescription(), YPresetBar::CloseDescription()))
            ShowPresetWindow(owner);
    }

    // Shows the menu of the root folder's presets modally; true asks the caller to open the
    // preset window (chosen "Edit", or a presets file that cannot be read). A failed "Add"
    // shows its error.
    bool ShowPresetMenu(YControl* owner, const YString& editDescription, const YString& closeDescription)
    {
        YXmlItem root;
        if (!ReadPresets(root))
            return true;
        YPresetBar::MenuTarget describe;
        describe.context = Target;
        describe.describe = [](void* context, YXmlItem& element, YContentRef& content, YControl* control) {
            return static_cast<T*>(context)->DescribePreset(element, content, control);
        };
        YXmlItem* chosen = nullptr;
        const int32_t value =
            YPresetBar::RunPresetMenu(root, describe, owner, editDescription, closeDescription, chosen);
        if (chosen != nullptr) {
            LoadPreset(*chosen, owner);
        } else if (value == YPresetBar::EditValue) {
            return true;
        } else if (value == YPresetBar::AddValue) {
            try {
                AddPresetFromMenu();
            } catch (const YException& e) {
                YPresetDialog::ShowError(e.GetMessage(), owner);
            }
        }
        return false;
    }

    // The preset menu's "Add": the target stores its settings (asking the name) as a new
    // preset at the end of the root folder. A cancelled prompt writes nothing; a presets
    // file that exists but cannot be read throws its error and stays as it is.
    void AddPresetFromMenu()
    {
        const YString path = GetPresetsFilePath();
        YXmlItem root;
        YPresets::LoadPresetsForChange(path, NamePrefix, root);
        YXmlItem* element = root.AddSubItem(YString("preset"));
        if (!Target->StorePreset(*element, 0, nullptr, false))
            return;
        PackPresets(root);
        YPresets::WritePresetsFile(path, root);
    }

    // The preset window over this manager's target; its folder nodes are those of every
    // preset window. Only the three target calls differ between the managers.
    using PresetTree = YPresetFolder;
    class PresetWindow : public YPresetWindowBase
    {
    public:
        PresetWindow(YPresetManagerT* owningManager, YControl* ownerControl)
            : YPresetWindowBase(owningManager, ownerControl)
        {
            Finish();
        }

    protected:
        bool DescribeRow(YXmlItem& element, YContentRef& content) override
        {
            return Manager()->Target->DescribePreset(element, content, this);
        }
        bool StoreRow(YXmlItem& element, int32_t index, bool replacing) override
        {
            return Manager()->Target->StorePreset(element, index, this, replacing);
        }
        bool LoadRow(YXmlItem& element) override { return Manager()->LoadPreset(element, this); }

    private:
        YPresetManagerT* Manager() const { return static_cast<YPresetManagerT*>(manager); }
    };

    ~YPresetManagerT() override
    {
        if (OwnsWindow && Window != nullptr) {
            Window->DetachManager();
            YDeleteWhenIdle(Window);
            Window = nullptr;
        }
    }

    // Opens a new preset window in place of the one opened before, which goes at once or,
    // while one of its commands still runs, when that command has returned. A window that
    // cannot be built leaves the manager as it was.
    void ShowPresetWindow(YControl* owner) override
    {
        auto* window = new PresetWindow(this, owner);
        if (OwnsWindow && Window != nullptr) {
            YDeleteWhenIdle(Window);
            Window = nullptr;
        }
        Window = window;
        window->ShowModeless(owner);
    }

    // The window opened last; deleted with the manager when it owns it.
    PresetWindow* Window = nullptr;
    bool OwnsWindow = true;

    T* Target; // not owned
    // Posted after every successful load, with the target as sender.
    YEvent<YOnNotifyParams> OnPresetLoaded;

private:
    static int32_t Draw(int32_t n)
    {
        return static_cast<int32_t>(YSharedRandom::NextHigh() % static_cast<uint32_t>(n));
    }

    static YControl* SenderControl(YOnItemParams<YCaptionButton*>* params)
    {
        return params != nullptr ? dynamic_cast<YControl*>(params->sender) : nullptr;
    }

    // The flat order of the presets file; false when it cannot be read or holds no preset.
    bool CollectFromFile(YXmlItem& root, YArray<YXmlItem*>& list)
    {
        if (!ReadPresets(root))
            return false;
        CollectPresets(root, list);
        return list.GetCount() > 0;
    }

    void AfterLoad()
    {
        // The plug-in adapter is no YObject: its loads go out without a sender.
        YObject* sender = nullptr;
        if constexpr (std::is_convertible_v<T*, YObject*>)
            sender = Target;
        OnPresetLoaded.Post(&YGlobalEventProcessor(), YOnNotifyParams{nullptr, sender});
        if (RefreshControl != nullptr)
            RefreshControl->UpdateLayout();
    }
};
