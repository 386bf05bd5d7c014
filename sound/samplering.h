// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

#include <atomic>
#include <cstddef>
#include <vector>

// A fixed ring of samples between one writing and one reading thread.
// Neither side takes a lock or waits for the other, so the audio thread
// can read from it while another thread decodes into it.
class SampleRing
{
public:
    // Room for at least this many samples.
    explicit SampleRing(qsizetype capacity);

    SampleRing(const SampleRing &) = delete;
    SampleRing &operator=(const SampleRing &) = delete;

    qsizetype capacity() const { return qsizetype(m_samples.size()); }

    // Writer's side: stores as many as there is room for.
    qsizetype freeSpace() const;
    qsizetype push(const float *samples, qsizetype count);

    // Reader's side: takes as many as there are.
    qsizetype available() const;
    qsizetype pop(float *samples, qsizetype count);

private:
    std::vector<float> m_samples;
    std::size_t m_mask = 0;
    // Running totals; each side writes only its own.
    std::atomic<std::size_t> m_written = 0;
    std::atomic<std::size_t> m_read = 0;
};
