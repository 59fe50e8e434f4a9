/*
 * Builds the editing surface for one YSignalGenerator: a waveform view, value rows, a page of
 * harmonic bar graphs, a shape menu and the windows for advanced settings and harmonics
 * generation. Controls either write into the generator directly or into value members that
 * OnValueChange copies there; GenerateTable then recomputes the table the viewer draws, and
 * NotifyChange reports the edit. Actualise runs the other way, from the generator to the controls.
 * The windows edit the same generator object and report back to the editor, so the generator has
 * to outlive them all.
 */
#include "gui/graphs/YSignalGeneratorEditor.h"
#include "gui/graphs/YGraphServices.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/YPath.h"
#include "core/YSharedRandom.h"
#include "core/YTranslate.h"
#include "core/YXmlItem.h"
#include "dsp/YSignalGeneratorShapes.h"
#include "dsp/YValueSignalGeneratorShape.h"
#include "graphics/YDrawer.h"
#include "graphics/YDrawerToYBitmap.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YKnob.h"
#include "gui/controls/YMessageBox.h"
#include "gui/controls/YMultiLineEdit.h"
#include "gui/controls/YStatics.h"
#include "gui/controls/YTracker.h"
#include "gui/controls/YValueButton.h"
#include "gui/core/layout/YGridLayout.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/graphs/YEnvelopeEditor.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/graphs/YStepSequencerEditor.h"
#include "gui/lists/YFileDialog.h"
#include "gui/lists/YMenu.h"
#include "gui/lists/YMenuItem.h"
#include "platform/win32/fileext.h"
#include "system/YFileFilterList.h"

namespace {

// Chains two events of the same parameter type: what is posted on `from` is passed on through the
// Forward member of `to`. The handler holds the bare address of `to`, so `to` has to exist for as
// long as `from` can fire.
template <class P>
void Forward(YEvent<P>& from, YEvent<P>& to)
{
    from.Connect(YHandlerNoAdditionals{&to, 0, &YEvent<P>::Forward});
}

// The text is borrowed and not owned, so it has to be a string that stays valid, such as the
// literals the callers pass. It is also the key for the translation.
YContentRef Caption(const char* text)
{
    return YContentRef(YTranslate(YString::BorrowStatic(text)), YControl::CaptionTextFlags);
}

// Standard cursors by index.
constexpr int32_t CursorArrowLeftRight = 12;
constexpr int32_t CursorHollow = 13;
// Caption types, a control type and a standard colour by index.
constexpr int32_t CaptionSmall = 1;
constexpr int32_t CaptionNormal = 2;
constexpr int32_t TypePanel = 3;
constexpr int32_t StdColorRed = 5;

// Works on its own copy of the colour, so the caller can derive several shades from one state
// colour. The alpha is narrowed to a byte and has to lie between 0 and 255.
YColor WithAlpha(YColor colour, int32_t alpha)
{
    colour.alpha = static_cast<uint8_t>(alpha);
    return colour;
}

// The mode icons, 11 x 50 each, in the mask file format: a header of width, height and three
// reserved fields, then 1 x 4 tiles, each a state (1: a block of 256 coverage bytes follows),
// and the terminator.
constexpr int32_t IconWidth = 11;
constexpr int32_t IconHeight = 50;

// Computes the mask value, 0 to 255, of one icon pixel. For icon 0 the centre of the stroke swings
// between columns 1 and 9 of the 11, with a period of 24 rows, so the 50 rows show slightly more
// than two periods. Each other icon number gives the bars.
uint8_t IconCoverage(int32_t icon, int32_t x, int32_t y)
{
    if (icon == 0) {
        // A period of a sine wave running down the button.
        const double centre = 5.0 + 4.0 * std::sin(y * 2.0 * 3.14159265358979 / 24.0);
        // The stroke is solid up to 1 pixel from its centre and fades linearly to nothing at 2
        // pixels, which smooths its edge: a distance of 1.5 gives 127.
        const double d = std::fabs(x - centre);
        return d < 1.0 ? 255 : d < 2.0 ? static_cast<uint8_t>(255 * (2.0 - d)) : 0;
    }
    // Bars of falling length: the levels of a harmonic series.
    const int32_t bar = y / 6;
    // Each bar takes a band of 6 rows, 4 filled and 2 empty. Eight bands end at row 47, so rows 48
    // and 49 would start a ninth bar and are left blank.
    if (y % 6 >= 4 || bar >= 8)
        return 0;
    // Each bar is one column shorter than the one above it: bar 0 fills 11 columns and bar 7 fills
    // 4.
    return x < IconWidth - bar ? 255 : 0;
}

// Appends a complete mask file to `bytes`, so the buffer has to be empty at the start. The result
// is 1064 bytes: a header of 20, four tiles of 4 + 256 each, and 4 for the terminator.
void BuildIconFile(int32_t icon, std::vector<uint8_t>& bytes)
{
    // Writes the low byte first whatever the byte order of the machine; 50 becomes 32 00 00 00 in
    // hexadecimal. The cast to unsigned keeps the shift well defined for negative numbers as well.
    const auto put32 = [&](int32_t v) {
        for (int32_t i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    };
    put32(IconWidth);
    put32(IconHeight);
    for (int32_t i = 0; i < 12; ++i)
        bytes.push_back(0);
    // The division is rounded up so that the last, partly used tile is written too: (50 + 15) / 16
    // = 4 tiles, which cover 64 rows.
    for (int32_t tile = 0; tile < (IconHeight + 15) / 16; ++tile) {
        put32(1);
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x) {
                const int32_t py = tile * 16 + y;
                // A tile always carries 16 x 16 bytes, so the places right of column 10 and below
                // row 49 are padded with zero. Leaving them out would shift every byte that
                // follows.
                bytes.push_back(x < IconWidth && py < IconHeight ? IconCoverage(icon, x, py) : 0);
            }
    }
    for (char c : {'M', 'A', 'S', 'K'})
        bytes.push_back(static_cast<uint8_t>(c));
}

} // namespace

// --- Reference ---

YSignalGenerator* YSignalGeneratorReference::Resolve(YSignalGeneratorReference& from)
{
    // Two cases are told apart by where `from` points. If it refers to a generator elsewhere, that
    // one is shared. If it refers to its own prototype, this object uses its own prototype
    // instead, because a pointer into `from` would dangle once `from` is destroyed; CreateForXml
    // passes a local reference, for example.
    if (from.target != &from.prototype) {
        target = from.target;
    } else {
        target = &prototype;
        // The settings are taken over only when `from` asks for a copy. Otherwise this prototype
        // keeps the state it already has.
        if (from.copy != 0)
            prototype = from.prototype;
    }
    // The flag travels along, so a later Resolve that takes this object as its source makes the
    // same choice.
    copy = from.copy;
    return target;
}

// Serves both directions of the text conversion. With typed text it parses that into the number
// and leaves `out` as it came in; with empty text it formats the current number into `out`. The
// return value is `out` itself in both cases.
YString& YSignalGeneratorShapeText(YString& out, YValue& value, const YString& typed)
{
    // The cast is unchecked, so this function may be installed only on a YValueStepDouble. The
    // editor sets it on shapeValue alone.
    auto& number = static_cast<YValueStepDouble&>(value);
    if (typed.GetLength() > 0) {
        number.ParseDisplay(typed);
        return out;
    }
    out = YFormatMixPercents(number.GetValue());
    return out;
}

// --- Viewer ---

YSignalGeneratorViewer::YSignalGeneratorViewer(YControl* parentControl, const YString& controlName,
                                               YSignalGeneratorReference& from)
    : YControl(parentControl, controlName)
{
    // Resolve keeps no pointer to `from` itself, only to a generator outside it. The caller's
    // reference may therefore end right after construction, which the editor relies on when it
    // passes one that lives for a single block.
    reference.Resolve(from);
    tabStop = 0;
    SetControlType(TypeNoBackground);
}

// The width reported is just a nominal 1, so PaintContent must take the real size from contentRect
// and cope with any width, including one too small to draw in.
void YSignalGeneratorViewer::GetContentSize(int32_t& contentWidth, int32_t& contentHeight)
{
    contentWidth = 1;
    contentHeight = ScaleY(92);
}

// Draws one period of the table across the content area, as a curve with a filled area between it
// and the centre line. The fill and the curve are drawn column by column from the same
// interpolated sample, so they cannot drift apart.
void YSignalGeneratorViewer::PaintContent(YDrawer* drawer)
{
    const YRectangle r = contentRect;
    // The rectangle includes its right and bottom edges, so equal edges still mean one pixel and
    // only a smaller right or bottom edge means empty.
    if (r.right < r.left || r.bottom < r.top)
        return;
    YColor c;
    GetStateColor(c, 1);
    // The three shades are fractions of the alpha of the state colour. For 255 they come out as
    // 200, 100 and 80, and a fainter state colour fades all three in proportion.
    const int32_t a = c.alpha;
    const YColor curve = WithAlpha(c, ((a + 1) * 200) >> 8);
    const YColor fill = WithAlpha(c, ((a + 1) * 100) >> 8);
    const YColor centre = WithAlpha(c, ((a + 1) * 80) >> 8);
    const int32_t L = r.left + 1, T = r.top + 1, R = r.right - 1, B = r.bottom - 1;
    const int32_t mid = (T + B) / 2;
    drawer->MoveTo({L + 4, mid});
    drawer->LineTo({R - 4, mid}, centre, YColorOp::Alphablend);
    // This is the number of columns from L + 4 to R - 4 inclusive. With L = 1 and R = 108 the
    // columns run from 5 to 104, and w = 108 - 1 - 7 = 100.
    const int32_t w = R - L - 7;
    // Half of the drawing height. The curve spans 2 * h pixels above `base`: a sample of -1 lies
    // on `base`, 0 lies h above it and +1 lies 2 * h above it.
    const int32_t h = (B - T - 7) / 2;
    // Besides skipping a view too small to show anything, this keeps the division by w in the loop
    // away from zero.
    if (w <= 0 || h <= 0)
        return;
    YSignalGenerator* generator = reference.target;
    // Taken before the first sample is read and held until the last column is drawn, so code that
    // changes the table under the same lock cannot swap it halfway through the curve.
    YLockGuard guard(*generator->lock, -1);
    const double base = B - 4;
    drawer->MoveToAntialiased({double(L + 4), base - h * (1.0 + generator->SampleTable(0.0))});
    for (int32_t px = L + 4; px <= R - 4; ++px) {
        // Maps the column to a table position. With w = 100 the last column has the offset 99, so
        // p stays below TableSize and the curve ends just before the period repeats.
        const double p = double(px - L - 4) / w * YSignalGenerator::TableSize;
        const double whole = std::floor(p);
        const int32_t k = static_cast<int32_t>(whole) % YSignalGenerator::TableSize;
        const double f = p - whole;
        // Linear interpolation between two neighbouring entries. When k is TableSize - 1 the
        // second one is table[TableSize], so the table needs one entry more than the period has
        // samples.
        const double v = generator->table[k] * (1.0 - f) + generator->table[k + 1] * f;
        const double py = base - h * (1.0 + v);
        const int32_t yi = static_cast<int32_t>(std::floor(py + 0.5));
        // The curve can lie above or below the centre line, so the two rows are sorted to give the
        // rectangle its top before its bottom.
        drawer->FillRectangle({px, std::min(yi, mid), px, std::max(yi, mid)}, fill, YColorOp::Alphablend);
        drawer->LineToAntialiased({double(px), py}, curve, YColorOp::Alphablend);
    }
}

// Writes straight through the phase pointer, which must not be null; OnEvent tests it before it
// comes here. Values beyond one full period in either direction stop at the limit and do not wrap
// round.
void YSignalGeneratorViewer::SetPhase(double value)
{
    *phase = std::clamp(value, -1.0, 1.0);
    // The general change goes out first and the phase event second. The editor connects the
    // viewer's onChange to OnValueChange, which rebuilds the table, and forwards the phase event
    // to its own onPhaseChange.
    NotifyChange();
    onPhaseChange.Post(&YGlobalEventProcessor(), YOnNotifyParams{nullptr, this});
}

// Turns mouse input into changes of the bound phase. Presses, double clicks, wheel turns and moves
// during a drag are consumed; the rest goes to the base class, which is also where a right click
// ends up that opens the shape menu.
bool YSignalGeneratorViewer::OnEvent(YSystemEvent* event)
{
    // Without a bound phase the viewer is a plain display, and the base class gets every event.
    if (phase == nullptr)
        return YControl::OnEvent(event);
    // Event coordinates are made relative to the window origin, the same system that lastX and
    // lastY are kept in and that SetMousePosition is given.
    const int32_t px = event->x - windowX;
    const int32_t py = event->y - windowY;
    switch (event->type) {
    case YSystemEvent::LeftDown:
        phaseDragging = 1;
        lastX = px;
        lastY = py;
        return true;
    case YSystemEvent::LeftUp:
        phaseDragging = 0;
        return true;
    case YSystemEvent::LeftDoubleClick:
        SetPhase(0.0);
        return true;
    case YSystemEvent::Wheel:
        // One wheel step moves the phase by a hundredth, so 25 steps turn 0 into 0.25.
        SetPhase(*phase + GetWheelSteps(event) * 0.01);
        return true;
    case YSystemEvent::MouseMove:
        // A move without a drag is not consumed here; leaving the switch hands it to the base
        // class.
        if (phaseDragging == 0)
            break;
        // Dragging across the full width changes the phase by 1. In a content area 200 pixels
        // wide, a move of 20 pixels adds 0.1.
        SetPhase(*phase + double(px - lastX) / (contentRect.right - contentRect.left + 1));
        // The drag is endless: the pointer goes back to where the drag stands.
        if ((px != lastX || py != lastY) && !SetMousePosition(lastX, lastY)) {
            // Reached when SetMousePosition returns false. The pointer is then taken to be still
            // at px, py, so the next step has to be measured from there; with the old reference
            // point the same distance would be added again on each move.
            lastX = px;
            lastY = py;
        }
        return true;
    default:
        break;
    }
    return YControl::OnEvent(event);
}

int32_t YSignalGeneratorViewer::GetCursor(int32_t px, int32_t py, YCursor*& custom)
{
    // The drag is tested first because phase is set during a drag as well, and the second test
    // would otherwise hide the drag cursor.
    if (phaseDragging != 0)
        return CursorHollow;
    if (phase != nullptr)
        return CursorArrowLeftRight;
    return YControl::GetCursor(px, py, custom);
}

// --- Editor ---

YSignalGeneratorEditor* YSignalGeneratorEditor::CreateForXml(YControl* parentControl)
{
    // This reference ends when the function returns. If it refers to its own prototype, Resolve
    // makes the new editor work on the prototype inside the editor, so no pointer to this local is
    // kept.
    YSignalGeneratorReference temporary;
    return new YSignalGeneratorEditor(parentControl, YString(), temporary, 0, 0);
}

// Builds each icon file in memory, loads it as a mask and converts the mask to a white bitmap for
// the tinted button content. It has to run before the mode buttons are made, because they are
// given the addresses of these bitmaps.
void YSignalGeneratorEditor::LoadIcons()
{
    for (int32_t i = 0; i < 2; ++i) {
        std::vector<uint8_t> bytes;
        BuildIconFile(i, bytes);
        YAlphaMask::LoadFromMemory(icons[i], bytes.data(), static_cast<int32_t>(bytes.size()));
        icons[i].ToBitmap(iconBitmaps[i], YColor(255, 255, 255, 255));
    }
}

// Builds both pages, shape and harmonics, at once; which one shows is decided later, when Arrange
// reaches UpdateModeView through Actualise. The reference has to be resolved before any control is
// made, since the viewer, the bar graphs and the count tracker are bound to addresses inside that
// generator.
YSignalGeneratorEditor::YSignalGeneratorEditor(YControl* parentControl, const YString& controlName,
                                               YSignalGeneratorReference& from, int32_t valueKind,
                                               int32_t layoutVariant)
    : YControl(parentControl, controlName), kind(valueKind),
      shapeValue(YValueBinding<double>(YSignalGenerator::DefaultShapePosition), 0.01, 0.0, 15.0)
{
    LoadIcons();
    YSignalGenerator* g = reference.Resolve(from);
    shapeValue.SetDefault(YSignalGenerator::DefaultShapePosition);
    tabStop = 0;
    SetControlType(TypeControl);
    // For kind 2 the layout has just two forms: a negative layoutVariant gives 0 and anything else
    // gives 1. For the other kinds negatives become 0 and the rest is kept. A layoutVariant of 0
    // therefore means variant 1 for kind 2 but variant 0 otherwise.
    if (kind == 2)
        variant = layoutVariant >= 0 ? 1 : 0;
    else
        variant = std::max(0, layoutVariant);

    // Both the services and the manager they create may be absent. The editor then works without
    // presets, which is why the menu commands test presetManager before they use it.
    if (YGraphServices* services = YGraphServices::Get()) {
        presetManager.reset(
            services->CreateSignalGeneratorPresets(YString::BorrowStatic(YSignalGeneratorPresets::NamePrefix), this));
        if (presetManager) {
            presetManager->AddRandomButton();
            presetManager->AddPresetBar(false);
            presetManager->onPresetLoaded.Connect<&YSignalGeneratorEditor::OnPresetLoaded>(this);
        }
    }

    auto* left = new YLayoutLeft(this);
    // Makes one of the two page buttons. The mode number selects the icon, the place in
    // modeButtons and the tag, and these have to agree because OnModeButton and UpdateModeView
    // rely on that number alone.
    const auto modeButton = [&](int32_t mode, const char* buttonName, const char* help) {
        auto* button = new YButton(this, YString::BorrowStatic(buttonName),
                                   YContentHolder::FromTintedBitmap(&iconBitmaps[mode], 1, 1));
        button->SetFlag(YButton::FlagSwitchable, true);
        // The mode number itself is stored in the pointer field of tag 0. It is not an address and
        // must not be dereferenced; OnModeButton casts it back to an integer.
        button->AttachTag(0, 1, reinterpret_cast<void*>(static_cast<intptr_t>(mode)));
        button->onChange.Connect<&YSignalGeneratorEditor::OnModeButton>(this);
        {
            auto guard = LockExclusive();
            button->SetHelpText(YTranslate(YString::BorrowStatic(help)));
        }
        modeButtons[mode] = button;
        return button;
    };
    left->AddControl(modeButton(0, "ModeShape",
                                "<name>Shape button</name> lets you edit shape of the oscillator. This is especially "
                                "advantageous for low-frequency oscillators, where the shape matters despite it "
                                "doesn't have any physical meaning."));
    convertButton = new YButton(this, YString("Convert"), YContentRef::WithStdIcon(YString(), 0, 1));
    convertButton->ReplaceContent(YContentRef::WithStdIcon(YString("down"), 0, 1));
    convertButton->SetHelpText(YTranslate(YString::BorrowStatic(
        "<name><img icon=down> button</name> converts current shape into harmonic-based representation. Note that "
        "since the number of harmonics is limited, the result will not perfectly resemble the original shape.")));
    convertButton->layoutRatioY = 0;
    convertButton->onLeftClick.Connect<&YSignalGeneratorEditor::OnConvertToHarmonics>(this);
    left->AddControl(convertButton);
    left->AddControl(modeButton(1, "ModeHarmonics",
                                "<name>Harmonics button</name> lets you edit levels and phases of individual "
                                "harmonics. This is especially advantageous for high-frequency oscillators, hence "
                                "sound generators."));

    // Both pages share one switch layout, in the order of the mode numbers: modePanels[0] holds
    // the shape controls and modePanels[1] the harmonics.
    auto* modes = new YLayoutSwitch(this);
    modePanels[0] = new YContainer(this, YString("ModeNormal"));
    modes->AddControl(modePanels[0]);
    auto* trackers = new YContainer(modePanels[0], YString("Trackers"));
    (new YLayoutTop(modePanels[0]))->AddControl(trackers);
    auto* right = new YLayoutRight(trackers);

    // Each value is loaded from the generator before its control is connected. OnValueChange
    // copies all four values back at once, so an event that arrived earlier would overwrite
    // generator settings with values not loaded yet.
    shapeValue.SetValue(g->shapePosition);
    shapeValue.SetDisplayTextFunction(&YSignalGeneratorShapeText);
    shapeValue.SetSteps(0.01, 0.1);

    // Counting a label, a control and an edit button as one cell each, variant 0 needs 3 columns
    // for one setting per row. The other variants put two settings side by side: 2 cells without
    // an edit button plus 3 with one make 5. The order of the calls below fixes the places in the
    // grid.
    auto* grid = new YLayoutGrid(trackers, variant == 0 ? 3 : 5, 0);
    if (variant == 0) {
        AddShapeRow(grid);
        AddCustomShapeRow(grid);
        AddStepSequencerRow(grid);
        AddSmoothnessRow(grid);
    } else {
        AddShapeRow(nullptr);
        AddCustomShapeRow(grid);
        AddSmoothnessRow(nullptr);
        AddStepSequencerRow(grid);
    }

    auto* advanced = new YButton(trackers, YString("Advanced"), Caption("Advanced"));
    advanced->onLeftClick.Connect<&YSignalGeneratorEditor::ShowAdvancedSettings>(this);
    right->AddControl(advanced);

    {
        // The viewer shows the working generator, whichever record holds it.
        auto shown = std::make_unique<YSignalGeneratorReference>(g);
        // The viewer gets a reference that points at the working generator, so both share one
        // object and the viewer sees each new table without being handed any data.
        viewer = new YSignalGeneratorViewer(modePanels[0], YString("Viewer"), *shown);
    }
    // The viewer writes the phase directly into the generator's operations. OnValueChange
    // therefore has no phase to copy and just has to rebuild the table.
    viewer->phase = &g->operations.phase;
    {
        auto guard = LockExclusive();
        modePanels[0]->SetClientControl(viewer);
    }
    viewer->onChange.Connect<&YSignalGeneratorEditor::OnValueChange>(this);
    viewer->onRightClick.Connect<&YSignalGeneratorEditor::ShowShapeMenu>(this);
    Forward(viewer->onPhaseChange, onPhaseChange);

    modePanels[1] = new YContainer(this, YString("ModeHarmonics"));
    modes->AddControl(modePanels[1]);
    // Bound directly to the generator's harmonic count and limited to at least 1, since
    // RebuildHarmonicAxis divides by that count. The tracker is told to own this value, unlike the
    // value members of the editor, which are passed as not owned.
    auto* count = new YValueNumber<int32_t, int32_t, 1, 0>(YValueBinding<int32_t>(&g->harmonics.count), 1,
                                                           YSignalGenerator::MaxHarmonics);
    count->SetDefault(32);
    auto* countTracker = new YTracker(modePanels[1], YString("Count"), count, true);
    modePanels[1]->AddLabeledRow(Caption("Count"), countTracker);
    countTracker->onChange.Connect<&YSignalGeneratorEditor::OnHarmonicCountChange>(this);

    auto* harmonicsLeft = new YLayoutLeft(modePanels[1]);
    auto* generatorButton = new YButton(modePanels[1], YString("Generator"), YContentRef::WithStdIcon(YString(), 0, 1));
    generatorButton->ReplaceContent(YContentRef::WithStdIcon(YString("process"), 38, 1));
    generatorButton->minimalClientWidth = 32;
    generatorButton->SetHelpText(YTranslate(YString::BorrowStatic(
        "<name><img icon=process> button</name> shows a powerful harmonics generator, which can create unlimited "
        "number of various timbres and even analyze a sample and extract harmonics from it.")));
    generatorButton->onLeftClick.Connect<&YSignalGeneratorEditor::ShowHarmonicsGenerator>(this);
    harmonicsLeft->AddControl(generatorButton);
    auto* random = new YButton(modePanels[1], YString("Random"), Caption("Randomize"));
    random->SetHelpText(YTranslate(YString::BorrowStatic(
        "<name>Randomize button</name> selects random parameters for the harmonics generator, so you can use it to "
        "instantly get a random sound character. Hold <control>Ctrl</ctrl> to slightly modify existing generator "
        "settings instead of completely changing them.")));
    random->onLeftClick.Connect<&YSignalGeneratorEditor::OnRandomizeHarmonics>(this);
    harmonicsLeft->AddControl(random);

    auto* vertical = new YLayoutVertical(modePanels[1]);
    const char* graphNames[2] = {"Magnitudes", "Phases"};
    const char* graphHelp[2] = {"<name>Magnitudes graph</name> contains levels of the individual harmonics.",
                                "<name>Phases graph</name> contains phases of the individual harmonics."};
    // These arrays run in parallel with graphNames and graphHelp: index 0 stands for the
    // magnitudes and 1 for the phases in each of them. Changing the order in one means changing it
    // in all.
    YBarGraphFloats* bars[2] = {&magnitudeBars, &phaseBars};
    float* arrays[2] = {g->harmonics.magnitudes, g->harmonics.phases};
    YEvent<YOnItemParams<int>>* forwards[2] = {&onMagnitudeBarChange, &onPhaseBarChange};
    for (int32_t i = 0; i < 2; ++i) {
        auto* graphEditor = new YGraphEditor(modePanels[1], YString::BorrowStatic(graphNames[i]));
        graphEditor->SetHelpText(YTranslate(YString::BorrowStatic(graphHelp[i])));
        graphEditor->SetOption(YGraphEditor::ZoomX | YGraphEditor::ZoomY | YGraphEditor::BottomAxis, false);
        graphEditor->SetControlType(TypeNoBackground);
        // The bar graph edits the generator's array in place and reads the number of bars through
        // a pointer. A change by the count tracker thus reaches both graphs without any copying,
        // and OnHarmonicsChange just has to rebuild the table.
        bars[i]->values = arrays[i];
        bars[i]->count = &g->harmonics.count;
        bars[i]->itemEvent.Connect<&YSignalGeneratorEditor::OnHarmonicsChange>(this);
        Forward(bars[i]->itemEvent, *forwards[i]);
        graphEditor->AddGraph(bars[i], true);
        vertical->AddControl(graphEditor);
        harmonicEditors[i] = graphEditor;
    }
    // Has to come after the loop, because it hands the axis to the graph editors stored in
    // harmonicEditors.
    RebuildHarmonicAxis();
    ConnectListenerRelay();
}

// Ties the typed events to the numbered ones. The template argument is the number under which the
// relay reports, the same number AddListener files its listeners under, so a wrong pairing here
// would call the wrong group of listeners.
void YSignalGeneratorEditor::ConnectListenerRelay()
{
    onMainChange.Connect<&ListenerRelay::OnNotify<ShapeEvent>>(&relay_);
    onStepChange.Connect<&ListenerRelay::OnItem<StepEvent>>(&relay_);
    onStepTypeChange.Connect<&ListenerRelay::OnItem<StepTypeEvent>>(&relay_);
    onOperationsChange.Connect<&ListenerRelay::OnNotify<TransformationEvent>>(&relay_);
    onPhaseChange.Connect<&ListenerRelay::OnNotify<PhaseEvent>>(&relay_);
    onHarmonicLevelChange.Connect<&ListenerRelay::OnItem<ShapeHarmonicLevelEvent>>(&relay_);
    onHarmonicPhaseChange.Connect<&ListenerRelay::OnItem<ShapeHarmonicPhaseEvent>>(&relay_);
    onHarmonicsGeneratorChange.Connect<&ListenerRelay::OnNotify<GeneratorEvent>>(&relay_);
    onMagnitudeBarChange.Connect<&ListenerRelay::OnItem<HarmonicLevelEvent>>(&relay_);
    onPhaseBarChange.Connect<&ListenerRelay::OnItem<HarmonicPhaseEvent>>(&relay_);
    onChange.Connect<&ListenerRelay::OnNotify<ChangeEvent>>(&relay_);
}

// An event number out of range or a null listener is ignored. There is no test for duplicates, so
// a listener added twice for one event is called twice.
void YSignalGeneratorEditor::AddListener(Event event, YModulationEditorListener* listener)
{
    if (event >= 0 && event < EventCount && listener != nullptr)
        listeners_[event].Add(listener);
}

// Takes out the first match only; a listener that was added twice needs two calls. Removing one
// that is not in the list does nothing.
void YSignalGeneratorEditor::RemoveListener(Event event, YModulationEditorListener* listener)
{
    if (event < 0 || event >= EventCount)
        return;
    YArray<YModulationEditorListener*>& list = listeners_[event];
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (list[i] == listener) {
            list.RemoveAt(i);
            return;
        }
}

void YSignalGeneratorEditor::RelayEvent(int32_t event, int32_t index)
{
    // A listener may remove itself while it runs.
    YArray<YModulationEditorListener*> now = listeners_[event];
    // The loop runs over the copy, so changes to the list take effect from the next event on. A
    // listener removed by another one during this loop is still called once more and has to stay
    // alive until then.
    for (YModulationEditorListener* listener : now)
        listener->OnModulationEditorEvent(event, index);
}

// Passes a layout request on to the window that belongs to the given control; ShapeControl stands
// for the advanced settings window. Other values are ignored, and so is a request for a window
// that has not been opened, since each helper tests its pointer.
void YSignalGeneratorEditor::UpdateInnerLayout(InnerControl control)
{
    if (control == ShapeControl)
        UpdateAdvancedLayout();
    else if (control == StepSequencerControl)
        UpdateStepSequencerLayout();
    else if (control == HarmonicsControl)
        UpdateHarmonicsLayout();
}

// The menu and the windows go first, because they work on the generator and report to this editor,
// and both have to exist until they are gone. The owns flags, set where each object is created,
// decide what is deleted here.
YSignalGeneratorEditor::~YSignalGeneratorEditor()
{
    if (ownsShapeMenu != 0)
        delete shapeMenu;
    shapeMenu = nullptr;
    if (ownsHarmonicsWindow != 0)
        delete harmonicsWindow;
    if (ownsStepSequencerWindow != 0)
        delete stepSequencerWindow;
    if (ownsAdvancedWindow != 0)
        delete advancedWindow;
    // The manager was created with a pointer to this editor and has a handler in it, so it is
    // dropped explicitly while the editor is still whole and not left to the member destructors.
    presetManager.reset();
    // The value controls and graph editors point at members: the children go first.
    for (YGraphEditor* graphEditor : harmonicEditors)
        if (graphEditor != nullptr)
            graphEditor->defaultAxisX = nullptr;
    DeleteChildren();
}

// Adds a labelled row with the control that fits the kind: a tracker for 0 and 1, a value button
// for 2. Another kind gives null, and the row methods use the result without a test, so the editor
// has to be created with a kind from 0 to 2.
YControlValue* YSignalGeneratorEditor::AddValueControl(YControl* container, const YString& captionText,
                                                       const YString& controlName, YValue* value, bool ownsValue)
{
    YControlValue* control = nullptr;
    if (kind == 0 || kind == 1)
        control = new YTracker(container, controlName, value, ownsValue);
    else if (kind == 2)
        control = new YValueButton(container, controlName, value, ownsValue);
    else
        return nullptr;
    container->AddLabeledRow(YContentRef(YTranslate(captionText), CaptionTextFlags), control);
    return control;
}

void YSignalGeneratorEditor::AddShapeRow(YLayoutGrid* grid)
{
    // Relies on the Trackers container being the first child created in modePanels[0]. Another
    // control made in that panel before it would receive the rows instead.
    YControl* trackers = modePanels[0]->children[0];
    // The value is a member of the editor, so the control must not own it. The same holds for the
    // other three rows.
    YControlValue* control = AddValueControl(trackers, YString("Main shape"), YString("Shape"), &shapeValue, false);
    control->SetFlag(YControlValue::FlagTypingAllowed, false);
    control->onChange.Connect<&YSignalGeneratorEditor::OnValueChange>(this);
    Forward(control->onChange, onMainChange);
    // This row has no edit button, so its control is stretched over 2 columns and the extra cell
    // is counted by hand; otherwise the next row would start one cell too early. Callers pass null
    // when the row needs no stretching.
    if (grid != nullptr) {
        YLayoutGrid::SetSpans(control, 2, 1);
        grid->AddCells(1);
    }
    // The index is fixed for each row: 0 shape, 1 custom shape, 2 step sequencer, 3 smoothness.
    // ApplyShapeMenuValue refreshes the shape control through index 0.
    valueControls[0] = control;
}

// Adds the row for the depth of the drawn envelope, with a button that opens its editor. The
// button is placed through the grid, so unlike AddShapeRow this method must not be given null.
void YSignalGeneratorEditor::AddCustomShapeRow(YLayoutGrid* grid)
{
    YControl* trackers = modePanels[0]->children[0];
    envelopeDepthValue.SetValue(reference.target->envelopeDepth);
    YControlValue* control =
        AddValueControl(trackers, YString("Custom shape"), YString("EnvelopeDepth"), &envelopeDepthValue, false);
    control->onChange.Connect<&YSignalGeneratorEditor::OnValueChange>(this);
    Forward(control->onChange, onMainChange);
    auto* edit = new YButton(trackers, YString("edit"), Caption("Edit"));
    edit->layoutRatioX = 0;
    edit->onLeftClick.Connect<&YSignalGeneratorEditor::EditCustomShape>(this);
    grid->AddControl(edit);
    valueControls[1] = control;
}

// Follows the pattern of AddCustomShapeRow and needs a grid as well. Its Edit button opens a
// modeless window, so the depth can be changed while the steps are being edited.
void YSignalGeneratorEditor::AddStepSequencerRow(YLayoutGrid* grid)
{
    YControl* trackers = modePanels[0]->children[0];
    stepDepthValue.SetValue(reference.target->stepDepth);
    YControlValue* control =
        AddValueControl(trackers, YString("Step sequencer"), YString("StepDepth"), &stepDepthValue, false);
    control->onChange.Connect<&YSignalGeneratorEditor::OnValueChange>(this);
    Forward(control->onChange, onMainChange);
    auto* edit = new YButton(trackers, YString("edit"), Caption("Edit"));
    edit->layoutRatioX = 0;
    edit->onLeftClick.Connect<&YSignalGeneratorEditor::OpenStepSequencer>(this);
    grid->AddControl(edit);
    valueControls[2] = control;
}

// Laid out like the shape row: with a grid the control spans 2 columns in place of an edit button,
// and with null it keeps its single cell.
void YSignalGeneratorEditor::AddSmoothnessRow(YLayoutGrid* grid)
{
    YControl* trackers = modePanels[0]->children[0];
    smoothnessValue.SetValue(reference.target->smoothness);
    YControlValue* control =
        AddValueControl(trackers, YString("Smoothness"), YString("Smoothness"), &smoothnessValue, false);
    control->onChange.Connect<&YSignalGeneratorEditor::OnValueChange>(this);
    Forward(control->onChange, onMainChange);
    if (grid != nullptr) {
        YLayoutGrid::SetSpans(control, 2, 1);
        grid->AddCells(1);
    }
    valueControls[3] = control;
}

// Reads an optional shape name. Its index in ShapeNames becomes a whole-number position, so the
// third name gives 2.0. An absent attribute leaves the shape alone, while an unknown name throws.
void YSignalGeneratorEditor::LoadFromXml(YXmlItem* item)
{
    YControl::LoadFromXml(item);
    static const YString key("type");
    if (!item->HasAttribute(key))
        return;
    const YString type = item->GetAttribute(key);
    for (int32_t i = 0; i < YSignalGenerator::ShapeCount; ++i)
        if (type == YString::BorrowStatic(YSignalGenerator::ShapeNames[i])) {
            // The position goes into the generator and into shapeValue alike. If just the
            // generator had it, the next OnValueChange would copy the old shapeValue over it. The
            // table is not rebuilt here; Actualise does that when the control is arranged.
            reference.target->shapePosition = i;
            shapeValue.SetValue(i);
            return;
        }
    throw YException(YString("signalgeneratoreditor"), YString("Unknown signal type \"") + type + YString("\"."));
}

void YSignalGeneratorEditor::Arrange()
{
    // After the base class has placed the controls, their contents are reloaded from the
    // generator. Changes made to the generator from outside, such as a loaded state, therefore
    // show up with the next arrangement.
    YControl::Arrange();
    Actualise();
}

// Carries the state from the generator to the controls, the reverse of OnValueChange. It makes no
// NotifyChange call of its own, because refreshing the display is not an edit.
void YSignalGeneratorEditor::Actualise()
{
    YSignalGenerator* g = reference.target;
    InvalidateControl();
    // The value members are set first and the controls told to update afterwards, since the
    // controls display what these members hold.
    shapeValue.SetValue(g->shapePosition);
    envelopeDepthValue.SetValue(g->envelopeDepth);
    stepDepthValue.SetValue(g->stepDepth);
    smoothnessValue.SetValue(g->smoothness);
    for (YControlValue* control : valueControls)
        if (control != nullptr)
            control->Actualise();
    g->GenerateTable();
    InvalidateControl();
    UpdateModeView();
}

void YSignalGeneratorEditor::WriteHelp(YXmlItem* item)
{
    auto guard = LockExclusive();
    YControl::WriteHelp(item);
    item->SetAttribute(YString("controlname"), YTranslate(YString("Signal-generator editor")));
    item->SetAttribute(
        YString("control"),
        YTranslate(YString::BorrowStatic(
            "Signal-generator is an incredible way to select a custom shape. It has several predefined signal shapes "
            "you can select directly by clicking on it and selecting requested shape in menu displayed afterwards. Or "
            "you can use the main shape tracker to select a combination of adjacent signals what provides you "
            "inexhaustible number of resulting shapes. Then you can use the custom shapes to combine selected signal "
            "with anything you can draw using envelopes. You can also combine the results with a fully featured step "
            "sequencer. Smoothing may diminish abrupt edges generate from the step sequencer for example. Finally you "
            "can use advanced features to perform more complicated transformations, add harmonics and much more.")));
}

// Stores the generator in the sub-item "value" next to the state of the base class. LoadState
// looks for the same name, so the two have to be changed together.
bool YSignalGeneratorEditor::SaveState(YXmlItem* item)
{
    YControl::SaveState(item);
    reference.target->Save(*item->GetSubItem(YString("value")));
    return true;
}

void YSignalGeneratorEditor::LoadState(YXmlItem* item)
{
    YControl::LoadState(item);
    reference.target->Load(*item->GetSubItem(YString("value")));
    // The table is computed from the settings just loaded, so it has to be rebuilt or the old
    // waveform would stay. The value members still hold the old numbers at this point; Actualise
    // brings them up to date when the control is arranged.
    reference.target->GenerateTable();
}

// Common handler for the value rows, the viewer and the envelope, step sequencer and advanced
// windows. It copies all four values whichever source fired; the other sources have already
// written into the generator and just need the new table.
void YSignalGeneratorEditor::OnValueChange(YOnNotifyParams*)
{
    YSignalGenerator* g = reference.target;
    g->shapePosition = shapeValue.GetValue();
    g->envelopeDepth = envelopeDepthValue.GetValue();
    g->stepDepth = stepDepthValue.GetValue();
    g->smoothness = smoothnessValue.GetValue();
    // The table is rebuilt before the change is reported, so that whoever reacts to NotifyChange
    // already finds the new waveform.
    g->GenerateTable();
    InvalidateControl();
    NotifyChange();
}

void YSignalGeneratorEditor::OnHarmonicsChange(YOnItemParams<int>*)
{
    reference.target->GenerateTable();
    InvalidateControl();
    NotifyChange();
}

void YSignalGeneratorEditor::OnHarmonicCountChange(YOnNotifyParams*)
{
    // The graphs read the count through their pointer, but the axis labels are made for one
    // particular count, so unlike after a bar edit the axis has to be rebuilt as well.
    reference.target->GenerateTable();
    RebuildHarmonicAxis();
    InvalidateControl();
    NotifyChange();
}

void YSignalGeneratorEditor::OnModeButton(YOnNotifyParams* params)
{
    auto* sender = static_cast<YControl*>(params->sender);
    // Slot 0 is the one the constructor filled with AttachTag. A sender that is null or has no
    // such tag is ignored, because it carries no mode number.
    YTaggedSlot* tag = sender != nullptr ? sender->FindTag(0) : nullptr;
    if (tag == nullptr)
        return;
    reference.target->mode = static_cast<int32_t>(reinterpret_cast<intptr_t>(tag->pointer));
    reference.target->GenerateTable();
    UpdateModeView();
    // Switching the mode hides one page and shows the other, so the layout is computed again after
    // UpdateModeView has set the visibility.
    UpdateLayout();
    NotifyChange();
}

// Turns the waveform as it is now, with all shape settings applied, into harmonic levels and
// phases. The mode view is refreshed afterwards, so the page shown matches whatever mode the
// generator has after the conversion.
void YSignalGeneratorEditor::OnConvertToHarmonics(YOnClickParams*)
{
    YSignalGenerator* g = reference.target;
    float period[YSignalGenerator::TableSize];
    {
        // Only the copy is made under the lock. The conversion then works on the private array,
        // and the lock is free again if the generator needs it while it stores the result.
        YLockGuard guard(*g->lock, -1);
        std::copy(g->table, g->table + YSignalGenerator::TableSize, period);
    }
    g->SetHarmonicsFromWave(period);
    UpdateModeView();
    UpdateLayout();
    NotifyChange();
}

void YSignalGeneratorEditor::OnPresetLoaded(YOnNotifyParams*)
{
    UpdateLayout();
    NotifyChange();
}

void YSignalGeneratorEditor::OnRandomizeHarmonics(YOnClickParams*)
{
    uint8_t state = 0;
    GetMouseState(state);
    YSignalGenerator* g = reference.target;
    // The argument is the strength of the change: 0.1 with Ctrl held, which varies the present
    // settings slightly, and 1.0 without it.
    g->RandomizeHarmonics((state & YModifierCtrl) != 0 ? 0.1 : 1.0);
    // The order follows the data: new generator settings first, then the harmonics made from them,
    // then the table made from the harmonics. Swapping the calls would leave the display one step
    // behind.
    g->GenerateHarmonics();
    g->GenerateTable();
    InvalidateControl();
    NotifyChange();
    onHarmonicsGeneratorChange.Post(&YGlobalEventProcessor(), YOnNotifyParams{nullptr, this});
}

void YSignalGeneratorEditor::EditCustomShape(YOnClickParams*)
{
    YSignalGenerator* g = reference.target;
    // The window lives on the stack and edits the generator's envelope in place. ShowModal blocks
    // until it is closed, so the window and its connections end with this function.
    YEnvelopeEditor window(YString("signalenvelopeeditor"), YTranslate(YString("Edit signal shape")), &g->envelope);
    // The generator reads its envelope under its own lock while it generates.
    window.graph.lock = g->lock;
    // The table follows each change while the window is still open, so the effect of the drawing
    // can be judged before it is confirmed.
    window.onChange.Connect<&YSignalGeneratorEditor::OnValueChange>(this);
    Forward(window.onChange, onEnvelopeChange);
    window.ShowModal(this);
    // A cancelled edit has restored the envelope: the table follows it either way.
    g->GenerateTable();
    InvalidateControl();
}

void YSignalGeneratorEditor::OpenStepSequencer(YOnClickParams*)
{
    // Only one step sequencer window exists at a time, and a second click replaces it. The pointer
    // is cleared right away so that UpdateStepSequencerLayout cannot reach the deleted window
    // while the new one is being built.
    if (ownsStepSequencerWindow != 0)
        delete stepSequencerWindow;
    stepSequencerWindow = nullptr;
    YSignalGenerator* g = reference.target;
    // The window is given the addresses of the step count and the step values, so it changes the
    // generator directly. OnValueChange then has no steps to copy and just rebuilds the table.
    auto* window = new YStepSequencerEditor(YString("StepSequencerEditor"), YTranslate(YString("Step sequencer")),
                                            &g->stepCount, g->stepValue, g, this);
    stepSequencerWindow = window;
    ownsStepSequencerWindow = 1;
    window->onChange.Connect<&YSignalGeneratorEditor::OnValueChange>(this);
    window->ShowModeless(this);
}

void YSignalGeneratorEditor::ShowAdvancedSettings(YOnClickParams*)
{
    // The new window is built before the old one is deleted. If its constructor throws,
    // advancedWindow and its flag still describe the old window, which stays usable.
    auto* window = new YSignalGeneratorEditorAdvanced(reference.target, this);
    window->onChange.Connect<&YSignalGeneratorEditor::OnValueChange>(this);
    window->onHarmonicChange.Connect<&YSignalGeneratorEditor::OnAdvancedHarmonicChange>(this);
    if (ownsAdvancedWindow != 0)
        delete advancedWindow;
    advancedWindow = window;
    ownsAdvancedWindow = 1;
    window->ShowModeless(this);
}

void YSignalGeneratorEditor::ShowHarmonicsGenerator(YOnClickParams*)
{
    // The window shares the editor's kind, and its constructor throws for a kind outside 0 to 2.
    // As that happens before the old window is deleted, the old one survives the exception.
    auto* window = new YSignalGeneratorEditorHarmonicsGenerator(reference.target, this, kind);
    if (ownsHarmonicsWindow != 0)
        delete harmonicsWindow;
    harmonicsWindow = window;
    ownsHarmonicsWindow = 1;
    // The constructor has already handed this editor to the window's base class as its parent, so
    // KeepOwner is passed here, while the advanced window is built without a parent and gets
    // `this` when it is shown.
    window->ShowModeless(KeepOwner);
}

void YSignalGeneratorEditor::OnAdvancedHarmonicChange(YOnNotifyParams* params)
{
    auto* sender = static_cast<YControl*>(params->sender);
    YTaggedSlot* tag = sender != nullptr ? sender->FindTag(0) : nullptr;
    if (tag == nullptr)
        return;
    // The tag holds twice the harmonic's index, plus 1 for a phase. A tag of 5 is odd and 5 / 2 =
    // 2, so it reports the phase at index 2, which the advanced window labels as harmonic 4.
    const auto v = static_cast<int32_t>(reinterpret_cast<intptr_t>(tag->pointer));
    YEvent<YOnItemParams<int>>& event = v % 2 == 0 ? onHarmonicLevelChange : onHarmonicPhaseChange;
    event.FireNow(YOnItemParams<int>{nullptr, this, v / 2});
}

// Derives the pressed button, the visible page and the state of the convert button from the
// generator's mode alone. It has to be called after each change of the mode. A mode other than 0
// or 1 would hide both pages.
void YSignalGeneratorEditor::UpdateModeView()
{
    const int32_t mode = reference.target->mode;
    for (int32_t m = 0; m < 2; ++m) {
        if (modeButtons[m] != nullptr)
            modeButtons[m]->SetSwitched(mode == m);
        if (modePanels[m] != nullptr)
            modePanels[m]->SetVisible(mode == m);
    }
    // Converting to harmonics starts from a shape, so the button works on the shape page only.
    if (convertButton != nullptr)
        convertButton->SetEnabled(mode == 0);
}

// Detaches the axis from both graph editors, relabels it and attaches it again, so that no editor
// refers to the axis while its labels are being replaced.
void YSignalGeneratorEditor::RebuildHarmonicAxis()
{
    for (YGraphEditor* graphEditor : harmonicEditors)
        if (graphEditor != nullptr)
            graphEditor->defaultAxisX = nullptr;
    harmonicAxis.ClearLabels();
    // The count comes from the generator and may have been loaded from stored state, so it is
    // clamped again here. The lower limit of 1 also keeps the division below away from zero.
    const int32_t n = std::clamp(reference.target->harmonics.count, 1, YSignalGenerator::MaxHarmonics);
    // Both ends get a label, so there is one label more than there are harmonics. A count of 4
    // puts the labels 0 to 4 at 0, 0.25, 0.5, 0.75 and 1.
    for (int32_t i = 0; i <= n; ++i)
        harmonicAxis.AddLabel(double(i) / n, YContentRef(YString::FromInt(i), CaptionTextFlags));
    for (YGraphEditor* graphEditor : harmonicEditors)
        if (graphEditor != nullptr)
            graphEditor->defaultAxisX = &harmonicAxis;
    InvalidateControl();
}

void YSignalGeneratorEditor::UpdateAdvancedLayout()
{
    if (advancedWindow != nullptr)
        advancedWindow->UpdateLayout();
}

void YSignalGeneratorEditor::UpdateStepSequencerLayout()
{
    if (stepSequencerWindow != nullptr)
        stepSequencerWindow->UpdateLayout();
}

void YSignalGeneratorEditor::UpdateHarmonicsLayout()
{
    if (harmonicsWindow != nullptr)
        harmonicsWindow->UpdateLayout();
}

// --- Signal type menu ---

YBitmap* YSignalGeneratorEditor::GetThumbnail(int32_t shape, YControl* styleOwner)
{
    // A thumbnail is drawn once per shape and then reused, so it keeps the colours of the first
    // style owner it was drawn for. The editor keeps ownership of the bitmap; callers get a plain
    // pointer and have to pass a valid shape index.
    if (thumbnails[shape])
        return thumbnails[shape].get();
    auto bitmap = std::make_unique<YBitmap>(ThumbnailWidth, ThumbnailHeight, true);
    YDrawerToYBitmap drawer(bitmap.get());
    YColor c;
    styleOwner->GetStateColor(c, 1);
    // The background is the state colour with alpha 0, and the line is its inverse, so the two
    // contrast in light and dark styles. Both pass the channels in the same order; a channel of
    // 200 in the background becomes 55 in the line.
    bitmap->Fill(YColor(c.blue, c.green, c.red, 0).GetValue());
    const YColor line(static_cast<uint8_t>(255 - c.blue), static_cast<uint8_t>(255 - c.green),
                      static_cast<uint8_t>(255 - c.red), c.alpha);
    const float* period = YSignalGeneratorShapes::GetShape(shape);
    YArray<YVector2DT<double>> points;
    for (int32_t i = 0; i < ThumbnailWidth; ++i) {
        // Multiplying before dividing matters with integers: i / ThumbnailWidth alone would be 0
        // for each column. Since i stays below ThumbnailWidth, the index stays below TableSize.
        const float v = period[(YSignalGenerator::TableSize * i) / ThumbnailWidth];
        // Row 12 is the zero line, with 12 rows for each direction. A sample of 0.5 gives 6, so
        // the bar runs from row 6 to row 12 and the curve passes through 6.0; a sample of -1
        // reaches down to row 24.
        const float yv = 12.0f * v;
        const auto h = static_cast<int32_t>(yv);
        drawer.FillRectangle({i, std::min(12, 12 - h), i, std::max(12, 12 - h)}, line, YColorOp::Overlay);
        points.Add({double(i), 12.0 - yv});
    }
    drawer.DrawPolyline(points, line, YColorOp::Overlay);
    thumbnails[shape] = std::move(bitmap);
    return thumbnails[shape].get();
}

void YSignalGeneratorEditor::ShowShapeMenu(YOnClickParams*)
{
    // The menu of the previous call is replaced and not reused. From here on the editor owns the
    // new menu through shapeMenu and ownsShapeMenu, and its destructor deletes it.
    YReplaceHeldMenu(shapeMenu, nullptr, YString("SignalTypeMenu"));
    ownsShapeMenu = 1;
    shapeMenu->SetColumnCount(2);
    for (int32_t s = 0; s < YSignalGenerator::ShapeCount; ++s) {
        // The bitmap belongs to the thumbnail cache of the editor, which deletes the menu early in
        // its destructor, while the cache still exists.
        YBitmap* thumbnail = GetThumbnail(s, shapeMenu);
        const YString text = YString::BorrowStatic(YSignalGenerator::ShapeNames[s]);
        // The value of the item is the shape index, which ApplyShapeMenuValue uses directly as the
        // shape position. The two command items below need values outside that range.
        shapeMenu->AddItem(new YMenuItem(YContentHolder::FromTextAndBitmap(&text, thumbnail, 0), s));
    }
    shapeMenu->AddSeparator();
    shapeMenu->AddSeparator();
    shapeMenu->AddItem(new YMenuItem(YTranslate(YString("Presets")),
                                     YTranslate(YString("Shows preset manager window.")), 38, MenuPresets));
    shapeMenu->AddItem(new YMenuItem(YTranslate(YString("Randomize")),
                                     YTranslate(YString("Generates random settings using presets.")), 38,
                                     MenuRandomize));
    // The menu is modeless, so this method returns before anything is chosen. The choice is picked
    // up when the menu closes, from the menu object that shapeMenu still holds.
    shapeMenu->onClose.Connect<&YSignalGeneratorEditor::OnShapeMenuChoice>(this);
    shapeMenu->ShowModeless(this);
}

void YSignalGeneratorEditor::OnShapeMenuChoice(YOnNotifyParams*)
{
    if (shapeMenu != nullptr)
        ApplyShapeMenuValue(shapeMenu->chosenValue);
}

// Handles a menu result, be it a command or a shape. Both commands are dealt with before the shape
// range is checked, so their numbers cannot end up as a shape position. A value outside the range
// from 0 to MenuRandomize changes nothing.
void YSignalGeneratorEditor::ApplyShapeMenuValue(int32_t value)
{
    if (value < 0 || value > MenuRandomize)
        return;
    if (value == MenuPresets) {
        if (presetManager)
            presetManager->ShowPresetWindow();
        return;
    }
    if (value == MenuRandomize) {
        if (presetManager)
            presetManager->Randomize();
        return;
    }
    // Numbers that are neither a command nor the index of a shape end here.
    if (value >= YSignalGenerator::ShapeCount)
        return;
    if (shapeValue.GetValue() != value)
        shapeValue.SetValue(value);
    if (valueControls[0] != nullptr)
        valueControls[0]->Actualise();
    // The generator is written directly and not through OnValueChange. shapeValue was set to the
    // same number above, because the next edit of any row copies it into the generator again.
    reference.target->shapePosition = value;
    reference.target->GenerateTable();
    InvalidateControl();
    NotifyChange();
}

// --- Advanced settings window ---

namespace {

// The tracker is told to own the value, so callers pass a freshly allocated one and must not
// delete it or hand it to a second control.
YTracker* AddTracker(YControl* container, const char* controlName, const char* label, YValue* value)
{
    auto* tracker = new YTracker(container, YString::BorrowStatic(controlName), value, true);
    container->AddLabeledRow(YContentRef(YTranslate(YString::BorrowStatic(label)), YControl::CaptionTextFlags),
                             tracker);
    return tracker;
}

void FillAudioFilter(YFileFilterList& filters)
{
    YArray<YString> extensions;
    // Splits into wav, mp3 and flac. Empty pieces are skipped below, so a doubled or trailing
    // semicolon in the list would not add a blank extension.
    YString("wav;mp3;flac").Split(u';', extensions);
    YFileFilter* filter = filters.Add(YTranslate(YString("Audio files")));
    for (int32_t i = 0; i < extensions.GetCount(); ++i)
        if (extensions[i].GetLength() > 0)
            filter->AddExtension(extensions[i]);
}

// The chosen path of an open dialog, or empty when it was not confirmed.
YString AskAudioFile(YControl* owner, const char* title)
{
    // The dialog is given the address of this list. As the list is declared first, it is destroyed
    // after the dialog and stays valid for as long as the dialog can use it.
    YFileFilterList filters;
    FillAudioFilter(filters);
    YFileDialog dialog(YString("AudioFileAnalysis"), false, YTranslate(YString::BorrowStatic(title)), &filters,
                       YString(), 0);
    if (dialog.ShowModal(owner) != 1)
        return YString();
    return dialog.GetFileName();
}

} // namespace

// The controls of this window are bound straight to the fields of the generator, so an edit is
// already stored when its event goes out, and the listener just has to recompute the table.
// `editor` may be null; the operation events then go to this window's onChange only.
YSignalGeneratorEditorAdvanced::YSignalGeneratorEditorAdvanced(YSignalGenerator* edited, YSignalGeneratorEditor* editor)
    : YWindow(nullptr, YString("AdvancedShapeEditor"), YTranslate(YString("Advanced settings")), 1), generator(edited)
{
    minimalClientWidth = 300;
    saveSubControlState = 0;
    AddOkCancelButtons(this, false);
    auto* container = new YContainer(this, YString("Container"));
    (new YLayoutTop(this))->AddControl(container);
    auto* containerTop = new YLayoutTop(container);
    // Passes a control's changes to the window's onChange and, for the shape operations, also to
    // onOperationsChange of the editor. The sample depth is not an operation and passes false.
    const auto forwardChange = [&](YControl* control, bool operation) {
        Forward(control->onChange, onChange);
        if (operation && editor != nullptr)
            Forward(control->onChange, editor->onOperationsChange);
    };

    customSamplePanel = new YPanel(container, YString("CustomSample"), true);
    customSamplePanel->SetCaption(YTranslate(YString("Custom sample")), CaptionNormal);
    // Without a loaded sample the controls inside the panel are disabled, as there is nothing to
    // mix in. LoadSampleFrom sets the field to 1 once a sample is in place.
    customSamplePanel->passesEnabledToChildren = generator->hasCustomSample ? 1 : 0;
    customSamplePanel->SetHelpText(YTranslate(YString::BorrowStatic(
        "<name>Custom sample panel</name> contains paramters of the custom sample you can load and mix with the "
        "other sources.")));
    containerTop->AddControl(customSamplePanel);
    auto* depthValue = new YValuePercents(YValueBinding<double>(&generator->customSampleDepth), 0.0, 1.0);
    depthValue->SetDefault(0.0);
    forwardChange(AddTracker(customSamplePanel, "Depth", "Depth", depthValue), false);
    auto* load = new YCaptionButton(YString("Load"), YContentRef(YTranslate(YString("Load sample")), 0), false);
    load->onClick.Connect<&YSignalGeneratorEditorAdvanced::OnLoadSample>(this);
    customSamplePanel->AddLinkedParameter(load);

    auto* shape = new YPanel(container, YString("Shape"), true);
    shape->SetCaption(YTranslate(YString("Shape")), CaptionNormal);
    shape->SetHelpText(YTranslate(
        YString::BorrowStatic("<name>Shape panel</name> contains paramters modifying shape of the signal.")));
    containerTop->AddControl(shape);
    YSignalGenerator::Operations& op = generator->operations;
    const auto operation = [&](const char* controlName, const char* label, YValue* value) {
        // The operations use different value classes but share this numeric base. The cast is
        // unchecked, so only values derived from it may be passed. Each operation has 0 as its
        // default.
        static_cast<YValueNumber<double, double, 0, 0>*>(value)->SetDefault(0.0);
        forwardChange(AddTracker(shape, controlName, label, value), true);
    };
    // This is the same field the viewer changes by dragging, with the same range from -1 to 1 that
    // SetPhase clamps to.
    operation("Phase", "Phase", new YValueDegreesFrom01(YValueBinding<double>(&op.phase), -1.0, 1.0));
    operation("Skew", "Skew", new YValuePercents(YValueBinding<double>(&op.skew), -1.0, 1.0));
    operation("FullSkew", "Full skew", new YValuePercents(YValueBinding<double>(&op.fullSkew), -1.0, 1.0));
    operation("Halve", "Halve", new YValuePercents(YValueBinding<double>(&op.halve), -1.0, 1.0));

    auto* harmonicsPanel = new YPanel(container, YString("Harmonics"), true);
    harmonicsPanel->SetCaption(YTranslate(YString("Harmonics")), CaptionNormal);
    harmonicsPanel->SetHelpText(YTranslate(
        YString::BorrowStatic("<name>Harmonics panel</name> lets you add separate harmonics of the original signal.")));
    containerTop->AddControl(harmonicsPanel);
    auto* grid = new YLayoutGrid(harmonicsPanel, 3, 0);
    // The seven harmonics 2 to 8 are stored at the indices 0 to 6. Each grid row holds three
    // cells: the label, the level and the phase.
    for (int32_t n = 2; n <= 8; ++n) {
        const int32_t index = n - 2;
        auto* level = new YValuePercents(YValueBinding<double>(&op.harmonic[index]), -1.0, 1.0);
        level->SetDefault(0.0);
        auto* levelTracker = new YTracker(harmonicsPanel, YString::FromInt(n), level, true);
        harmonicsPanel->AddLabeledRow(YContentRef(YString::FromInt(n), CaptionTextFlags), levelTracker);
        // The tag tells OnAdvancedHarmonicChange which tracker moved, even numbers for levels and
        // odd ones for phases. Harmonic 5 has index 3, so its level gets 6 and its phase gets 7.
        // Both ends of this scheme have to be changed together.
        levelTracker->AttachTag(0, 1, reinterpret_cast<void*>(static_cast<intptr_t>(2 * index)));
        Forward(levelTracker->onChange, onHarmonicChange);
        auto* phase = new YValueDegreesFrom01(YValueBinding<double>(&op.harmonicPhase[index]), 0.0, 1.0);
        phase->SetDefault(0.0);
        auto* phaseTracker = new YTracker(harmonicsPanel, YString::FromInt(n) + YString("phase"), phase, true);
        grid->AddControl(phaseTracker);
        phaseTracker->AttachTag(0, 1, reinterpret_cast<void*>(static_cast<intptr_t>(2 * index + 1)));
        Forward(phaseTracker->onChange, onHarmonicChange);
    }

    auto* horizontal = new YLayoutHorizontal(this);
    // Makes one envelope editor with its enable switch. `made` refers to the member pointer, so
    // the lambda also fills transformEditor and amplitudeTransformEditor, which
    // UpdateTransformEditors needs later.
    const auto transform = [&](YEnvelopeEditorControl*& made, YEnvelope* envelope, const char* controlName,
                               const char* title, const char* help, bool* enable) {
        made = new YEnvelopeEditorControl(this, YString::BorrowStatic(controlName), envelope);
        // The generator reads its envelopes under its own lock while it generates.
        made->graph.lock = generator->lock;
        made->SetCaption(YTranslate(YString::BorrowStatic(title)), CaptionSmall);
        Forward(made->onChange, onChange);
        made->SetHelpText(YTranslate(YString::BorrowStatic(help)));
        horizontal->AddControl(made);
        // The switch edits the generator's bool through a byte binding, so only 0 and 1 may be
        // written through it.
        auto* button = new YCaptionButton(YString("Enabled"), YContentRef::WithStdIcon(YString("enable"), 0, 1), true,
                                          YValueBinding<uint8_t>(reinterpret_cast<uint8_t*>(enable)));
        made->AddLinkedParameter(button);
        // Connected by hand because onClick carries other parameters than onChange, while the
        // Forward helper needs the same type on both sides. A click thus reports the change and,
        // through the next connection, also updates the enabled state of the editors.
        button->onClick.Connect(YHandlerNoAdditionals{&onChange, 0, &YEvent<YOnNotifyParams>::Forward});
        button->onClick.Connect<&YSignalGeneratorEditorAdvanced::OnTransformSwitch>(this);
    };
    transform(transformEditor, &op.transform, "Transform", "Shape transformation",
              "<name>Shape transformation graph</name> lets you perform arbitrary modification on the graph shape. Y "
              "axis represents position in the source signal attached to position in the target signal.",
              &op.transformEnable);
    transform(amplitudeTransformEditor, &op.amplitudeTransform, "AmplitudeTransform", "Amplitude transformation",
              "<name>Amplitude transformation graph</name> lets you perform arbitrary modification on the graph "
              "amplitude. X axis represents original values, Y axis defines resulting values.",
              &op.amplitudeTransformEnable);
    // Sets the initial state from the stored flags. It uses both envelope editors without a null
    // test and so has to follow both calls above.
    UpdateTransformEditors();
}

YSignalGeneratorEditorAdvanced::~YSignalGeneratorEditorAdvanced()
{
    // The controls forward their events to onChange and onHarmonicChange, which are members of
    // this window, so the controls are deleted while those members still exist.
    DeleteChildren();
}

// Copies the two enable flags into the envelope editors and lays them out again so that the change
// shows. It is needed after each change of a flag, because the editors do not read the flags
// themselves.
void YSignalGeneratorEditorAdvanced::UpdateTransformEditors()
{
    transformEditor->passesEnabledToChildren = generator->operations.transformEnable ? 1 : 0;
    transformEditor->UpdateLayout();
    amplitudeTransformEditor->passesEnabledToChildren = generator->operations.amplitudeTransformEnable ? 1 : 0;
    amplitudeTransformEditor->UpdateLayout();
}

void YSignalGeneratorEditorAdvanced::OnTransformSwitch(YOnItemParams<YCaptionButton*>*)
{
    UpdateTransformEditors();
}

void YSignalGeneratorEditorAdvanced::OnLoadSample(YOnItemParams<YCaptionButton*>*)
{
    // LoadSampleFrom reports its own failures, so this handler covers an exception thrown while
    // the dialog is prepared or shown. A cancelled dialog gives an empty path and changes nothing.
    try {
        const YString path = AskAudioFile(this, "Load custom sample");
        if (path.GetLength() > 0)
            LoadSampleFrom(path);
    } catch (const YException& e) {
        ShowErrorMessage(YContentRef(e.GetMessage(), CaptionTextFlags), this);
    }
}

void YSignalGeneratorEditorAdvanced::LoadSampleFrom(const YString& path)
{
    try {
        // The file is loaded into a local sample first. If Load throws, SetCustomSample is not
        // reached and the generator keeps the sample it had; the panel is likewise enabled only
        // after success.
        YAudioSample sample;
        sample.Load(path);
        generator->SetCustomSample(sample);
        generator->GenerateTable();
        customSamplePanel->passesEnabledToChildren = 1;
        UpdateLayout();
        NotifyChange();
    } catch (const YException& e) {
        ShowErrorMessage(YContentRef(e.GetMessage(), CaptionTextFlags), this);
    }
}

// --- Harmonics generator window ---

YControlValue* YSignalGeneratorEditorHarmonicsGenerator::AddValueControl(YControl* container, int32_t kind,
                                                                         const YContentRef& label,
                                                                         const YString& controlName, YValue* value,
                                                                         bool ownsValue)
{
    // Here kind 1 means a knob, whereas the editor's method of the same name gives it a tracker.
    // An unknown kind would return null, but the constructor has refused it before any control is
    // made.
    if (kind == 0) {
        auto* tracker = new YTracker(container, controlName, value, ownsValue);
        container->AddLabeledRow(label, tracker);
        return tracker;
    }
    if (kind == 1) {
        auto* knob = new YKnob(container, controlName, value, ownsValue);
        knob->SetContent(label);
        const int32_t layoutCount = container->layouts.GetCount();
        // Consecutive knobs share a grid: if the container's newest layout is a grid it is used
        // again, otherwise the cast gives null and a new one with 2 columns is made.
        auto* grid = layoutCount > 0 ? dynamic_cast<YLayoutGrid*>(container->layouts[layoutCount - 1]) : nullptr;
        if (grid == nullptr)
            grid = new YLayoutGrid(container, 2, 0);
        // Spans are set once the grid holds the knob: adding a child resets them.
        grid->AddControl(knob);
        YLayoutGrid::SetSpans(knob, 2, 1);
        // The knob spans both columns, so each knob fills a row. The span takes one cell more than
        // the knob itself, and that cell is counted here.
        grid->AddCells(1);
        return knob;
    }
    if (kind == 2) {
        auto* button = new YValueButton(container, controlName, value, ownsValue);
        container->AddLabeledRow(label, button);
        return button;
    }
    return nullptr;
}

// Works directly on the harmonics settings of the generator: the value bindings, the position
// marker and the two sample pointers all lead into it, so the generator has to outlive the window.
// Each setting change ends in Regenerate. `opener` may be null, and then nothing is forwarded to
// an editor.
YSignalGeneratorEditorHarmonicsGenerator::YSignalGeneratorEditorHarmonicsGenerator(YSignalGenerator* edited,
                                                                                   YSignalGeneratorEditor* opener,
                                                                                   int32_t kind)
    : YWindow(opener, YString("YSignalGeneratorHarmonicsGenerator"), YString(), 1), generator(edited), editor(opener),
      analysedSample(&edited->harmonics.sample), periodSample(&edited->harmonics.samplePeriod)
{
    // AddValueControl returns null for another kind, and addSettings uses its result without a
    // test. The check stands before the first child is made, because an exception in a constructor
    // means that this class's destructor, which deletes the children, does not run.
    if (kind < 0 || kind > 2)
        throw YException(YString("YSignalGeneratorEditorHarmonicsGenerator"), YString("Invalid value control kind."));
    SetCaption(YTranslate(YString("Harmonics generator")), CaptionNormal);
    SetHelpText(YTranslate(YString::BorrowStatic(
        "<name>Harmonics generator</name> is a powerful tool, that can generate various harmonics-based timbres and "
        "even analyze a sample file and extract harmonics from it.")));
    saveSubControlState = 0;
    AddCloseButton(this);
    YSignalGenerator::HarmonicsSettings& h = generator->harmonics;

    // One row of the tables below. The upper limit is 1.0 for each setting and is therefore not
    // listed. `bound` points into the generator, so the control edits the stored number itself.
    struct Setting
    {
        const char* name;
        const char* caption;
        double minimum;
        double def;
        double* bound;
        const char* help;
    };
    // Creates one control per table row. The count is passed by hand and has to match the length
    // of the table, since a larger one would read past its end.
    const auto addSettings = [&](YPanel* panel, const Setting* settings, int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            const Setting& s = settings[i];
            auto* value = new YValuePercents(YValueBinding<double>(s.bound), s.minimum, 1.0);
            value->SetDefault(s.def);
            YControlValue* control = AddValueControl(
                panel, kind, YContentRef(YTranslate(YString::BorrowStatic(s.caption)), CaptionTextFlags),
                YString::BorrowStatic(s.name), value, true);
            // A change recomputes everything through OnSettingChange. The second connection, made
            // when there is an editor, also reports it as a change of the harmonics generator to
            // the editor's listeners.
            control->onChange.Connect<&YSignalGeneratorEditorHarmonicsGenerator::OnSettingChange>(this);
            control->SetHelpText(YTranslate(YString::BorrowStatic(s.help)));
            if (editor != nullptr)
                Forward(control->onChange, editor->onHarmonicsGeneratorChange);
        }
    };

    auto* top = new YLayoutTop(this);
    auto* generatorPanel = new YPanel(this, YString("Generator"), true);
    generatorPanel->SetCaption(YTranslate(YString("Generator")), CaptionNormal);
    generatorPanel->SetHelpText(YTranslate(YString::BorrowStatic(
        "<name>Generator panel</name> contains parameters of the harmonics generator. By touching any of the "
        "parameters, the harmonics are changed, however only <reference>Random seed</reference> button changes the "
        "structure completely. Other parameters can be used to tweak the results.")));
    top->AddControl(generatorPanel);
    const Setting generatorSettings[] = {
        {"Harmonicity", "Harmonicity", -1.0, 0.5, &h.harmonicity,
         "<name>Harmonicity</name> controls the ratio between natural harmonics and those, which sound "
         "disharmonically (despite the title \"harmonics\"). Assuming 1st harmonic is the fundamental, 2nd harmonic "
         "is 1 octave above, 4th is 2 octaves above, both can be considered very natural. 3rd harmonic is a 1 octave "
         "and 5th above the fundamental, and is still pretty harmonic, but less than octaves. 5th harmonic is 2 "
         "octaves and major 3rd above the fundamental. Such a tone may sound very disharmonic in minor scales for "
         "example. Higher harmonics are often very disharmonic and create a typical ringing timbres. <p>When "
         "harmonicity parameter is set to 100%, only octaves are allowed. By lowering the value more and more "
         "disharmonic harmonics are created and with 0% all frequencies are allowed. For values below 0% "
         "disharmonics are preferred, hence you can expect more ringing timbres."},
        {"Slope", "Slope", -1.0, -0.5, &h.slope,
         "<name>Slope</name> defines the amount of higher harmonics compared to lower ones. When 0%, the higher "
         "harmonics have the same levels as lower ones. Typically you use values below 0%, which attenuates the "
         "higher harmonics making the resulting sound darker. Similarly values above 0% make the sound brighter."},
        {"Fullness", "Fullness", 0.0, 0.5, &h.fullness,
         "<name>Fullness</name> controls the number of generated harmonics. With values around 0% the resulting "
         "timbers will contain only a few harmonics making the sound clear. Higher values increase number of "
         "harmonics making the timbre rich."},
        {"FundamentalMinimum", "Fundamental minimum", 0.0, 0.75, &h.fundamentalMinimum,
         "<name>Fundamental minimum</name> controls the minimum level of the fundamental (1st harmonic). Most sounds "
         "have the fundamental very strong as it carries the pitch."},
    };
    addSettings(generatorPanel, generatorSettings, 4);
    auto* newSeed = new YButton(generatorPanel, YString("NewSeed"), Caption("Random seed"));
    newSeed->onLeftClick.Connect<&YSignalGeneratorEditorHarmonicsGenerator::OnNewSeed>(this);
    (new YLayoutTop(generatorPanel))->AddControl(newSeed);
    newSeed->SetHelpText(YTranslate(YString::BorrowStatic(
        "<name>Random seed button</name> generates a new series of harmonics. Pressing this button will create a "
        "whole new timbre.")));

    auto* postPanel = new YPanel(this, YString("PostProcessor"), true);
    postPanel->SetCaption(YTranslate(YString("Post-processor")), CaptionNormal);
    postPanel->SetHelpText(YTranslate(YString::BorrowStatic(
        "<name>Post-processor panel</name> contains parameters of the harmonics post-processor. The generator and "
        "sample analyzer first create a series of harmonics, the timbre. These harmonics are mixed depending on the "
        "<reference>Sample ratio</reference> parameter. After that the post-processor is engaged, which can further "
        "transform the harmonics in several ways.")));
    top->AddControl(postPanel);
    const Setting postSettings[] = {
        {"Sharpen", "Sharpen", -1.0, 0.0, &h.sharpen,
         "<name>Sharpen</name> is a sort of soft compression/expanding unit. Values below 0% increase the level of "
         "silent harmonics, while values above 0% increase their level."},
        {"Noise", "Noise", 0.0, 0.0, &h.noise,
         "<name>Noise</name> defines amount of noise added to the timbre. Noise can make the results dirty providing "
         "much richer timbres."},
        {"Clean", "Clean", 0.0, 0.0, &h.clean,
         "<name>Clean</name> controls the threshold of a gate. It basically attenuates or removes harmonics below this "
         "level making the output cleaner."},
        {"Compress", "Compress", 0.0, 0.0, &h.compress,
         "<name>Compress</name> smallers dynamic range of the harmonics by increasing levels of the silent ones, but "
         "keeping levels of the loud ones."},
        {"Harmonize", "Harmonize", 0.0, 0.0, &h.harmonize,
         "<name>Harmonize</name> creates additional higher harmonics from existing ones. This is especially useful "
         "to transform rich dirty disharmonic timbres into similarly rich but more harmonic timbres."},
    };
    addSettings(postPanel, postSettings, 5);

    auto* analyzer = new YPanel(this, YString("SampleAnalyzer"), true);
    SetClientControl(analyzer);
    analyzer->SetCaption(YTranslate(YString("Sample analyzer")), CaptionNormal);
    analyzer->SetHelpText(YTranslate(YString::BorrowStatic(
        "<name>Sample analyzer panel</name> contains paramters of the sample analyzer. If there is no sample loaded, "
        "the sample analyzer is turned off. Note that the samples are not stored with the plugin settings, only path "
        "to the target sample file is stored, so it can be used only on the same computer. However generated "
        "harmonics are not destroyed until you modify the settings somehow.")));
    const Setting ratio[] = {
        {"SampleRatio", "Sample ratio", 0.0, 1.0, &h.sampleRatio,
         "<name>Sample ratio</name> controls the ratio between the harmonics generator and the sample analyzer. When "
         "this is 0% the sample analyzer is disabled. When this is 100% the harmonics generator is disabled."},
    };
    addSettings(analyzer, ratio, 1);
    auto* file = new YButton(analyzer, YString("File"), Caption("Load file"));
    file->onLeftClick.Connect<&YSignalGeneratorEditorHarmonicsGenerator::OnLoadFile>(this);
    (new YLayoutTop(analyzer))->AddControl(file);
    file->SetHelpText(
        YTranslate(YString::BorrowStatic("<name>Load file button</name> lets you select a sample file to analyzer.")));

    logEdit = new YMultiLineEdit(analyzer, YString("Log"), YString(), false);
    logEdit->SetControlType(TypePanel);
    logEdit->SetOption(YEdit::ReadOnly, true);
    logEdit->preferredRows = 2;
    logEdit->layoutRatioY = 0;
    // Shows the message of the last analysis, which is part of the generator's settings.
    // Regenerate replaces the text after each run.
    logEdit->SetText(h.analysisMessage);
    (new YLayoutBottom(analyzer))->AddControl(logEdit);

    auto* row = new YLayoutHorizontal(analyzer);
    sampleEditor = new YGraphEditor(analyzer, YString("Sample"));
    sampleEditor->SetCaption(YTranslate(YString("Sample")), CaptionSmall);
    // The marker writes the analysed position straight into the settings and posts changeEvent for
    // each drag step, which leads to Regenerate. The harmonics thus follow the line while it is
    // being dragged.
    positionMarker.value = &h.samplePosition;
    positionMarker.colorIndex = StdColorRed;
    positionMarker.changeEvent.Connect<&YSignalGeneratorEditorHarmonicsGenerator::OnSettingChange>(this);
    sampleEditor->AddGraph(&positionMarker, true);
    sampleEditor->AddGraph(&sampleImage, true);
    sampleEditor->minimalClientWidth = 250;
    sampleEditor->minimalClientHeight = 150;
    sampleEditor->defaultAxisY = &percentAxis;
    sampleEditor->fullRangeY = {-1.0, 1.0};
    sampleEditor->SetOption(YGraphEditor::BottomAxis, false);
    row->AddControl(sampleEditor);
    sampleEditor->SetHelpText(YTranslate(YString::BorrowStatic(
        "<name>Sample graph</name> shows the analyzed sample and contains a position mark which shows the position in "
        "the sample which is analyzed and the harmonics are extracted from. You can drag this vertical line to "
        "specify this position.")));

    // A stored path may name anything: only a plain audio file of bounded size is read back.
    if ((analysedSample->channelCount == 0 || analysedSample->length == 0) && h.sampleFilePath.GetLength() > 0 &&
        IsLoadableStoredSample(h.sampleFilePath)) {
        // A stored file that cannot be read is passed over without a message. The window still
        // opens, and the harmonics are left as they are because nothing is regenerated here.
        try {
            analysedSample->Load(h.sampleFilePath);
        } catch (const YException&) {
        }
    }
    // An image is built only from a sample that has both channels and length. The period is tested
    // separately, since it may be present when the whole sample is not.
    if (analysedSample->channelCount > 0 && analysedSample->length > 0)
        sampleImage.Build(analysedSample, YValueBinding<YBitmap>(nullptr));
    if (periodSample->channelCount > 0 && periodSample->length > 0)
        periodImage.Build(periodSample, YValueBinding<YBitmap>(nullptr));

    periodEditor = new YGraphEditor(analyzer, YString("SamplePeriod"));
    periodEditor->SetCaption(YTranslate(YString("Period")), CaptionSmall);
    periodEditor->AddGraph(&periodImage, true);
    periodEditor->minimalClientWidth = 250;
    periodEditor->minimalClientHeight = 150;
    periodEditor->defaultAxisY = &percentAxis;
    periodEditor->fullRangeY = {-1.0, 1.0};
    periodEditor->SetOption(YGraphEditor::BottomAxis, false);
    row->AddControl(periodEditor);
    periodEditor->SetHelpText(YTranslate(
        YString::BorrowStatic("<name>Period graph</name> shows the image of one period of the analyzed signal.")));
}

YSignalGeneratorEditorHarmonicsGenerator::~YSignalGeneratorEditorHarmonicsGenerator()
{
    // The graph editors point at the member graphs and the axis: the children go first.
    DeleteChildren();
}

// Decides whether a stored path is read when the window opens. The extension is compared first,
// which needs no access to the file; then the file size has to be obtainable and within the limit.
// A file chosen in the dialog does not pass through here.
bool YSignalGeneratorEditorHarmonicsGenerator::IsLoadableStoredSample(const YString& path)
{
    const YString ext = YPath::GetExtension(path);
    static const char* const known[] = {"wav", "mp3", "flac", "aif", "aiff", "yaf"};
    bool audio = false;
    // Letter case is ignored, so "WAV" matches "wav". The list accepts more types than the filter
    // of the open dialog, which offers wav, mp3 and flac.
    for (const char* k : known)
        if (YCompareNoCaseAZ(ext, YString::BorrowStatic(k)) == 0)
            audio = true;
    if (!audio)
        return false;
    YString copy = path;
    uint64_t size = 0;
    if (!Win32FileExt::RegularFileSize(copy.GetWideChars(), size))
        return false;
    // The limit is inclusive: a file of exactly MaxStoredSampleBytes is accepted.
    return size <= MaxStoredSampleBytes;
}

// The common end of each edit in this window. GenerateHarmonics has to run first, because the
// message, the period sample and the table are all read or computed after it and would otherwise
// belong to the previous settings.
void YSignalGeneratorEditorHarmonicsGenerator::Regenerate()
{
    generator->GenerateHarmonics();
    logEdit->SetText(generator->harmonics.analysisMessage);
    periodImage.Build(periodSample, YValueBinding<YBitmap>(nullptr));
    periodEditor->InvalidateControl();
    generator->GenerateTable();
    // The editor shows the same generator, so it is repainted and reports the change as its own.
    // This comes last, when the new table is ready.
    if (editor != nullptr) {
        editor->InvalidateControl();
        editor->NotifyChange();
    }
}

void YSignalGeneratorEditorHarmonicsGenerator::OnSettingChange(YOnNotifyParams*)
{
    Regenerate();
}

void YSignalGeneratorEditorHarmonicsGenerator::OnNewSeed(YOnClickParams*)
{
    // Only the seed changes, so the other settings keep shaping the new series. The cast stores
    // the generated number as a signed 64-bit integer, the type of the setting.
    generator->harmonics.seed = static_cast<int64_t>(YGeneratorSeedSource::NextSeed());
    Regenerate();
}

void YSignalGeneratorEditorHarmonicsGenerator::OnLoadFile(YOnClickParams*)
{
    // AnalyseFile handles its own exceptions; this handler is for those from the dialog. An empty
    // path means the dialog was not confirmed.
    try {
        const YString path = AskAudioFile(this, "Analyse audio file");
        if (path.GetLength() > 0)
            AnalyseFile(path);
    } catch (const YException& e) {
        ShowErrorMessage(YContentRef(e.GetMessage(), CaptionTextFlags), this);
    }
}

void YSignalGeneratorEditorHarmonicsGenerator::AnalyseFile(const YString& path)
{
    try {
        analysedSample->Load(path);
        // The path is stored only after Load has returned, so a file that throws leaves the stored
        // path as it was. It is this path that the constructor reads back when the sample itself
        // is not in memory.
        generator->harmonics.sampleFilePath = path;
        sampleImage.Build(analysedSample, YValueBinding<YBitmap>(nullptr));
        sampleEditor->InvalidateControl();
        // Runs last because the harmonics are computed from the sample just loaded. It also
        // refreshes the log, the period graph and the editor, so nothing more has to be updated
        // here.
        Regenerate();
    } catch (const YException& e) {
        ShowErrorMessage(YContentRef(e.GetMessage(), CaptionTextFlags), this);
    }
}
