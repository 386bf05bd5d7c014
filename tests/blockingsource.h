// SPDX-License-Identifier: MIT
#pragma once

#include "cuefile.h"
#include "cueplayer.h"
#include "samplesource.h"

#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

// Held by the test: a read waits at the gate until the test opens it, as
// a read from a stalled USB stick or network share would.
class ReadGate
{
public:
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

    bool isHoldingRead() const
    {
        std::lock_guard lock(m_mutex);
        return m_holding;
    }

    bool sourceGone() const
    {
        std::lock_guard lock(m_mutex);
        return m_sourceGone;
    }

    void waitUntilOpen()
    {
        std::unique_lock lock(m_mutex);
        m_holding = true;
        m_changed.wait(lock, [this] { return m_open; });
        m_holding = false;
    }

    void markSourceGone()
    {
        std::lock_guard lock(m_mutex);
        m_sourceGone = true;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    bool m_holding = false;
    bool m_sourceGone = false;
};

// A tone whose first read is served at once and whose second waits at the
// gate, then brings more of the tone; the third ends the sound.
class BlockingSource : public SampleSource
{
public:
    explicit BlockingSource(std::shared_ptr<ReadGate> gate)
        : m_gate(std::move(gate))
    {
    }
    ~BlockingSource() override { m_gate->markSourceGone(); }

    int channels() const override { return 1; }
    int sampleRate() const override { return 8000; }

    qsizetype read(float *samples, qsizetype frameCount) override
    {
        const int read = m_reads++;
        if (read > 1)
            return 0;
        if (read == 1)
            m_gate->waitUntilOpen();
        for (qsizetype i = 0; i < frameCount; ++i)
            samples[i] = float(0.5 * std::sin(double(i) * 0.3));
        return frameCount;
    }

private:
    std::shared_ptr<ReadGate> m_gate;
    int m_reads = 0;
};

// The first cue the player opens hangs in a read until the test opens the
// gate; its later cues come from their files.
inline std::shared_ptr<ReadGate> stallFirstCue(CuePlayer &player)
{
    auto gate = std::make_shared<ReadGate>();
    player.setSourceOpener([gate, first = true](const QString &path) mutable -> std::unique_ptr<SampleSource> {
        if (std::exchange(first, false))
            return std::make_unique<BlockingSource>(gate);
        return std::make_unique<CueFile>(path);
    });
    return gate;
}
