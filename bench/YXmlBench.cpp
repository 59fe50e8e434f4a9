// Parsing and writing a settings document of a few hundred elements, plain and packed.
#include <benchmark/benchmark.h>

#include "core/YXmlItem.h"
#include "system/YMemoryStream.h"

namespace {

void BuildDocument(YXmlItem& root)
{
    root.Name = "settings";
    root.SetAttribute("Version", 7);
    root.SetAttribute("Product", YString("YOmbrel"));
    for (int snapshot = 0; snapshot < 8; ++snapshot) {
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

void BM_XmlParse(benchmark::State& state)
{
    YXmlItem root;
    BuildDocument(root);
    YMemoryStream stream;
    root.Write(stream, state.range(0) != 0);
    int64_t bytes = 0;
    for (auto _ : state) {
        stream.Seek(0, YStreamOrigin::Begin);
        YXmlItem item;
        benchmark::DoNotOptimize(item.Load(stream));
        bytes += stream.GetSize();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_XmlParse)->Arg(0)->Arg(1);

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
    static const char* const names[] = {"Alpha", "Beta", "Gain", "Gamma", "Input", "Mode", "Output",
                                        "Range", "Speed", "Target", "Version", "Zeta"};
    for (const char* name : names)
        item.SetAttribute(YString(name), 1);
    for (auto _ : state) {
        for (const char* name : names)
            benchmark::DoNotOptimize(item.HasAttribute(YString(name)));
    }
    state.SetItemsProcessed(state.iterations() * 12);
}
BENCHMARK(BM_XmlAttributeLookup);

} // namespace
