// The whole settings chain on the level rider: a state saved, loaded into a new instance and
// saved again is the same text, byte for byte.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/YStoreContext.h"
#include "core/YXmlItem.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "system/YMemoryStream.h"

namespace {

class LevelRider : public YAudioEffectPluginToAudioPluginAdapter
{
public:
    LevelRider()
    {
        Initialize(YString("YOmbrel"), YString("Maker"), &YOmbrelAudioEffectPluginInterface, YEditorSize{400, 300});
    }
    ~LevelRider() override { ClearAutomationAdapters(); }
};

std::string SaveText(YAudioPlugin& plugin)
{
    YXmlItem item(YString("settings"));
    YStoreContext context(true, &item);
    plugin.Store(context);
    YMemoryStream stream;
    item.Write(stream, false);
    stream.Seek(0, 0);
    return std::string(reinterpret_cast<const char*>(stream.GetDataAtPosition()),
                       static_cast<size_t>(stream.GetSize()));
}

void LoadText(YAudioPlugin& plugin, const std::string& text)
{
    YMemoryStream stream;
    stream.Write(text.data(), static_cast<int32_t>(text.size()));
    stream.Seek(0, 0);
    YXmlItem item;
    ASSERT_TRUE(item.Load(stream));
    YStoreContext context(false, &item);
    plugin.Store(context);
}

// A state away from every default: controllers, note controllers, the trigger, bypass, the
// block size, a channel mode and some effect values.
void Customise(LevelRider& plugin)
{
    ASSERT_TRUE(plugin.HasEffect());
    YMIDIControllers& m = plugin.midiControllers;
    YStoreRelaxed(m.controllers[2].enabled.switchValue.value, uint8_t{1});
    YStoreRelaxed(m.controllers[2].value.floatValue.value, 0.125);
    YStoreRelaxed(m.controllers[2].range.floatValue.value, 0.3);
    YStoreRelaxed(m.controllers[2].invert.switchValue.value, uint8_t{1});
    YStoreRelaxed(m.controllers[31].enabled.switchValue.value, uint8_t{1});
    YStoreRelaxed(m.noteControllers[4].enabled.switchValue.value, uint8_t{1});
    YStoreRelaxed(m.noteControllers[4].maxValue.floatValue.value, 0.75);
    m.Edit([&] {
        m.controllersEnabled = 1;
        m.noteControllersEnabled = 1;
        m.triggerEnabled = 1;
        m.triggerController = 129;
        m.triggerChannel = 3;
        m.controllers[2].targetIndex = 0;
        m.controllers[2].targetName = plugin.GetParameterID(0);
        m.controllers[2].channel = 5;
        m.controllers[2].controller = 74;
        m.controllers[2].rangeMode = YMIDIRangeModes::FullRange;
        m.controllers[31].targetName = plugin.GetParameterID(3);
        m.noteControllers[4].targetName = plugin.GetParameterID(2);
        m.noteControllers[4].mode = YMIDINoteControllerModes::SwitchAllOctaves;
        m.noteControllers[4].note = 61;
        m.noteControllers[4].channel = 16;
    });
    plugin.bypass = 1;
    plugin.interpolationBlockSize = 8;
    plugin.channelModeRequested = 4;
    plugin.SetParameter(1, 0.3, false);
    plugin.SetParameter(4, 0.9, false);
}

TEST(YAdapterSettings, SaveLoadSaveIsByteIdentical)
{
    LevelRider first;
    Customise(first);
    const std::string saved = SaveText(first);
    ASSERT_NE(saved.find("Controller2"), std::string::npos);
    ASSERT_NE(saved.find("NoteController4"), std::string::npos);

    LevelRider second;
    LoadText(second, saved);
    EXPECT_EQ(SaveText(second), saved);
    EXPECT_EQ(second.midiControllers.controllers[2].targetIndex, 0);
    EXPECT_EQ(second.midiControllers.Acquire().controllers[2].controller, 74);

    // A default instance round-trips as well.
    LevelRider plain;
    const std::string defaults = SaveText(plain);
    LevelRider third;
    LoadText(third, defaults);
    EXPECT_EQ(SaveText(third), defaults);
}

TEST(YAdapterSettings, SurroundAtTwoChannelsPerGroupIsSavedThenDropped)
{
    LevelRider first;
    ASSERT_EQ(first.channelsPerGroup, 2);
    first.channelModeRequested = 7;
    const std::string saved = SaveText(first);
    EXPECT_NE(saved.find("\"Surround\""), std::string::npos);
    EXPECT_NE(saved.find("SurroundChannelsEnable"), std::string::npos);
    EXPECT_EQ(first.channelModeRequested, 0);
    // Saving turned the mode into 0: the next save and any instance that loads it agree.
    const std::string again = SaveText(first);
    LevelRider second;
    LoadText(second, saved);
    EXPECT_EQ(second.channelModeRequested, 0);
    EXPECT_EQ(SaveText(second), again);
}

} // namespace
