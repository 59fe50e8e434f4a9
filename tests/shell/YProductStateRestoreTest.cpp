// A state restores what it says, through either format: a state saved at the defaults brings
// every parameter back to its default whatever came before, and a state whose later part
// fails to load is refused with the earlier settings back byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "YProductHosts.h"
#include "core/YStoreContext.h"
#include "core/YXmlItem.h"
#include "system/YMemoryStream.h"

namespace {

using namespace yproducthosts;

// A value away from the parameter's default, at an end of its range.
double Away(double value)
{
    return value < 0.5 ? 1.0 : 0.0;
}

class YProductStateRestore : public testing::TestWithParam<bool>
{};

TEST_P(YProductStateRestore, ADefaultStateBringsEveryParameterBack)
{
    const std::unique_ptr<Host> fresh = MakeHost(GetParam());
    const std::unique_ptr<Host> moved = MakeHost(GetParam());
    ASSERT_TRUE(fresh->Ready());
    ASSERT_TRUE(moved->Ready());
    fresh->Prepare(48000.0, 512);
    moved->Prepare(48000.0, 512);
    const std::vector<uint8_t> defaults = fresh->Save();
    const int32_t count = fresh->Plugin().GetParameterCount();
    ASSERT_GT(count, 200);
    // Every parameter moved as the processor takes host changes (the MIDI controller records
    // enabled with the rest), the host's view with it.
    for (int32_t i = 0; i < count; ++i) {
        const double away = Away(fresh->Plugin().GetParameter(i));
        moved->Plugin().SetParameter(i, away, false);
        moved->SetHostValue(i, away);
    }
    ASSERT_TRUE(moved->Load(defaults));
    int32_t differ = 0;
    for (int32_t i = 0; i < count; ++i) {
        const double expected = fresh->Plugin().GetParameter(i);
        if (moved->Plugin().GetParameter(i) != expected || moved->HostValue(i) != fresh->HostValue(i)) {
            ++differ;
            ADD_FAILURE() << moved->Plugin().GetParameterID(i).ToStdString() << ": " << moved->Plugin().GetParameter(i)
                          << " (host " << moved->HostValue(i) << "), not " << expected;
        }
    }
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(moved->Save(), defaults);
}

// The product, with one more step at the end of its settings chain that fails for a state
// that asks for it: everything before it (the shell's, the adapter's and the effect's keys,
// the controllers) has been loaded by then.
class LaterPartFails : public YCorvalenAudioEffectPlugin
{
public:
    // The automation-update thread calls into the plug-in: it ends before this part goes.
    ~LaterPartFails() override
    {
        if (AutomationUpdateRequestThread* thread = GetAutomationUpdateThread()) {
            thread->RequestStop();
            thread->Wait(-1);
        }
    }
    void StoreSettings(YStoreContext& context) override
    {
        YCorvalenAudioEffectPlugin::StoreSettings(context);
        if (context.IsLoading() && context.GetItem()->HasAttribute(YString("FailAfterSettings")))
            throw YException(YString("LaterPartFails"), YString("The rest of the state cannot be read."));
    }
};

YAudioPlugin* CreateLaterPartFails()
{
    auto* shell = new LaterPartFails();
    shell->Initialize(YString("YOmbrel"), YString("Corvalen"), &YOmbrelAudioEffectPluginInterface,
                      YEditorSize{500, 100});
    return shell;
}

// The packed state with the attribute that makes its later part fail.
std::vector<uint8_t> Failing(const std::vector<uint8_t>& state)
{
    YMemoryStream in;
    in.Write(state.data(), static_cast<int64_t>(state.size()));
    in.Seek(0, YStreamOrigin::Begin);
    YXmlItem item;
    EXPECT_TRUE(item.LoadPacked(in));
    item.SetAttribute(YString("FailAfterSettings"), int32_t{1});
    YMemoryStream out;
    item.SavePacked(out);
    out.Seek(0, YStreamOrigin::Begin);
    const uint8_t* bytes = out.GetDataAtPosition();
    return std::vector<uint8_t>(bytes, bytes + out.GetSize());
}

TEST_P(YProductStateRestore, AStateWhoseLaterPartFailsIsRefusedAndTheSettingsStay)
{
    const std::unique_ptr<Host> host = MakeHost(GetParam(), &CreateLaterPartFails);
    const std::unique_ptr<Host> other = MakeHost(GetParam(), &CreateLaterPartFails);
    ASSERT_TRUE(host->Ready());
    ASSERT_TRUE(other->Ready());
    host->Prepare(48000.0, 512);
    other->Prepare(48000.0, 512);
    const int32_t count = host->Plugin().GetParameterCount();
    // Two different settings: a few parameters moved here, all of them there.
    for (int32_t i = 0; i < count; i += 7)
        host->Plugin().SetParameter(i, Away(host->Plugin().GetParameter(i)), false);
    for (int32_t i = 0; i < count; ++i)
        other->Plugin().SetParameter(i, 1.0 - host->Plugin().GetParameter(i), false);
    const std::vector<uint8_t> before = host->Save();
    const std::vector<uint8_t> failing = Failing(other->Save());
    ASSERT_TRUE(host->Load(other->Save())) << "the state loads without the failing part";
    ASSERT_TRUE(host->Load(before));
    ASSERT_EQ(host->Save(), before);

    EXPECT_FALSE(host->Load(failing));
    EXPECT_EQ(host->Save(), before);
}

INSTANTIATE_TEST_SUITE_P(Formats, YProductStateRestore, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& format) { return format.param ? "Vst3" : "Vst2"; });

} // namespace
