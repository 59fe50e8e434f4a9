#include "gui/core/events/YEvent.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace {

class Counter : public YEventTarget
{
public:
    void OnClick(YOnClickParams* params) { sum += params->x; }
    int64_t sum = 0;
};

// A thread that posts a batch whenever it is asked to, as the plug-in's processing and
// automation threads do.
class Poster
{
public:
    Poster(YEvent<YOnClickParams>& event, YEventProcessor& processor, int32_t count)
        : thread_([this, &event, &processor, count] {
              for (int64_t seen = 0;;) {
                  int64_t asked;
                  while ((asked = asked_.load(std::memory_order_acquire)) == seen)
                      std::this_thread::yield();
                  if (asked < 0)
                      return;
                  for (int32_t i = 0; i < count; ++i)
                      event.PostClick(&processor, nullptr, 1, i);
                  seen = asked;
                  done_.store(seen, std::memory_order_release);
              }
          })
    {}
    ~Poster()
    {
        asked_.store(-1, std::memory_order_release);
        thread_.join();
    }

    // Asks for one batch and waits until it is posted.
    void PostBatch()
    {
        const int64_t batch = ++batches_;
        asked_.store(batch, std::memory_order_release);
        while (done_.load(std::memory_order_acquire) != batch)
            std::this_thread::yield();
    }

private:
    std::atomic<int64_t> asked_{0};
    std::atomic<int64_t> done_{0};
    int64_t batches_ = 0;
    std::thread thread_;
};

// A batch posted from a second thread, then one drain on this (the GUI) thread.
void BM_YEventPostFromThreadAndDrain(benchmark::State& state)
{
    const int32_t count = static_cast<int32_t>(state.range(0));
    YEventProcessor processor;
    Counter counter;
    YEvent<YOnClickParams> event;
    event.Connect<&Counter::OnClick>(&counter);
    Poster poster(event, processor, count);
    for (auto _ : state) {
        poster.PostBatch();
        processor.ProcessEvents();
    }
    benchmark::DoNotOptimize(counter.sum);
    state.SetItemsProcessed(state.iterations() * count);
}

// The steady case: one post and its delivery on the GUI thread.
void BM_YEventPostAndDeliver(benchmark::State& state)
{
    YEventProcessor processor;
    Counter counter;
    YEvent<YOnClickParams> event;
    event.Connect<&Counter::OnClick>(&counter);
    for (auto _ : state) {
        event.PostClick(&processor, nullptr, 1, 0);
        processor.ProcessEvents();
    }
    benchmark::DoNotOptimize(counter.sum);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_YEventPostFromThreadAndDrain)->Arg(1000)->Arg(10000)->UseRealTime();
BENCHMARK(BM_YEventPostAndDeliver);
