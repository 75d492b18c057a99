#pragma once
// Runs one work loop on every core (at most eight) at once: the calling
// thread takes part, and no more helper threads start than there are items
// beyond the first. The work loop takes its items itself (an atomic counter)
// until none are left. A thread that cannot start leaves its share to the
// others.

#include "common/Logging.h"

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

template <class Work>
void RunOnCores(std::size_t items, const Work& work) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t helpers = std::min<std::size_t>(std::min(cores, 8u) - 1, items > 1 ? items - 1 : 0);
    // Joined when they go, whatever happens here.
    std::vector<std::jthread> threads;
    threads.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error& e) {
            // No more threads to be had: the ones running and this one take
            // every item all the same, since the loop takes its own items.
            qCWarning(lcKatalog) << "work goes on with" << threads.size() + 1 << "threads:" << e.what();
            break;
        }
    }
    work();
}
