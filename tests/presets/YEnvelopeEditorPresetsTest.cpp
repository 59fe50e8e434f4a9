// The envelope editors' "yenvelope" presets: the bar's arrows load a stored envelope into the
// caller's envelope and the host raises its OnChange.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gui/controls/YCaptionButton.h"
#include "gui/graphs/YEnvelopeEditor.h"
#include "gui/graphs/YGraphServices.h"
#include "support/YGraphServicesStandIn.h"
#include "presets/YPresetInstances.h"
#include "presets/YPresetTestSupport.h"
#include "support/YGuiTestKit.h"

namespace {

// Keeps the sender of each notification, so the size of the list tells how often the event was
// raised.
class Changes : public YEventTarget
{
public:
    void OnChange(YOnNotifyParams* params) { senders.push_back(params->sender); }
    std::vector<YObject*> senders;
};

// Searches only the objects linked directly to the host, not their children, and returns the first
// match or nullptr.
YCaptionButton* FindCaptionButton(YControl* host, const char* identifier)
{
    const YString wanted = YString::CopyFromAnsi(identifier);
    for (int32_t i = 0; i < host->linkedObjects.GetCount(); ++i)
        if (auto* button = dynamic_cast<YCaptionButton*>(host->linkedObjects[i]);
            button != nullptr && button->identifier == wanted)
            return button;
    return nullptr;
}

// An envelope over 0..1 with one middle point at y.
void Shape(YEnvelope& envelope, double y)
{
    // Clearing first lets the same envelope be shaped again. The middle point goes in at index 1,
    // between the two end points, which is where ExpectTheBarLoads looks for it.
    envelope.Points.Clear();
    envelope.AddEndPoints(0.0, 0.0);
    envelope.Points.Insert(1, new YEnvelopePoint(0.5, y, 0.0));
}

// The graphs' services with the presets layer's envelope manager.
class EnvelopePresets final : public YGraphServicesStandIn
{
public:
    YPresetManagerAccess* CreateEnvelopePresets(const YString& prefix, YEnvelopePresetBase* owner,
                                                YControl* host) override
    {
        return YCreateEnvelopePresetManager(prefix, owner, host);
    }
};

class YEnvelopeEditorPresetsTest : public PresetTest
{
protected:
    void SetUp() override
    {
        // The services are in place before a test body builds its editor, because the tests read
        // presetManager straight after construction.
        PresetTest::SetUp();
        presets_ = std::make_unique<EnvelopePresets>();
        Shape(envelope, 0.5);
    }
    void TearDown() override
    {
        // Queued events run while the services still exist.
        YGlobalEventProcessor().ProcessEvents();
        presets_.reset();
    }
    // Two presets of the envelope's ranges, middle points at 0.2 and 0.8.
    void StorePresets(YPresetManagerAccess* access)
    {
        // The cast is unchecked: access must come from YCreateEnvelopePresetManager and must not
        // be null, which ExpectTheBarLoads asserts first.
        auto* presets = static_cast<YEnvelopeGraphPresetManager*>(access);
        YEnvelope stored;
        Shape(stored, 0.2);
        YXmlItem root(YString("yenvelopepresets"));
        YEnvelopeGraph graph;
        // The graph is attached to the envelope once. Reshaping stored before the second
        // SavePreset is enough to make that preset hold 0.8.
        graph.SetEnvelope(&stored, false);
        graph.SavePreset(*root.AddSubItem(YString("preset")));
        Shape(stored, 0.8);
        graph.SavePreset(*root.AddSubItem(YString("preset")));
        // Written to the path the manager itself reports, so that the arrows find these two
        // presets.
        YPresets::WritePresetsFile(presets->manager.GetPresetsFilePath(), root);
    }
    void ExpectTheBarLoads(YControl* host, YPresetManagerAccess* access)
    {
        // A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_NE(access, nullptr);
        StorePresets(access);
        Changes changes;
        host->onChange.Connect<&Changes::OnChange>(&changes);
        YCaptionButton* next = FindCaptionButton(host, "presetnext");
        ASSERT_NE(next, nullptr);
        // The current preset starts as the first one.
        const std::vector<double> expected{0.8, 0.2, 0.8};
        // Two presets and three clicks: from index 0 the first click goes to index 1 (0.8), the
        // second wraps round to index 0 (0.2) and the third reaches index 1 again.
        for (size_t i = 0; i < expected.size(); ++i) {
            next->onClick.FireNow(YOnItemParams<YCaptionButton*>{nullptr, host, next});
            YGlobalEventProcessor().ProcessEvents();
            ASSERT_EQ(envelope.Points.GetCount(), 3);
            // Read from the fixture's own envelope, which shows that the load changes the caller's
            // object in place. The comparison is exact, so 0.2 and 0.8 must survive the trip
            // through the file.
            EXPECT_EQ(envelope.Points[1]->y, expected[i]) << i;
            // Exactly one notification for each click, neither missing nor doubled.
            EXPECT_EQ(changes.senders.size(), i + 1);
        }
    }

    YGuiEnvironment gui;
    // The editors get a pointer to this envelope. They are built inside the test bodies, and the
    // fixture outlives those.
    YEnvelope envelope;

private:
    std::unique_ptr<EnvelopePresets> presets_;
};

} // namespace

TEST_F(YEnvelopeEditorPresetsTest, TheBarsArrowsLoadIntoTheControlsEnvelopeAndRaiseItsOnChange)
{
    YControl window(nullptr, YString("w"));
    auto* control = new YEnvelopeEditorControl(&window, YString("control"), &envelope);
    ExpectTheBarLoads(control, control->presetManager.get());
}

TEST_F(YEnvelopeEditorPresetsTest, TheBarsArrowsLoadIntoTheWindowsEnvelopeAndRaiseItsOnChange)
{
    // Here the editor window is itself the host: its linked objects include the arrow and its
    // onChange is the one observed.
    YEnvelopeEditor editor(YString("e"), YString("E"), &envelope);
    ExpectTheBarLoads(&editor, editor.presetManager.get());
}
