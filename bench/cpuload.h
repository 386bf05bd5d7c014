// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <thread>
#include <vector>

// Keeps every core busy while it lives: one spinning thread per hardware
// thread, at the same priority as the program.
class CpuLoad
{
public:
    CpuLoad();
    ~CpuLoad();

    CpuLoad(const CpuLoad &) = delete;
    CpuLoad &operator=(const CpuLoad &) = delete;

private:
    std::atomic<bool> m_stop = false;
    std::vector<std::thread> m_threads;
};
