#pragma once
// The value interface: a storable that holds one typed, ranged number bound to a variable,
// with display text, typed-text parsing, stepping and a normalised position 0..1.
#include "core/YContentData.h"
#include "core/YStorable.h"

#include <atomic>
#include <type_traits>

class YValue;
class YXmlItem;

namespace YCharFilter {
class Interface;
}

// Replaces a value's display text. With an empty typed text it returns (in out) the display
// text of the value's current state; with a typed text it sets the value from it.
typedef YString& (*YValueTextFunction)(YString& out, YValue& value, const YString& typed);

// Text flags of every content a value hands out.
constexpr uint8_t YValueContentFlags = 24;

// Where a value keeps its number: an outside variable, or a number the binding carries.
template <class T>
struct YValueBinding
{
    T fallback;
    T* target;
    bool set;

    // Bound to an outside variable; a null pointer carries no number.
    YValueBinding(T* variable) : fallback(), target(variable ? variable : &fallback), set(variable != nullptr) {}
    YValueBinding(std::nullptr_t) : fallback(), target(&fallback), set(false) {}
    // Carries its own number.
    template <class U, class = std::enable_if_t<std::is_arithmetic_v<U>>>
    YValueBinding(U number) : fallback(static_cast<T>(number)), target(&fallback), set(true)
    {}
    YValueBinding(const YValueBinding& other)
        : fallback(other.fallback), target(other.IsOwn() ? &fallback : other.target), set(other.set)
    {}
    YValueBinding& operator=(const YValueBinding&) = delete;

    bool IsOwn() const { return target == &fallback; }
};

// The three binding fields every value embeds: own storage, current number, set flag.
template <class T>
struct YValueStorage
{
    T own;
    T* current;
    bool set;

    // Owners of a binding without a number set the value before use; it starts at zero.
    explicit YValueStorage(const YValueBinding<T>& binding) : own(), current(&own), set(binding.set)
    {
        if (!binding.IsOwn())
            current = binding.target;
        else if (binding.set)
            own = binding.fallback;
    }
    YValueStorage(const YValueStorage&) = delete;
    YValueStorage& operator=(const YValueStorage&) = delete;

    // The number in use. A bound variable may be a record field that the audio thread reads
    // while a control changes it: every access is a relaxed atomic one.
    T Get() const { return std::atomic_ref<T>(*current).load(std::memory_order_relaxed); }
    void Put(T value) { std::atomic_ref<T>(*current).store(value, std::memory_order_relaxed); }

    // An outside variable replaces the one in use, a number goes into the one in use, and an
    // empty binding returns to the own storage.
    void Apply(const YValueBinding<T>& binding)
    {
        if (!binding.IsOwn())
            current = binding.target;
        else if (binding.set)
            Put(binding.fallback);
        else
            current = &own;
        set = binding.set;
    }
};

class YValue : public YStorable
{
public:
    YValue();
    ~YValue() override;

    YValueTextFunction GetDisplayTextFunction() const { return textFunction_; }
    void SetDisplayTextFunction(YValueTextFunction function) { textFunction_ = function; }
    // With what the function needs to know beside the value (not owned).
    void SetDisplayTextFunction(YValueTextFunction function, void* context)
    {
        textFunction_ = function;
        textContext_ = context;
    }
    void* GetDisplayTextContext() const { return textContext_; }

    // Reads a value description; the base takes "id" as the name.
    virtual void LoadDefinition(YXmlItem& item);
    // The filter a text field applies while this value is typed.
    virtual const YCharFilter::Interface* GetCharFilter() const = 0;
    // The display text function's text when one is set, else FormatDisplay.
    virtual YString GetDisplayText();
    // The class's own display text of the current value.
    virtual YString FormatDisplay() const = 0;
    // The display text as a new content.
    virtual YContentRef GetContent();
    // Content showing the value at normalised position x; the value is not changed.
    virtual YContentRef GetContentFrom01(double x) const = 0;
    // Sets the value from typed text (through the display text function when set), then clips.
    virtual bool ParseDisplayText(const YString& text);
    // The class's own parsing of typed text; true when the value changed.
    virtual bool ParseDisplay(const YString& text) = 0;
    // Brings the value into its range.
    virtual void Clip() = 0;
    // Moves by steps x min(2^magnitude x small step, large step).
    virtual bool Step(int steps, int magnitude) = 0;
    // Moves by fine steps (dragging).
    virtual bool StepBy(int steps) = 0;
    virtual double Get01() const = 0;
    // Sets the value at normalised position x and clips.
    virtual bool Set01(double x) = 0;
    // Number of discrete values; 0 for a continuous value.
    virtual int GetCount() const = 0;
    virtual YContentRef GetContentByIndex(int index) const;
    virtual int GetListColumnCount() const;
    virtual bool SetByIndex(int index);

protected:
    // Set01 (clamp (Get01 + steps x 0.001, 0, 1)): a fine step of a thousandth of the travel.
    bool StepInTravel(int steps);

    YValueTextFunction textFunction_;
    void* textContext_ = nullptr;
};
