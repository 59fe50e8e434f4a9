// Parsing and writing a plug-in state of about 50 kB, plain and packed, beside pugixml
// reading and saving the same bytes; and reading a state the product itself saves.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/YStoreContext.h"
#include "core/YXmlItem.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "shell/YCorvalenAudioEffectPlugin.h"
#include "system/YMemoryStream.h"

namespace {

// Twelve snapshots of forty parameters, as a plug-in keeps its state.
void BuildDocument(YXmlItem& root)
{
    root.Name = "settings";
    root.SetAttribute("Version", 7);
    root.SetAttribute("Product", YString("YOmbrel"));
    for (int snapshot = 0; snapshot < 12; ++snapshot) {
        YXmlItem* s = root.AddSubItem("Snapshot");
        s->SetAttribute("Index", snapshot);
        for (int p = 0; p < 40; ++p) {
            YXmlItem* parameter = s->AddSubItem("Parameter");
            parameter->SetAttribute("Name", YString("Input gain"));
            parameter->SetAttribute("Value", (p + snapshot) / 13.0);
            parameter->SetAttribute("Min", -24.0f);
            parameter->SetAttribute("Max", 24.0f);
            if (p % 5 == 0)
                parameter->Text = "A short note & a longer description of what the parameter does in the effect.";
        }
    }
}

std::string StreamBytes(YMemoryStream& stream)
{
    std::string bytes(static_cast<size_t>(stream.GetSize()), '\0');
    stream.Seek(0, YStreamOrigin::Begin);
    stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

std::string DocumentBytes(bool compact)
{
    YXmlItem root;
    BuildDocument(root);
    YMemoryStream stream;
    root.Write(stream, compact);
    return StreamBytes(stream);
}

// One setting of the effect shell as a user leaves it: the main parameters moved, MIDI
// controller and note controller records enabled, some of them naming parameters of an
// earlier version (the product keeps such names as they are).
void SetVariant(YCorvalenAudioEffectPlugin& shell, int variant)
{
    for (int32_t i = 0; i < 11; ++i)
        shell.SetParameter(i, ((i * 7 + variant * 5) % 17) / 16.0, false);
    const YString oldNames[] = {YString("Gain & \"Level\" <v1>"), YString("Drive & Tone"),
                                YString("Mix 'wet' > dry")};
    YMIDIControllers& controllers = shell.midiControllers;
    const int32_t enabled = 6 + variant * 2;
    controllers.Edit([&] {
        for (int32_t c = 0; c < enabled; ++c) {
            YMIDIControllerRecord& r = controllers.controllers[c];
            YStoreRelaxed(r.enabled.switchValue.value, uint8_t{1});
            r.targetName = c % 5 == 4 ? oldNames[(c + variant) % 3] : shell.GetParameterID((c * 3 + variant) % 11);
            r.channel = (c + variant) % 17;
            r.controller = 1 + (c * 11 + variant) % 120;
            r.rangeMode = c % 3;
        }
        for (int32_t n = 0; n < 4 + variant; ++n) {
            YMIDINoteControllerRecord& r = controllers.noteControllers[n];
            YStoreRelaxed(r.enabled.switchValue.value, uint8_t{1});
            r.targetName = n % 4 == 3 ? oldNames[n % 3] : shell.GetParameterID((n * 5 + variant) % 11);
            r.channel = n % 16 + 1;
            r.note = 36 + n * 3 + variant;
        }
    });
    for (int32_t c = 0; c < enabled; ++c) {
        const int32_t first = 11 + c * 5;
        shell.SetParameter(first + 1, ((c + variant) % 9) / 8.0, false);
        shell.SetParameter(first + 2, ((c * 2 + variant) % 7) / 6.0, false);
        shell.SetParameter(first + 3, ((c + 3 * variant) % 5) / 4.0, false);
        shell.SetParameter(first + 4, (c + variant) % 2, false);
    }
}

// The state the product saves (unpacked): eight settings snapshots, each with its own
// records. Each snapshot is made by the shell and handed back to it as a loaded state would.
std::string ProductStateBytes()
{
    std::unique_ptr<YAudioPlugin> plugin(YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface));
    auto& shell = static_cast<YCorvalenAudioEffectPlugin&>(*plugin);
    YXmlItem snapshots[YCorvalenAudioEffectPlugin::SnapshotCount];
    for (int32_t v = 0; v < YCorvalenAudioEffectPlugin::SnapshotCount; ++v) {
        SetVariant(shell, v);
        snapshots[v].Name = YString("settings");
        YStoreContext context(true, &snapshots[v]);
        shell.Store(context);
    }
    YXmlItem& loaded = snapshots[0];
    for (int32_t v = 1; v < YCorvalenAudioEffectPlugin::SnapshotCount; ++v) {
        YXmlItem* preset = loaded.GetSubItem(YString("Preset") + YString::FromInt(v));
        preset->Assign(snapshots[v]);
        preset->Name = YString("Preset") + YString::FromInt(v);
    }
    {
        YStoreContext context(false, &loaded);
        shell.Store(context);
    }
    YXmlItem saved(YString("settings"));
    YStoreContext context(true, &saved);
    shell.Store(context);
    YMemoryStream stream;
    saved.Write(stream, true, YString("utf-8"));
    return StreamBytes(stream);
}

const std::string& ProductState()
{
    static const std::string bytes = ProductStateBytes();
    return bytes;
}

void BM_XmlWrite(benchmark::State& state)
{
    YXmlItem root;
    BuildDocument(root);
    const bool compact = state.range(0) != 0;
    int64_t bytes = 0;
    for (auto _ : state) {
        YMemoryStream stream;
        root.Write(stream, compact);
        bytes += stream.GetSize();
        benchmark::DoNotOptimize(stream.GetSize());
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_XmlWrite)->Arg(0)->Arg(1);

struct StringWriter : pugi::xml_writer
{
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

void BM_PugiSave(benchmark::State& state)
{
    const std::string bytes = DocumentBytes(state.range(0) != 0);
    pugi::xml_document document;
    document.load_buffer(bytes.data(), bytes.size());
    const unsigned flags = state.range(0) != 0 ? pugi::format_raw : pugi::format_default;
    int64_t total = 0;
    for (auto _ : state) {
        StringWriter writer;
        document.save(writer, "\t", flags, pugi::encoding_utf8);
        total += static_cast<int64_t>(writer.text.size());
        benchmark::DoNotOptimize(writer.text.data());
    }
    state.SetBytesProcessed(total);
}
BENCHMARK(BM_PugiSave)->Arg(0)->Arg(1);

void ParseWithLibrary(benchmark::State& state, const std::string& bytes)
{
    YMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    for (auto _ : state) {
        stream.Seek(0, YStreamOrigin::Begin);
        YXmlItem item;
        benchmark::DoNotOptimize(item.Load(stream));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void ParseWithPugi(benchmark::State& state, const std::string& bytes)
{
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(bytes.data(), bytes.size()));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

void BM_XmlParse(benchmark::State& state)
{
    ParseWithLibrary(state, DocumentBytes(state.range(0) != 0));
}
BENCHMARK(BM_XmlParse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PugiParse(benchmark::State& state)
{
    ParseWithPugi(state, DocumentBytes(state.range(0) != 0));
}
BENCHMARK(BM_PugiParse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Compare these run each in a process of its own (--benchmark_filter): what earlier benchmarks
// leave behind in the process shifts pugixml's figures by up to a half.
void BM_XmlParseProductState(benchmark::State& state)
{
    ParseWithLibrary(state, ProductState());
}
BENCHMARK(BM_XmlParseProductState)->Unit(benchmark::kMicrosecond);

void BM_PugiParseProductState(benchmark::State& state)
{
    ParseWithPugi(state, ProductState());
}
BENCHMARK(BM_PugiParseProductState)->Unit(benchmark::kMicrosecond);

// Both readers in turn on the product's state, each read timed on its own: the ratio of the
// medians holds still when the machine is loaded or the heap is shaped by what ran before.
void BM_XmlProductStateBesidePugi(benchmark::State& state)
{
    const std::string& bytes = ProductState();
    YMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    std::vector<double> ours;
    std::vector<double> theirs;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        {
            stream.Seek(0, YStreamOrigin::Begin);
            YXmlItem item;
            benchmark::DoNotOptimize(item.Load(stream));
        }
        const Clock::time_point middle = Clock::now();
        {
            pugi::xml_document document;
            benchmark::DoNotOptimize(document.load_buffer(bytes.data(), bytes.size()));
        }
        const Clock::time_point end = Clock::now();
        ours.push_back(std::chrono::duration<double, std::micro>(middle - start).count());
        theirs.push_back(std::chrono::duration<double, std::micro>(end - middle).count());
    }
    const auto median = [](std::vector<double>& times) {
        if (times.empty())
            return 0.0;
        std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
        return times[times.size() / 2];
    };
    const double oursMedian = median(ours);
    const double theirsMedian = median(theirs);
    state.counters["ours_us"] = oursMedian;
    state.counters["pugi_us"] = theirsMedian;
    state.counters["ratio"] = theirsMedian > 0 ? oursMedian / theirsMedian : 0.0;
}
BENCHMARK(BM_XmlProductStateBesidePugi)->Unit(benchmark::kMicrosecond);

void BM_XmlPackedRoundTrip(benchmark::State& state)
{
    YXmlItem root;
    BuildDocument(root);
    for (auto _ : state) {
        YMemoryStream stream;
        root.SavePacked(stream);
        stream.Seek(0, YStreamOrigin::Begin);
        YXmlItem item;
        benchmark::DoNotOptimize(item.LoadPacked(stream));
    }
}
BENCHMARK(BM_XmlPackedRoundTrip);

void BM_XmlAttributeLookup(benchmark::State& state)
{
    YXmlItem item("p");
    static const char* const names[] = {"Alpha",  "Beta",  "Gain",  "Gamma",  "Input",   "Mode",
                                        "Output", "Range", "Speed", "Target", "Version", "Zeta"};
    for (const char* name : names)
        item.SetAttribute(YString::BorrowStatic(name), 1);
    for (auto _ : state) {
        for (const char* name : names)
            benchmark::DoNotOptimize(item.HasAttribute(YString::BorrowStatic(name)));
    }
    state.SetItemsProcessed(state.iterations() * 12);
}
BENCHMARK(BM_XmlAttributeLookup);

} // namespace
