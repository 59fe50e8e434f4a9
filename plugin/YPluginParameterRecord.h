#pragma once
// The record of one effect parameter, the modulation entries of an effect, and the preset
// randomiser that random settings reach through them.
#include <atomic>
#include <cstdint>
#include <limits>

#include "core/YList.h"
#include "core/YObject.h"
#include "core/YString.h"

// A preset manager as the plug-in framework sees it: the presets layer derives its managers
// from this, so that random settings can run them without knowing the presets layer.
class YPluginPresetRandomizer : public YObject
{
public:
    // Loads a random mix of presets into the owner; answers a positive number when one was
    // loaded, 0 when nothing was.
    virtual int32_t Randomize() = 0;
};

// Record values and flags are written by the host's and the editor's threads and read by the
// audio thread: every such access is a relaxed atomic one.
template <class T>
T YLoadRelaxed(T& field)
{
    return std::atomic_ref<T>(field).load(std::memory_order_relaxed);
}

template <class T>
void YStoreRelaxed(T& field, T value)
{
    std::atomic_ref<T>(field).store(value, std::memory_order_relaxed);
}

struct YPluginParameterRecord;

// Clamps into minimum..maximum; with the limits the wrong way round the minimum wins.
template <class T>
T YPluginClamp(T value, T minimum, T maximum)
{
    if (value > maximum)
        value = maximum;
    return value < minimum ? minimum : value;
}

// With a non-empty text: parses it into the record's value and answers an empty text.
// With an empty text: answers the display text of the value.
typedef YString& (*YPluginValueTextFunction)(YString& out, YPluginParameterRecord& record, const YString& text);
// The press of an action button: the context the effect gave and the record's index.
typedef void (*YPluginActionFunction)(void* context, int32_t recordIndex);

struct YPluginParameterRecord
{
    enum Kind : int32_t
    {
        KindNone = 0,
        KindFloat = 1,
        KindInteger = 2,
        KindEnum = 3,
        KindSwitch = 4,
        KindGroup = 5,
        KindAction = 6,
        KindText = 7,
    };
    enum Curve : int32_t
    {
        CurveLinear = 0,
        CurveSquare = 1,
        CurveFourth = 2,
    };

    // flags[0]
    static constexpr uint8_t Flag0Active = 0x01;
    static constexpr uint8_t Flag0BoldLabel = 0x02;
    static constexpr uint8_t Flag0Hidden = 0x04; // left out of the generic parameter panel
    static constexpr uint8_t Flag0Interpolated = 0x08;
    static constexpr uint8_t Flag0SecondValue = 0x10;
    static constexpr uint8_t Flag0UpdateOnChange = 0x20;
    static constexpr uint8_t Flag0Randomizable = 0x40;
    static constexpr uint8_t Flag0Mode0 = 0x80;
    // flags[1]
    static constexpr uint8_t Flag1FramedGroup = 0x01; // its caption bar can hold caption buttons
    static constexpr uint8_t Flag1Enabled = 0x04;
    static constexpr uint8_t Flag1SectionBreak = 0x08;
    static constexpr uint8_t Flag1CollapsibleGroup = 0x10;
    static constexpr uint8_t Flag1WholeNumbers = 0x40;
    static constexpr uint8_t Flag1Mode1 = 0x80;
    // flags[2]
    static constexpr uint8_t Flag2Mode2 = 0x01;
    static constexpr uint8_t Flag2MainGain = 0x02;
    // Neither or both: shown in the main panel and the "Advanced settings" window.
    static constexpr uint8_t Flag2InMainPanel = 0x04;
    static constexpr uint8_t Flag2InAdvancedWindow = 0x08;

    uint8_t flags[4] = {0x61, 0x05, 0x04, 0};
    int32_t kind = KindNone;
    YString name;
    YString identifier;
    YString help;
    YString extraFirst;
    YString extraSecond;
    YArray<int64_t> extraEntries;
    int32_t extraValue = 0;
    YPluginValueTextFunction textFunction = nullptr;
    YString format;
    int32_t orderKey = 0;

    // The value block of the record's kind.
    struct FloatValue
    {
        double minimum = 0.0;
        double maximum = 0.0;
        double defaultValue = 0.0;
        double value = 0.0;
        double second = 0.0;
        double rampStart = 0.0;
        int32_t curve = CurveLinear;
    } floatValue;
    // The last decibel value processing turned into a factor, and the factor: a steady gain
    // costs no power function per block. Processing's own, like rampStart.
    struct GainFactor
    {
        float decibels = std::numeric_limits<float>::quiet_NaN();
        float factor = 1.0f;
    } gainFactor;
    struct IntegerValue
    {
        int32_t minimum = 0;
        int32_t maximum = 0;
        int32_t defaultValue = 0;
        int32_t value = 0;
        int32_t second = 0;
        uint8_t asSwitcher = 0;
    } integerValue;
    struct EnumValue
    {
        const char* const* names = nullptr; // 8-bit texts
        int32_t count = 0;
        int32_t defaultIndex = 0;
        int32_t index = 0;
        uint8_t loadedByName = 0;
        uint8_t asSelector = 0;
    } enumValue;
    struct SwitchValue
    {
        uint8_t defaultValue = 0;
        uint8_t value = 0;
        // A caption button of the last framed group instead of a check box.
        uint8_t inCaptionBar = 0;
        uint8_t asToggleButton = 0;
    } switchValue;
    struct GroupValue
    {
        uint8_t* switchPlace = nullptr; // null: a group without a switch
        uint8_t switchDefault = 0;
        int32_t value = 0; // the copy of the switch's value
        int32_t stdIcon = 0; // a standard icon index, 0 for none
    } groupValue;
    struct ActionValue
    {
        YPluginActionFunction press = nullptr;
        void* context = nullptr;
    } actionValue;

    // The preset manager of a parameter that has one; deleted with the record while owned.
    YPluginPresetRandomizer* attached = nullptr;
    uint8_t ownsAttached = 1;
    // Per editor mode (0, 1, 2): the column pairs of the grid the record starts, and by how
    // many places the parameter panel moves the record (negative: backwards).
    int32_t columns[3] = {0, 0, 0};
    int32_t display[3] = {0, 0, 0};
    YString text; // the value of a text record
    // The main panel's control, the advanced panel's control, and the adapter's parameter.
    void* pointers[3] = {nullptr, nullptr, nullptr};
    uint8_t moved = 0; // the panel's scratch mark while it reorders

    YPluginParameterRecord() = default;
    ~YPluginParameterRecord();
    // Copying would share an owned attachment between two owners.
    YPluginParameterRecord(const YPluginParameterRecord&) = delete;
    YPluginParameterRecord& operator=(const YPluginParameterRecord&) = delete;

    void InitFloat(const YString& displayName, const YString& id, const YString& helpText, double minimum,
                   double maximum, double defaultValue, const YString& formatText,
                   YPluginValueTextFunction function = nullptr);
    // The mode flag (0 or 1) goes to the mode bits of all three editor modes.
    void InitGroup(const YString& displayName, const YString& helpText, uint8_t modeFlag, const YString& id,
                   uint8_t* switchPlace);
    // Copies every field. The copy never owns the attachment: the pointer is shared with the
    // other record, which alone deletes it.
    void Copy(const YPluginParameterRecord& other);
    // The second extra text joined to the first.
    YString GetPath() const;
    // Replaces the attachment, deleting an owned one.
    void Attach(YPluginPresetRandomizer* presets, bool owned);

    bool IsRandomizable() const { return (flags[0] & Flag0Randomizable) != 0; }
    bool UpdatesOnChange() const { return (flags[0] & Flag0UpdateOnChange) != 0; }
    bool HasWholeNumbers() const { return (flags[1] & Flag1WholeNumbers) != 0; }
    // The mode flag of editor mode 0, 1 or 2; 0 for any other mode.
    bool GetModeFlag(int32_t mode) const;
    // The name of the current enumeration index, empty when it has none.
    YString GetEnumName() const;
    // Clamps the value into its range: float and integer limits, enumeration 0..count-1.
    void ClampValue();
    // The float value that processing reads: the second value while it is in use.
    double GetCurrent() const
    {
        auto& self = const_cast<YPluginParameterRecord&>(*this);
        return (YLoadRelaxed(self.flags[0]) & Flag0SecondValue) != 0 ? YLoadRelaxed(self.floatValue.second)
                                                                     : YLoadRelaxed(self.floatValue.value);
    }
    // The ramp of a float value across n samples from its ramp start; the ramp start then
    // takes the value. Answers false (start = value, increment 0) when nothing changed.
    bool GetRamp(int32_t n, float& start, float& increment);
};

// One modulation source of an effect (signal generator, ADSR, envelope).
struct YPluginModulationEntry
{
    // 0 and 1 are signal generators: the only kinds whose presets random settings mix.
    int32_t kind = 0;
    YString name;
    YString secondPath;
    YString firstPath;
    int32_t unused[3] = {0, 0, 0};
    // The model (of the kind's type), or for kind 5 a ready-made automation adapter.
    void* source = nullptr;
    // The preset manager of the source: the source's model lives below the presets layer,
    // so the effect hands its manager over here.
    YPluginPresetRandomizer* presets = nullptr;
    void* editorPlace = nullptr;
    void* secondEditorPlace = nullptr;
    int32_t orderKey = 0;
    int32_t randomDivisor = 1;

    // The first path part joined to the second.
    YString GetPath() const;
};
