#include <benchmark/benchmark.h>

#include <string>

#include "core/YEncoding.h"
#include "system/YByteArray.h"

namespace {

// Mixed text: ASCII, accented Latin, Cyrillic, CJK and a surrogate pair.
YString SampleText(int repeats)
{
    std::u16string piece = u"Gain r\u00E9glage \u0436\u0438\u0437\u043D\u044C \u4E2D\u6587 \xD83D\xDE00 ";
    std::u16string all;
    for (int i = 0; i < repeats; ++i)
        all += piece;
    return YString(all);
}

void BM_UTF8Encode(benchmark::State& state)
{
    YString text = SampleText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        YByteArray bytes = YEncoding::UTF8Codec::Instance.Encode(text, false);
        benchmark::DoNotOptimize(bytes.GetData());
    }
    state.SetItemsProcessed(state.iterations() * text.GetLength());
}
BENCHMARK(BM_UTF8Encode)->Arg(1)->Arg(64)->Arg(4096);

void BM_UTF8Decode(benchmark::State& state)
{
    YByteArray bytes = YEncoding::UTF8Codec::Instance.Encode(SampleText(static_cast<int>(state.range(0))), false);
    for (auto _ : state) {
        YString text = YEncoding::UTF8Codec::Instance.Decode(bytes);
        benchmark::DoNotOptimize(text.GetLength());
    }
    state.SetBytesProcessed(state.iterations() * bytes.GetSize());
}
BENCHMARK(BM_UTF8Decode)->Arg(1)->Arg(64)->Arg(4096);

} // namespace
