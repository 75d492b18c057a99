#pragma once
// Runs one work loop on every core (at most eight) at once: the calling
// thread takes part, and no more helper threads start than there are items
// beyond the first. The work loop takes its items itself (an atomic counter)
// until none are left.

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

template <class Work>
void RunOnCores(std::size_t items, const Work& work) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t helpers = std::min<std::size_t>(std::min(cores, 8u) - 1, items > 1 ? items - 1 : 0);
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
}
