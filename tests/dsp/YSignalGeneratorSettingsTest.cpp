#include "dsp/YSignalGenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/YObject.h"
#include "core/YXmlItem.h"

namespace {

constexpr int N = YSignalGenerator::TableSize;

std::unique_ptr<YSignalGenerator> Make()
{
    return std::make_unique<YSignalGenerator>();
}

std::map<std::string, std::string> Attributes(const YXmlItem& item)
{
    std::map<std::string, std::string> out;
    for (int i = 0; i < item.GetAttributeCount(); ++i)
        out[item.GetAttributeAt(i).Name.ToStdString()] = item.GetAttributeAt(i).Value.ToStdString();
    return out;
}

std::vector<std::string> SubItemNames(const YXmlItem& item)
{
    std::vector<std::string> out;
    for (int i = 0; i < item.GetSubItemCount(); ++i)
        out.push_back(item.GetSubItemAt(i)->GetName().ToStdString());
    return out;
}

std::string MessageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const YException& e) {
        return e.GetMessage().ToStdString();
    }
    return "";
}

TEST(YSignalGeneratorSettingsTest, DefaultSaveHoldsExactlyTheListedKeys)
{
    auto g = Make();
    YXmlItem item(YString("gen"));
    EXPECT_TRUE(g->Save(item));
    using Map = std::map<std::string, std::string>;
    EXPECT_EQ(Attributes(item), (Map{{"Mode", "Normal"},
                                     {"value", "5"},
                                     {"Smoothness", "0"},
                                     {"EnvelopeDepth", "0"},
                                     {"CurrentPresetIndex", "0"}}));
    EXPECT_EQ(SubItemNames(item), (std::vector<std::string>{"Envelope", "Step", "Operations"}));

    const YXmlItem& envelope = *item.FindSubItem(YString("Envelope"));
    EXPECT_EQ(SubItemNames(envelope), (std::vector<std::string>(4, "Point")));

    const YXmlItem& step = *item.FindSubItem(YString("Step"));
    EXPECT_EQ(Attributes(step), (Map{{"StepItemCount", "8"},
                                     {"StepDepth", "0"},
                                     {"Item0", "1.000000"},
                                     {"Item1", "-1.000000"},
                                     {"Item2", "1.000000"},
                                     {"Item3", "-1.000000"},
                                     {"Item4", "1.000000"},
                                     {"Item5", "-1.000000"},
                                     {"Item6", "1.000000"},
                                     {"Item7", "-1.000000"}}));
    EXPECT_TRUE(SubItemNames(step).empty());

    const YXmlItem& ops = *item.FindSubItem(YString("Operations"));
    EXPECT_TRUE(Attributes(ops).empty());
    EXPECT_EQ(SubItemNames(ops), (std::vector<std::string>{"Transform", "AmplitudeTransform"}));
}

TEST(YSignalGeneratorSettingsTest, NormalSettingsRoundTrip)
{
    auto g = Make();
    g->shapePosition = 7.25;
    g->smoothness = 0.125;
    g->envelopeDepth = 0.5;
    g->envelope[1].y = 0.5;
    g->stepCount = 3;
    g->stepValue[2] = 0.25f;
    g->stepType[1] = 13;
    g->stepBaseLowest = false;
    g->stepDepth = 0.3;
    g->hasCustomSample = true;
    g->customSampleDepth = 0.2;
    for (int i = 0; i < N; ++i)
        g->customSample[i] = static_cast<float>(i % 97) / 97.0f;
    g->operations.phase = 0.1;
    g->operations.halve = -0.5;
    g->operations.harmonic[2] = 0.4;
    g->operations.harmonicPhase[6] = 0.3;
    g->operations.transformEnable = true;
    g->operations.transform[1].y = 0.75;
    g->presets.CurrentPreset = 6;
    g->GenerateTable();
    YXmlItem item(YString("gen"));
    g->Save(item);
    EXPECT_EQ(Attributes(*item.FindSubItem(YString("Step")))["StepBaseLowest"], "0");
    EXPECT_EQ(Attributes(*item.FindSubItem(YString("Step")))["Types1"], "13");
    EXPECT_EQ(Attributes(*item.FindSubItem(YString("Operations")))["Harmonic4"], "0.4");
    EXPECT_EQ(Attributes(*item.FindSubItem(YString("Operations")))["HarmonicPhase8"], "0.3");
    EXPECT_EQ(Attributes(*item.FindSubItem(YString("Operations")))["TransformEnable"], "1");
    EXPECT_EQ(Attributes(*item.FindSubItem(YString("Operations"))).count("HarmonicPhase4"), 0u);

    auto h = Make();
    h->Load(item);
    EXPECT_EQ(h->shapePosition, 7.25);
    EXPECT_EQ(h->smoothness, 0.125);
    EXPECT_EQ(h->envelopeDepth, 0.5);
    EXPECT_EQ(h->envelope[1].y, 0.5);
    EXPECT_EQ(h->stepCount, 3);
    EXPECT_EQ(h->stepValue[2], 0.25f);
    EXPECT_EQ(h->stepType[1], 13);
    EXPECT_FALSE(h->stepBaseLowest);
    EXPECT_EQ(h->stepDepth, 0.3);
    EXPECT_TRUE(h->hasCustomSample);
    EXPECT_EQ(h->customSampleDepth, 0.2);
    EXPECT_EQ(h->customSample[500], g->customSample[500]);
    EXPECT_EQ(h->operations.phase, 0.1);
    EXPECT_EQ(h->operations.halve, -0.5);
    EXPECT_EQ(h->operations.harmonic[2], 0.4);
    EXPECT_EQ(h->operations.harmonicPhase[6], 0.3);
    EXPECT_EQ(h->operations.harmonicPhase[2], 0.0);
    EXPECT_TRUE(h->operations.transformEnable);
    EXPECT_FALSE(h->operations.amplitudeTransformEnable);
    EXPECT_EQ(h->operations.transform[1].y, 0.75);
    EXPECT_EQ(h->presets.CurrentPreset, 6);
    for (int i = 0; i <= N; ++i)
        ASSERT_EQ(h->table[i], g->table[i]) << i;
}

TEST(YSignalGeneratorSettingsTest, LoadingReadsWhatIsThere)
{
    auto g = Make();
    g->hasCustomSample = true;
    g->customSampleDepth = 0.5;
    g->stepBaseLowest = false;
    g->presets.CurrentPreset = 3;
    g->mode = 1;

    YXmlItem item(YString("gen"));
    item.SetAttribute(YString("Smoothness"), YString("3"));
    item.GetSubItem(YString("Step"));
    g->Load(item);
    EXPECT_EQ(g->mode, 0);                // no "Mode"
    EXPECT_EQ(g->smoothness, 1.0);        // clamped
    EXPECT_FALSE(g->hasCustomSample);     // no "CustomSample"
    EXPECT_EQ(g->customSampleDepth, 0.0); //
    EXPECT_TRUE(g->stepBaseLowest);       // "Step" without "StepBaseLowest"
    EXPECT_EQ(g->presets.CurrentPreset, 3);
    EXPECT_NE(item.FindSubItem(YString("Operations")), nullptr); // made when absent

    item.SetAttribute(YString("Smoothness"), YString("-1"));
    item.SetAttribute(YString("Mode"), YString("Sine"));
    item.SetAttribute(YString("CurrentPresetIndex"), YString("12"));
    g->mode = 1;
    g->Load(item);
    EXPECT_EQ(g->mode, 0);
    EXPECT_EQ(g->smoothness, 0.0);
    EXPECT_EQ(g->presets.CurrentPreset, 12);
}

TEST(YSignalGeneratorSettingsTest, HarmonicsElementSwitchesModeAndKeepsTheShape)
{
    auto source = Make();
    source->mode = 1;
    source->harmonics.count = 3;
    source->harmonics.magnitudes[2] = 0.5f;
    source->harmonics.phases[2] = 0.25f;
    source->harmonics.seed = -1234567890123LL;
    source->harmonics.sampleFilePath = YString("Z:/tmp/a.wav");
    source->harmonics.noise = 0.25;
    source->GenerateTable();
    YXmlItem item(YString("gen"));
    source->Save(item);
    EXPECT_EQ(SubItemNames(item), (std::vector<std::string>{"Harmonics"}));
    const auto attributes = Attributes(*item.FindSubItem(YString("Harmonics")));
    EXPECT_EQ(attributes.at("Count"), "3");
    EXPECT_EQ(attributes.at("Seed"), "-1234567890123");
    EXPECT_EQ(attributes.at("PostProcess.Noise"), "0.25");
    EXPECT_EQ(attributes.count("PostProcess.Sharpen"), 0u);

    auto g = Make();
    g->envelope[1].y = 0.3;
    g->stepCount = 4;
    g->operations.skew = 0.5;
    g->Load(item);
    EXPECT_EQ(g->mode, 1);
    EXPECT_EQ(g->envelope[1].y, 0.3);
    EXPECT_EQ(g->stepCount, 4);
    EXPECT_EQ(g->operations.skew, 0.5);
    EXPECT_EQ(g->harmonics.count, 3);
    EXPECT_EQ(g->harmonics.magnitudes[2], 0.5f);
    EXPECT_EQ(g->harmonics.phases[2], 0.25f);
    EXPECT_EQ(g->harmonics.seed, -1234567890123LL);
    EXPECT_EQ(g->harmonics.sampleFilePath, YString("Z:/tmp/a.wav"));
    EXPECT_EQ(g->harmonics.noise, 0.25);
    for (int i = 0; i <= N; ++i)
        ASSERT_EQ(g->table[i], source->table[i]) << i;
}

TEST(YSignalGeneratorSettingsTest, OlderHarmonicsFormLoads)
{
    YXmlItem item(YString("gen"));
    item.SetAttribute(YString("Mode"), YString("Harmonics"));
    YXmlItem& group = *item.GetSubItem(YString("Harmonics"));
    group.SetAttribute(YString("Count"), YString("3"));
    group.SetAttribute(YString("X0"), YString("0.5"));
    group.SetAttribute(YString("Y0"), YString("0.25"));
    group.GetSubItem(YString("X2"))->SetAttribute(YString("value"), YString("0.75"));
    auto g = Make();
    g->harmonics.magnitudes[1] = 0.9f;
    g->Load(item);
    EXPECT_EQ(g->mode, 1);
    EXPECT_EQ(g->harmonics.magnitudes[0], 0.5f);
    EXPECT_EQ(g->harmonics.phases[0], 0.25f);
    EXPECT_EQ(g->harmonics.magnitudes[1], 0.0f); // absent reads as 0
    EXPECT_EQ(g->harmonics.magnitudes[2], 0.75f);
}

TEST(YSignalGeneratorSettingsTest, StoredCountsAreClampedToTheArrays)
{
    struct Case
    {
        const char* stored;
        int steps;
        int harmonics;
    };
    for (const Case& c : {Case{"40", 32, 40}, Case{"300", 32, 256}, Case{"-5", 1, 0}}) {
        SCOPED_TRACE(c.stored);
        YXmlItem normal(YString("gen"));
        YXmlItem& step = *normal.GetSubItem(YString("Step"));
        step.SetAttribute(YString("StepItemCount"), YString::CopyFromAnsi(c.stored));
        step.SetAttribute(YString("StepDepth"), YString("1"));
        for (int i = 0; i < 300; ++i) {
            step.SetAttribute(YString("Item") + YString::FromInteger(i), YString("0.5"));
            step.SetAttribute(YString("Types") + YString::FromInteger(i), YString("3"));
        }
        auto g = Make();
        g->Load(normal);
        EXPECT_EQ(g->stepCount, c.steps);
        EXPECT_EQ(g->table[0], -1.0f);

        // Older form: one attribute per harmonic, as many as the stored count.
        YXmlItem older(YString("gen"));
        older.SetAttribute(YString("Mode"), YString("Harmonics"));
        YXmlItem& group = *older.GetSubItem(YString("Harmonics"));
        group.SetAttribute(YString("Count"), YString::CopyFromAnsi(c.stored));
        for (int i = 0; i < 300; ++i)
            group.SetAttribute(YString("X") + YString::FromInteger(i), YString("0.5"));
        g->Load(older);
        EXPECT_EQ(g->harmonics.count, c.harmonics);
        EXPECT_EQ(g->harmonics.magnitudes[255], c.harmonics == 256 ? 0.5f : 0.0f);
    }
}

TEST(YSignalGeneratorSettingsTest, PackedDataOfTheWrongSizeIsRefused)
{
    const std::string format = "Value doesn't have correct format.";
    // 300 stored harmonics read the 256 the arrays hold from a packed array of 300.
    std::vector<float> many(300, 0.5f);
    YXmlItem item(YString("gen"));
    item.SetAttribute(YString("Mode"), YString("Harmonics"));
    YXmlItem& group = *item.GetSubItem(YString("Harmonics"));
    group.SetAttribute(YString("Count"), YString("300"));
    group.GetSubItem(YString("Magnitudes"))->SetData(many.data(), 1200, true);
    group.GetSubItem(YString("Phases"))->SetData(many.data(), 1200, true);
    auto g = Make();
    g->Load(item);
    EXPECT_EQ(g->harmonics.count, 256);
    EXPECT_EQ(g->harmonics.phases[255], 0.5f);

    // Fewer bytes than the count asks for, or no phases at all.
    group.GetSubItem(YString("Phases"))->SetData(many.data(), 800, true);
    EXPECT_EQ(MessageOf([&] { g->Load(item); }), format);
    group.RemoveSubItems(YString("Phases"));
    EXPECT_EQ(MessageOf([&] { g->Load(item); }), format);

    // A custom sample shorter than one period.
    YXmlItem normal(YString("gen"));
    YXmlItem& custom = *normal.GetSubItem(YString("CustomSample"));
    custom.SetAttribute(YString("Depth"), YString("0.5"));
    custom.SetData(many.data(), 1200, true);
    auto h = Make();
    h->table[0] = 0.75f;
    EXPECT_EQ(MessageOf([&] { h->Load(normal); }), format);
    EXPECT_TRUE(h->hasCustomSample);
    EXPECT_EQ(h->customSampleDepth, 0.5);
    EXPECT_EQ(h->table[0], 0.75f); // no table generated
}

TEST(YSignalGeneratorSettingsTest, SavingAgainIntoTheSameElementReplacesIt)
{
    auto g = Make();
    g->hasCustomSample = true;
    g->customSampleDepth = 1.0;
    YXmlItem item(YString("gen"));
    g->Save(item);
    g->hasCustomSample = false;
    g->stepType[0] = 5;
    g->Save(item);
    g->stepType[0] = 0;
    g->Save(item);
    EXPECT_EQ(item.FindSubItem(YString("CustomSample")), nullptr);
    const YXmlItem& ops = *item.FindSubItem(YString("Operations"));
    EXPECT_EQ(ops.FindSubItem(YString("Transform"))->GetSubItemCount(), 2);
    EXPECT_EQ(ops.FindSubItem(YString("AmplitudeTransform"))->GetSubItemCount(), 2);
    EXPECT_EQ(Attributes(*item.FindSubItem(YString("Step"))).count("Types0"), 0u);

    auto h = Make();
    h->Load(item);
    EXPECT_FALSE(h->hasCustomSample);
    EXPECT_EQ(h->operations.transform.GetCount(), 2);
    EXPECT_EQ(h->operations.amplitudeTransform.GetCount(), 2);
}

TEST(YSignalGeneratorSettingsTest, UnknownModeWritesOnlyTheModeAndIndex)
{
    auto g = Make();
    g->mode = 5;
    YXmlItem item(YString("gen"));
    g->Save(item);
    using Map = std::map<std::string, std::string>;
    EXPECT_EQ(Attributes(item), (Map{{"Mode", ""}, {"CurrentPresetIndex", "0"}}));
    EXPECT_TRUE(SubItemNames(item).empty());
}

} // namespace
