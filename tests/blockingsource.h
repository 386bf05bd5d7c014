// SPDX-License-Identifier: MIT
#pragma once

#include "cuefile.h"
#include "cueplayer.h"
#include "samplesource.h"

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

// Held by the test: a read, or the open before it, waits at the gate until
// the test opens it, as on a stalled USB stick or network share.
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

    // How many times the player has asked for a cue file.
    int opens() const { return m_opens; }
    void countOpen() { ++m_opens; }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    bool m_holding = false;
    bool m_sourceGone = false;
    std::atomic<int> m_opens = 0;
};

// Where the first cue's file hangs.
enum class Stall { AtOpen, AtFirstRead, AtSecondRead };

// A tone whose reads are served at once up to the blocked one, which waits
// at the gate and then brings more of the tone; the next ends the sound.
class BlockingSource : public SampleSource
{
public:
    explicit BlockingSource(std::shared_ptr<ReadGate> gate, int blockedRead = 1)
        : m_gate(std::move(gate))
        , m_blockedRead(blockedRead)
    {
    }
    ~BlockingSource() override { m_gate->markSourceGone(); }

    int channels() const override { return 1; }
    int sampleRate() const override { return 8000; }

    qsizetype read(float *samples, qsizetype frameCount) override
    {
        const int read = m_reads++;
        if (read > m_blockedRead)
            return 0;
        if (read == m_blockedRead)
            m_gate->waitUntilOpen();
        for (qsizetype i = 0; i < frameCount; ++i)
            samples[i] = float(0.5 * std::sin(double(i) * 0.3));
        return frameCount;
    }

private:
    std::shared_ptr<ReadGate> m_gate;
    const int m_blockedRead;
    int m_reads = 0;
};

// The first cue the player opens hangs where told until the test opens the
// gate, and then fails with the failure when one is given; its later cues
// come from their files.
inline std::shared_ptr<ReadGate> stallFirstCue(CuePlayer &player, Stall stall = Stall::AtSecondRead,
                                               const QString &failure = {})
{
    auto gate = std::make_shared<ReadGate>();
    auto first = std::make_shared<std::atomic<bool>>(true);
    player.setSourceOpener([gate, first, stall, failure](const QString &path) -> std::unique_ptr<SampleSource> {
        gate->countOpen();
        if (!first->exchange(false))
            return std::make_unique<CueFile>(path);
        if (stall == Stall::AtOpen)
            gate->waitUntilOpen();
        if (!failure.isEmpty())
            throw CueOpenError(failure);
        return std::make_unique<BlockingSource>(gate, stall == Stall::AtSecondRead ? 1 : 0);
    });
    return gate;
}
