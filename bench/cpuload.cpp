// SPDX-License-Identifier: MIT
#include "cpuload.h"

#include <algorithm>

CpuLoad::CpuLoad()
{
    const unsigned count = std::max(1U, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < count; ++i) {
        m_threads.emplace_back([this] {
            while (!m_stop.load(std::memory_order_relaxed)) {
            }
        });
    }
}

CpuLoad::~CpuLoad()
{
    // The threads spin until they read this flag, so it is set before the first join, which would
    // otherwise wait forever.
    m_stop = true;
    for (std::thread &thread : m_threads)
        thread.join();
}
