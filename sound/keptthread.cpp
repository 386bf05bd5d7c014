// SPDX-License-Identifier: MIT
#include "keptthread.h"

#include <system_error>
#include <thread>
#include <utility>

KeptThread::~KeptThread()
{
    if (!m_state)
        return;
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->ownerGone = true;
    }
    m_state->changed.notify_all();
}

void KeptThread::run(std::function<void()> job)
{
    if (!m_state) {
        auto state = std::make_shared<State>();
        try {
            std::thread(serve, state).detach();
            m_state = std::move(state);
        } catch (const std::system_error &) {
            runAlone(std::move(job));
            return;
        }
    }
    bool handedOver = false;
    {
        const std::lock_guard lock(m_state->mutex);
        if (!m_state->busy) {
            m_state->busy = true;
            m_state->job = std::move(job);
            handedOver = true;
        }
    }
    if (handedOver)
        m_state->changed.notify_all();
    else
        runAlone(std::move(job));
}

void KeptThread::serve(const std::shared_ptr<State> &state)
{
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->changed.wait(lock, [&state] { return state->job || state->ownerGone; });
        if (!state->job)
            return;
        std::function<void()> job = std::exchange(state->job, nullptr);
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
        state->busy = false;
    }
}

// Without a thread to spare, the job runs here: it must run somewhere.
void KeptThread::runAlone(std::function<void()> job)
{
    try {
        std::thread(job).detach();
    } catch (const std::system_error &) {
        job();
    }
}
