// SPDX-License-Identifier: MIT
#include "samplering.h"

#include <algorithm>
#include <bit>

// Rounded up to a power of two, at least 1, so that a mask can wrap positions: 5 gives 8 slots and
// mask 7. m_samples must be declared before m_mask, which reads its size.
SampleRing::SampleRing(qsizetype capacity)
    : m_samples(std::bit_ceil(std::size_t(std::max<qsizetype>(capacity, 1))))
    , m_mask(m_samples.size() - 1)
{
}

qsizetype SampleRing::freeSpace() const
{
    // Both counters only grow and are masked just for indexing, so their unsigned difference is
    // the fill level even after they wrap.
    return capacity() - qsizetype(m_written.load(std::memory_order_relaxed) - m_read.load(std::memory_order_acquire));
}

qsizetype SampleRing::available() const
{
    return qsizetype(m_written.load(std::memory_order_acquire) - m_read.load(std::memory_order_relaxed));
}

// The copies go in at most two pieces, either side of the ring's end.
qsizetype SampleRing::push(const float *samples, qsizetype count)
{
    const std::size_t written = m_written.load(std::memory_order_relaxed);
    const auto n = std::size_t(std::min(count, freeSpace()));
    const std::size_t start = written & m_mask;
    // With 8 slots, 14 written and n = 4, start is 6: two samples go to slots 6 and 7, two to 0
    // and 1.
    const std::size_t first = std::min(n, m_samples.size() - start);
    std::copy_n(samples, first, m_samples.begin() + qsizetype(start));
    std::copy_n(samples + first, n - first, m_samples.begin());
    // Published last, so that a pop that sees the new count sees the samples too.
    m_written.store(written + n, std::memory_order_release);
    return qsizetype(n);
}

qsizetype SampleRing::pop(float *samples, qsizetype count)
{
    const std::size_t read = m_read.load(std::memory_order_relaxed);
    const auto n = std::size_t(std::min(count, available()));
    const std::size_t start = read & m_mask;
    const std::size_t first = std::min(n, m_samples.size() - start);
    std::copy_n(m_samples.begin() + qsizetype(start), first, samples);
    std::copy_n(m_samples.begin(), n - first, samples + first);
    // Slots are given back only once copied out, or a push could overwrite them.
    m_read.store(read + n, std::memory_order_release);
    return qsizetype(n);
}
