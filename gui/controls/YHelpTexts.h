#pragma once
// Usage lines that several control kinds share in their help.

// A knob, a rotator and a plain tracker are used alike.
inline constexpr const char* YValueDragHelpLine =
    "<control>Click/drag using left mouse button</control> to change the value.";
inline constexpr const char* YValueDefaultHelpLine = "<control>Right mouse button</control> selects default value.";
inline constexpr const char* YValueFineHelpLine =
    "<control>Mouse wheel</control>, <control>arrow keys</control> and vertical drag using <control>middle mouse "
    "button</control> or using <control>left mouse button while holding Ctrl</control> modifies the value more "
    "accurately.";
inline constexpr const char* YValueHomeEndHelpLine =
    "<control>Home key</control> configures minimal possible value, conversely <control>end key</control> setups a "
    "maximal one.";
inline constexpr const char* YValueEscapeHelpLine =
    "<control>Esc or Backspace keys</control> restore the original value when hit during dragging.";
inline constexpr const char* YValueTextHelpLine =
    "<control>Shift + left mouse button</control> lets you edit the value as text.";

inline constexpr const char* YKnobHelpTitle = "Knob";
inline constexpr const char* YKnobHelpDescription =
    "Knob is an alternative to trackers, which simulates physical knobs.";
