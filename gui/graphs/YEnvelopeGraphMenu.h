#pragma once
// The envelope graph's context menu: a window of switches and command buttons over the points
// a right click picked. Switches and most commands apply at once while it stays open; "Insert"
// and "Clear" end it with a result that ExecuteMenu carries out. The listed points are the
// caller's raw pointers: another thread may load the envelope while the menu is open, so every
// handler keeps only those still in the envelope, found by identity under the graph's lock.
#include "core/YList.h"
#include "graphics/YBitmap.h"
#include "gui/lists/YMenu.h"

#include <cstdint>
#include <vector>

class YButton;
class YCheckBoxWithInfo;
class YEnvelope;
class YEnvelopeGraph;
class YEnvelopePoint;
class YGraphEditor;
class YSelector;
class YLayout;

class YEnvelopeGraphMenu : public YWindowMenu
{
public:
    static constexpr int32_t ResultOk = 1;
    static constexpr int32_t ResultInsert = 10;
    static constexpr int32_t ResultClear = 12;
    static constexpr int32_t IconCount = 12;
    static constexpr int32_t IconSize = 48;

    // flag 0: opened on a point.
    YEnvelopeGraphMenu(YGraphEditor* editor, YEnvelopeGraph* graph, int32_t mouseX, int32_t mouseY,
                       YArray<YEnvelopePoint*>* points, int32_t flag);
    ~YEnvelopeGraphMenu() override;
    YEnvelopeGraphMenu(const YEnvelopeGraphMenu&) = delete;
    YEnvelopeGraphMenu& operator=(const YEnvelopeGraphMenu&) = delete;

    // Shows the menu at the mouse, modally over the editor, and carries out its result.
    void ExecuteMenu();
    // Posts the graph's two change events and repaints the editor.
    bool NotifyChange() override;

    void OnGlobalChange(YOnNotifyParams* params);
    void OnLockChange(YOnNotifyParams* params);
    void OnLockSidesChange(YOnNotifyParams* params);
    void OnProportionalChange(YOnNotifyParams* params);
    void OnSmoothnessCheckChange(YOnNotifyParams* params);
    void OnCurvatureChange(YOnNotifyParams* params);
    void OnClearCurvature(YOnClickParams* params);
    void OnClearSmoothing(YOnClickParams* params);
    void OnDistribute(YOnClickParams* params);
    void OnRandomize(YOnClickParams* params);
    void OnStepSequencer(YOnClickParams* params);
    // Tag 0 of the button: 0 the X axis, 1 the Y axis.
    void ChooseGridUnits(YOnClickParams* params);

    YGraphEditor* editor;
    YEnvelope* envelope;
    YEnvelopeGraph* graph;
    YArray<YEnvelopePoint*>* points;
    int32_t mouseX;
    int32_t mouseY;
    int32_t lockedCount = 0;
    YCheckBoxWithInfo* drawingModeSwitch = nullptr;
    YCheckBoxWithInfo* snapXSwitch = nullptr;
    YCheckBoxWithInfo* snapYSwitch = nullptr;
    YCheckBoxWithInfo* lockedSwitch = nullptr;
    YCheckBoxWithInfo* proportionalSwitch = nullptr;
    YCheckBoxWithInfo* lockSidesSwitch = nullptr;
    YCheckBoxWithInfo* fasterSmoothingSwitch = nullptr;
    YSelector* typeSelector = nullptr;
    YBitmap pointTypeIcons[IconCount];
    YLayout* okLayout = nullptr;
    YButton* okButton = nullptr;
    YButton* cancelButton = nullptr;

private:
    void Build(int32_t flag);
    void DrawPointTypeIcons();
    // The listed points still in the envelope, in list order; none once the envelope was
    // loaded anew (its points may then sit at the listed addresses). The lock is held.
    std::vector<YEnvelopePoint*> LivePoints() const;
    // The frame of the point handlers: lock, change the live points, unlock, notify.
    template <class Change>
    void ChangePoints(const char* context, Change&& change);
    // The switch's state as a flag bit of every live point.
    void SetFlagOfPoints(const char* context, YCheckBoxWithInfo* box, uint8_t bit);
    void RemoveListedPoints();

    // The envelope and its generation when the menu was built.
    YEnvelope* builtFor_ = nullptr;
    uint32_t generation_ = 0;
};
