// The pictures of colour and envelope presets, the colour editor's manager that start-up
// installs, and the envelope manager over an owner of envelope presets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dsp/YEnvelope.h"
#include "graphics/YBitmap.h"
#include "gui/controls/YColorEditor.h"
#include "presets/YPresetInstances.h"
#include "presets/YPresetPreviews.h"
#include "presets/YPresetTestSupport.h"
#include "support/YGuiTestKit.h"

namespace {

// Counts how often it was taken and whether it is held.
class CountingLock final : public YSynchronizer
{
public:
    CountingLock() = default;
    virtual ~CountingLock() = default;
    // Never waits and ignores its argument: `taken` counts the calls, and `held` tells just
    // whether the last call locked or unlocked, so nested locking would not show.
    int32_t Lock(int32_t) override
    {
        ++taken;
        held = true;
        return 0;
    }
    void Unlock() override { held = false; }

    int taken = 0;
    bool held = false;
};

// An owner of envelope presets, as an envelope graph is one; it draws nothing itself.
class EnvelopeOwner : public YEnvelopePresetBase
{
public:
    EnvelopeOwner() { envelope.AddEndPoints(0.0, 1.0); }
    // Hands out a pointer to a member, as GetLock does, so the owner has to outlive the presets
    // object or manager built over it; the tests declare it first, so it is destroyed last.
    YEnvelope* GetEnvelope() override { return &envelope; }
    YSynchronizer* GetLock() override { return &lock; }
    void OnEnvelopeLoaded() override { ++loaded; }

    YEnvelope envelope;
    CountingLock lock;
    int loaded = 0;
};

class ScaledStyle : public YFillStyle
{
public:
    int32_t ScaleX(int32_t value) override { return 2 * value; }
    int32_t ScaleY(int32_t value) override { return 2 * value; }
};

class YPresetPreviewsTest : public PresetTest
{
protected:
    YPresetPreviewsTest() { control.InitializeWindow(nullptr, YString("Graph"), 0, {0, 0}, {100, 100}, 0); }

    // "value" colours as RRGGBBAA of every pixel of the picture, when all are the same.
    static std::string Uniform(const YBitmap& picture)
    {
        // The picture needs at least one pixel, since (0, 0) is read before the loops; a single
        // differing pixel ends the search.
        const uint32_t first = picture.PixelAt(0, 0).GetValue();
        for (int32_t y = 0; y < picture.GetHeight(); ++y)
            for (int32_t x = 0; x < picture.GetWidth(); ++x)
                if (picture.PixelAt(x, y).GetValue() != first)
                    return "mixed";
        return picture.PixelAt(0, 0).ToHexString().ToStdString();
    }

    YGuiEnvironment gui;
    YControl control{nullptr, YString("graph")};
};

TEST_F(YPresetPreviewsTest, AColourPresetShowsOneSwatchWithTheAlphaOfEightDigitsAndOpaqueOtherwise)
{
    struct Case
    {
        const char* value;
        const char* shown;
    };
    // Eight digits carry their own alpha (44), six digits get FF added, and a preset without a
    // value is shown as opaque black.
    const Case cases[] = {{"11223344", "11223344"}, {"112233", "112233FF"}, {nullptr, "000000FF"}};
    for (const Case& c : cases) {
        YXmlItem preset(YString("preset"));
        if (c.value != nullptr)
            preset.SetAttribute(YString("value"), YString::CopyFromAnsi(c.value));
        YContentRef content = YContentRef::MakeNew();
        ASSERT_TRUE(YDescribeColorPreset(preset, content, &control));
        YBitmap* picture = YGetPresetPicture(content);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetWidth(), 48);
        EXPECT_EQ(picture->GetHeight(), 24);
        EXPECT_EQ(Uniform(*picture), c.shown) << (c.value != nullptr ? c.value : "none");
        EXPECT_TRUE(content.GetText().IsEmpty());

        // A copy of the row's content owns a picture of its own.
        YContentRef copy = YContentRef::Adopt(new YContentData(*content));
        YBitmap* copied = YGetPresetPicture(copy);
        ASSERT_NE(copied, nullptr);
        EXPECT_NE(copied, picture);
        EXPECT_EQ(Uniform(*copied), c.shown);
    }

    // A zoomed style doubles the picture.
    ScaledStyle scaled;
    control.SetStyle(&scaled);
    YXmlItem preset(YString("preset"));
    YContentRef content = YContentRef::MakeNew();
    YDescribeColorPreset(preset, content, &control);
    EXPECT_EQ(YGetPresetPicture(content)->GetWidth(), 96);
    EXPECT_EQ(YGetPresetPicture(content)->GetHeight(), 48);
    // The control belongs to the fixture and outlives the local `scaled`, so the style pointer
    // must be taken back before this test returns.
    control.SetStyle(nullptr);
}

TEST_F(YPresetPreviewsTest, TheColourEditorGetsItsManagerAtStartUpWithRandomBeforeItsBar)
{
    YColorEditor editor(nullptr, YString("colour"), YColorBinding(nullptr));
    // The editor holds its manager by a general type, so the cast both reaches the typed members
    // and proves which manager was installed; it gives null for a missing or different one.
    auto* access = dynamic_cast<YPresetManagerAccessT<YColorEditorPresets>*>(editor.presetManager.get());
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->manager.NamePrefix.ToStdString(), "ycolor");
    std::vector<std::string> caption;
    for (int32_t i = 0; i < editor.linkedObjects.GetCount(); ++i)
        caption.push_back(static_cast<YCaptionButton*>(editor.linkedObjects[i])->identifier.ToStdString());
    EXPECT_EQ(caption, (std::vector<std::string>{"copy", "paste", "Random", "presetbutton", "presetprevious",
                                                 "presetnext"}));

    // Store, apply and the loaded event that the editor sees.
    struct Loaded : YEventTarget
    {
        void On(YOnNotifyParams*) { ++count; }
        int count = 0;
    } loaded;
    access->onPresetLoaded.Connect<&Loaded::On>(&loaded);
    // The arguments run blue, green, red, alpha while the stored text runs red, green, blue,
    // alpha: 0x33, 0x22, 0x11, 0x80 becomes 11223380.
    editor.SetColorBinding(BindColorValue(YColor(0x33, 0x22, 0x11, 0x80)), true);
    YXmlItem stored(YString("preset"));
    ASSERT_TRUE(access->target.StorePreset(stored, 0, nullptr, false));
    EXPECT_EQ(stored.GetAttribute(YString("value")).ToStdString(), "11223380");
    EXPECT_FALSE(stored.HasAttribute(YString("name")));

    YXmlItem other(YString("preset"));
    other.SetAttribute(YString("value"), YString("A0B0C0"));
    ASSERT_TRUE(access->manager.LoadPreset(other, nullptr));
    EXPECT_EQ(editor.GetColor().ToHexString().ToStdString(), "A0B0C0FF");
    // The load queues its event, so the count is still 0 until this call delivers it; storing must
    // have queued none for the total to be 1.
    YGlobalEventProcessor().ProcessEvents();
    EXPECT_EQ(loaded.count, 1);
}

TEST_F(YPresetPreviewsTest, AnEnvelopePresetShowsOnlyForTheRangesItWasStoredFor)
{
    EnvelopeOwner owner;
    YXmlItem preset(YString("preset"));
    ASSERT_TRUE(owner.SavePreset(preset));
    YEnvelopePresets presets(&owner);
    // Describes into new content on every call, so an earlier picture cannot pass for this one's,
    // and checks that the lock is released and that the returned flag agrees with the presence of
    // a picture.
    const auto shows = [&] {
        YContentRef content = YContentRef::MakeNew();
        const bool shown = presets.DescribePreset(preset, content, &control);
        EXPECT_FALSE(owner.lock.held);
        EXPECT_EQ(shown, YGetPresetPicture(content) != nullptr);
        return shown;
    };
    EXPECT_TRUE(shows());
    owner.envelope.MaxX = 2.0;
    EXPECT_FALSE(shows());
    owner.envelope.MaxX = 1.0;
    EXPECT_TRUE(shows());
    // One taking for the save and one for each of the three descriptions add up to 4, so the
    // refused description locks as well.
    EXPECT_EQ(owner.lock.taken, 4);

    // Without stored ranges a preset shows for ranges whose 6-digit texts read back exactly.
    for (const char* key : {"minx", "maxx", "miny", "maxy", "MinX", "MaxX", "MinY", "MaxY"})
        preset.RemoveAttribute(YString::BorrowStatic(key));
    EXPECT_TRUE(shows());
    // At 6 digits 1.0000001 is written as 1 and reads back as 1.0, which is not the owner's range;
    // 0.0 and 1.0 survive the same trip unchanged, so the check above still matched.
    owner.envelope.MaxX = 1.0000001;
    EXPECT_FALSE(shows());
}

TEST_F(YPresetPreviewsTest, AnEnvelopePresetShowsForRangesThatItsDecimalTextOnlyApproaches)
{
    // Each row is MinX, MaxX, MinY, MaxY. Thirds and sevenths have no finite decimal text, so what
    // the preset stores is a rounded form of them; the sizes run from about 3e-8 to 12345.
    const double ranges[][4] = {
        {0.0, 1.0 / 3.0, 0.0, 1.0}, {-1.0 / 7.0, 2.0 / 3.0, 1e-7 / 3.0, 12345.678901234567}, {0.1, 0.7, -0.3, 0.3}};
    for (const auto& range : ranges) {
        EnvelopeOwner owner;
        owner.envelope.MinX = range[0];
        owner.envelope.MaxX = range[1];
        owner.envelope.MinY = range[2];
        owner.envelope.MaxY = range[3];
        // The item holds the ranges as the decimal texts a preset file keeps.
        YXmlItem preset(YString("preset"));
        ASSERT_TRUE(owner.SavePreset(preset));
        YEnvelopePresets presets(&owner);
        YContentRef content = YContentRef::MakeNew();
        EXPECT_TRUE(presets.DescribePreset(preset, content, &control)) << range[1];
        // A range that differs within the stored digits still does not match.
        owner.envelope.MaxX = range[1] * (1 + 1e-10);
        // For the range 1/3 the factor moves the value by about 3.3e-11, which is enough to refuse
        // it: whatever rounding the comparison forgives is finer than one part in 10^10.
        EXPECT_FALSE(presets.DescribePreset(preset, content, &control)) << range[1];
    }
}

TEST_F(YPresetPreviewsTest, TheEnvelopePictureIsATransparentFieldInAFaintFrameWithTheCurve)
{
    EnvelopeOwner owner;
    YXmlItem preset(YString("preset"));
    owner.SavePreset(preset);
    // The value reads alpha, red, green, blue. Frame and field both keep 102030 and differ in
    // alpha alone: 256 x 32 = 8192, shifted right by 8, gives 32, which is 0x20, against 00 for
    // the field.
    gui.style->SetColour(&control, 0xFF102030u);
    YContentRef content = YContentRef::MakeNew();
    ASSERT_TRUE(YDescribeEnvelopePreset(owner, preset, content, &control));
    YBitmap* picture = YGetPresetPicture(content);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->GetWidth(), 48);
    ASSERT_EQ(picture->GetHeight(), 48);
    // The frame: the colour's own red, green and blue with alpha ((255 + 1) x 32) >> 8.
    for (const auto& [x, y] : {std::pair{0, 0}, {47, 0}, {0, 47}, {47, 47}, {20, 0}, {0, 20}, {47, 30}})
        EXPECT_EQ(picture->PixelAt(x, y).GetValue(), 0x20102030u) << x << "," << y;
    // Away from the rising curve the field stays transparent; on its way it is drawn.
    EXPECT_EQ(picture->PixelAt(10, 5).GetValue(), 0x00102030u);
    // Rows count downwards, so a rising curve runs from bottom left to top right: at column 40 it
    // is near the top and row 40 is below it, while (10, 5) is above it.
    EXPECT_EQ(picture->PixelAt(40, 40).GetValue(), 0x00102030u);
    // Looks inside the frame, at the 46 x 46 pixels from 1 to 46. A curve crossing all 46 columns
    // draws at least one pixel in each, hence the lower bound; a thicker line gives more.
    int32_t drawn = 0;
    for (int32_t x = 1; x < 47; ++x)
        for (int32_t y = 1; y < 47; ++y)
            drawn += picture->PixelAt(x, y).alpha != 0 ? 1 : 0;
    EXPECT_GE(drawn, 46);
}

TEST_F(YPresetPreviewsTest, TheEnvelopeManagerStoresUnnamedPresetsAndAppliesThemThroughTheOwner)
{
    EnvelopeOwner owner;
    std::unique_ptr<YPresetManagerAccess> access(YCreateEnvelopePresetManager(YString("yenvelope"), &owner, &control));
    auto* envelopes = static_cast<YPresetManagerAccessT<YEnvelopePresets>*>(access.get());
    EXPECT_EQ(envelopes->manager.RefreshControl, &control);
    YXmlItem preset(YString("preset"));
    ASSERT_TRUE(envelopes->target.StorePreset(preset, 0, nullptr, false));
    EXPECT_FALSE(preset.HasAttribute(YString("name")));
    EXPECT_EQ(preset.GetAttribute(YString("maxx")).ToDouble(), 1.0);
    const int32_t points = owner.envelope.GetCount();
    // Alters the envelope between storing and loading: a load that appended its points to those
    // already there would end above `points`.
    owner.envelope.AddEndPoints(0.5, 0.5);
    ASSERT_TRUE(envelopes->manager.LoadPreset(preset, nullptr));
    EXPECT_EQ(owner.envelope.GetCount(), points);
    EXPECT_EQ(owner.loaded, 1);
}

} // namespace
