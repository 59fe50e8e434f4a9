// Parsing and writing a plug-in state of about 50 kB, plain and packed, beside pugixml
// reading and saving the same bytes.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <string>

#include "core/YXmlItem.h"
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

std::string DocumentBytes(bool compact)
{
    YXmlItem root;
    BuildDocument(root);
    YMemoryStream stream;
    root.Write(stream, compact);
    std::string bytes(static_cast<size_t>(stream.GetSize()), '\0');
    stream.Seek(0, YStreamOrigin::Begin);
    stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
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

void BM_XmlParse(benchmark::State& state)
{
    const std::string bytes = DocumentBytes(state.range(0) != 0);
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
BENCHMARK(BM_XmlParse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PugiParse(benchmark::State& state)
{
    const std::string bytes = DocumentBytes(state.range(0) != 0);
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(bytes.data(), bytes.size()));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_PugiParse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
