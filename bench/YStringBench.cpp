#include "core/YFormatter.h"
#include "core/YString.h"

#include <benchmark/benchmark.h>

static void BM_YStringCopy(benchmark::State& state)
{
    const YString text = YString::CopyFromAnsi("A parameter name of some length");
    for (auto _ : state) {
        YString copy(text);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_YStringCopy);

static void BM_YStringAppend(benchmark::State& state)
{
    for (auto _ : state) {
        YString text;
        for (int i = 0; i < state.range(0); ++i)
            text.Append("ab");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_YStringAppend)->Arg(16)->Arg(1024);

static void BM_YStringCompareRegion(benchmark::State& state)
{
    const YString a = YString::CopyFromAnsi("InputGainParameter");
    const YString b("inputgainparameter");
    for (auto _ : state)
        benchmark::DoNotOptimize(YString::CompareRegion(a, 0, b, 0, YString::WholeString));
}
BENCHMARK(BM_YStringCompareRegion);

static void BM_YStringFromDouble(benchmark::State& state)
{
    double value = 0.125;
    for (auto _ : state) {
        benchmark::DoNotOptimize(YString::FromDouble(value, 2));
        value += 1.0;
    }
}
BENCHMARK(BM_YStringFromDouble);

static void BM_YFormatterMessage(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(YFormatter("{0;.1} dB at {1} Hz").Arg(-3.25).Arg(440).ToString());
}
BENCHMARK(BM_YFormatterMessage);
