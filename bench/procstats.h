// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

// Readings of this process from the kernel, for figures that compare a
// before with an after.
namespace ProcessStats {

// CLOCK_MONOTONIC, which is shared by every process on the machine, so a
// parent and its child can compare their readings.
qint64 monotonicNs();
// CPU time of all the process's threads.
qint64 processCpuNs();
// Voluntary and involuntary context switches summed over all threads: each
// time a thread went to sleep or was put off the CPU.
qint64 contextSwitches();

struct Memory
{
    qint64 rssKb = 0;
    qint64 pssKb = 0;
};
Memory memory();

inline double nsToMs(qint64 ns)
{
    return double(ns) / 1e6;
}

} // namespace ProcessStats
