#pragma once
// Runs one body on several threads that all start it at the same moment, and waits for them.
#include <atomic>
#include <thread>
#include <vector>

template <class Body>
void YRunOnThreadsAtOnce(int threadCount, Body body)
{
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back([&, t] {
            ready++;
            while (ready.load() < threadCount)
                std::this_thread::yield();
            body(t);
        });
    for (std::thread& thread : threads)
        thread.join();
}
