#pragma once
// The standard parameters: automation adapters that wrap one parameter record each, in two
// flavours. ParameterBase wraps a record of an effect and tells the effect of changes;
// ParameterBaseCustom wraps a record of someone else and tells its change callbacks.
// Record values are shared with the audio thread: they are read and written as relaxed
// atomics here.
#include <atomic>
#include <cstdint>

#include "core/YList.h"
#include "core/YString.h"
#include "plugin/YAudioPlugin.h"
#include "plugin/YPluginParameterRecord.h"

class YPlugin;

// The generic panel that shows an effect's parameter records; the editor shell implements it.
class YPluginParameterPanel
{
public:
    virtual ~YPluginParameterPanel() = default;
    // Refreshes the control bound to the record.
    virtual void UpdateControl(int32_t recordIndex) = 0;
    // Re-arranges the panel (a group switch shows or hides controls).
    virtual void UpdateLayout() = 0;
    // GUI thread, each pass of the editor's timer: what the effect asked from other threads
    // (values and enabled states to show again) is refreshed now.
    virtual void OnEditorTimer() {}
};

class ParameterMainBase : public YAudioPlugin::AutomationAdapter
{
public:
    YString GetParameterName(int32_t /*index*/) override { return parameterName; }
    YString GetParameterPath(int32_t index) override;
    bool IsRandomizable() override { return record != nullptr && record->IsRandomizable(); }

    YString parameterName;
    YString recordPath;
    YString sectionName;
    YPluginParameterRecord* record = nullptr; // not owned

protected:
    // The name, path and order key from the record.
    void TakeRecord(YAudioPlugin* owner, YPluginParameterRecord* wrapped);
};

class ParameterBase : public ParameterMainBase
{
public:
    void Init(YAudioPlugin* owner, YPlugin* owningEffect, YPluginParameterPanel** panel,
              YPluginParameterRecord* wrapped, int32_t index, const YString& section);
    // The effect's record randomiser.
    void Randomize(double amount) override;
    void UpdateControl() override;

    YPlugin* effect = nullptr;                    // not owned
    YPluginParameterPanel** panelPlace = nullptr; // null: no panel
    int32_t recordIndex = 0;

protected:
    // After the record was set: the effect hears of it (unless silent), an update request is
    // raised for records that ask for one, and a panel's control is refreshed later.
    void OnRecordSet(bool silent);
};

class ParameterBaseCustom : public ParameterMainBase
{
public:
    // Called with the parameter that changed.
    typedef void (*ChangeFunction)(void* context, ParameterBaseCustom* sender);
    struct ChangeHandler
    {
        ChangeFunction function = nullptr;
        void* context = nullptr;
    };

    ~ParameterBaseCustom() override;
    void Init(YAudioPlugin* owner, YPluginParameterRecord* wrapped);
    // The change event runs on the GUI thread after UpdateControl posted it.
    void AddChangeHandler(ChangeFunction function, void* context);
    // The callbacks run at once on every set, silent or not.
    void AddChangeCallback(ChangeFunction function, void* context);
    // Posts the change event to the GUI thread.
    void UpdateControl() override;
    // Runs the change event's handlers now.
    void FireChange();

    int32_t editorUpdate = 0;

protected:
    void OnRecordSet(bool silent);

private:
    YPluginPostedCall GetChangeCall();
    static void RunChange(void* context);
    YArray<ChangeHandler> changeHandlers;
    YArray<ChangeHandler> changeCallbacks;
};

// Float: (v - lo)/(hi - lo), with curve 1 its square root and with curve 2 its fourth root.
template <class Flavour>
class ParameterFloatT : public Flavour
{
public:
    void SetParameter(int32_t index, double value, bool silent) override;
    double GetValue(int32_t index) override;
    YString GetParameterValueName(int32_t index) override;
    YString GetParameterValueNameFrom01(int32_t index, double value) override;
    double ParseParameterValueName(int32_t index, const YString& text) override;
    bool IsInterpolated(int32_t index) override;
    void SetInterpolation(int32_t index, bool on) override;
    double GetParameterDefaultValue(int32_t index) override;
};

// Integer: lo + x·(hi - lo) rounded half up.
template <class Flavour>
class ParameterIntT : public Flavour
{
public:
    void SetParameter(int32_t index, double value, bool silent) override;
    double GetValue(int32_t index) override;
    YString GetParameterValueName(int32_t index) override;
    YString GetParameterValueNameFrom01(int32_t index, double value) override;
    double ParseParameterValueName(int32_t index, const YString& text) override;
    bool IsInterpolated(int32_t index) override;
    void SetInterpolation(int32_t index, bool on) override;
    int32_t GetParameterType(int32_t /*index*/) override { return 2; }
    double GetParameterDefaultValue(int32_t index) override;
};

// Enumeration: index/(n - 1); a position x picks x·n - 0.5 rounded half up.
template <class Flavour>
class ParameterEnumT : public Flavour
{
public:
    void SetParameter(int32_t index, double value, bool silent) override;
    double GetValue(int32_t index) override;
    YString GetParameterValueName(int32_t index) override;
    YString GetParameterValueNameFrom01(int32_t index, double value) override;
    double ParseParameterValueName(int32_t index, const YString& text) override;
    int32_t GetParameterType(int32_t /*index*/) override { return 3; }
    double GetParameterDefaultValue(int32_t index) override;
};

// Switch: on from position 0.5.
template <class Flavour>
class ParameterBoolT : public Flavour
{
public:
    void SetParameter(int32_t index, double value, bool silent) override;
    double GetValue(int32_t index) override;
    YString GetParameterValueName(int32_t index) override;
    YString GetParameterValueNameFrom01(int32_t index, double value) override;
    int32_t GetParameterType(int32_t /*index*/) override { return 4; }
    // The default state, 0 or 1: a host's reset puts the switch where a new instance has it.
    double GetParameterDefaultValue(int32_t index) override;
};

// The switch of a group of records: it shows or hides the group's controls.
template <class Flavour>
class ParameterGroupT : public Flavour
{
public:
    void SetParameter(int32_t index, double value, bool silent) override;
    double GetValue(int32_t index) override;
    YString GetParameterValueName(int32_t index) override;
    YString GetParameterValueNameFrom01(int32_t index, double value) override;
    int32_t GetParameterType(int32_t /*index*/) override { return 4; }
    // The group switch's default state, 0 or 1.
    double GetParameterDefaultValue(int32_t index) override;
    // Re-arranges the panel instead of refreshing one control.
    void UpdateControl() override;
};

extern template class ParameterFloatT<ParameterBase>;
extern template class ParameterFloatT<ParameterBaseCustom>;
extern template class ParameterIntT<ParameterBase>;
extern template class ParameterIntT<ParameterBaseCustom>;
extern template class ParameterEnumT<ParameterBase>;
extern template class ParameterEnumT<ParameterBaseCustom>;
extern template class ParameterBoolT<ParameterBase>;
extern template class ParameterBoolT<ParameterBaseCustom>;
extern template class ParameterGroupT<ParameterBase>;
