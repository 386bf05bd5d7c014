// SPDX-License-Identifier: MIT
#include "keptthread.h"

#include <system_error>
#include <thread>
#include <utility>

KeptThread::KeptThread(int maxThreads)
    : m_state(std::make_shared<State>(maxThreads))
{
}

KeptThread::~KeptThread()
{
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->ownerGone = true;
    }
    m_state->changed.notify_all();
}

void KeptThread::run(std::function<void()> job)
{
    {
        std::unique_lock lock(m_state->mutex);
        const bool threadFree = m_state->idle > int(m_state->jobs.size());
        if (!threadFree && m_state->threads < m_state->maxThreads) {
            try {
                std::thread(serve, m_state, m_state->threads == 0).detach();
                ++m_state->threads;
            } catch (const std::system_error &) {
                // Without a thread at all the job runs here: it must run
                // somewhere. Otherwise it waits for one of those there are.
                if (m_state->threads == 0) {
                    lock.unlock();
                    job();
                    return;
                }
            }
        }
        m_state->jobs.push_back(std::move(job));
    }
    m_state->changed.notify_one();
}

// The first thread is kept for later jobs; the others leave once no job
// waits for them.
void KeptThread::serve(const std::shared_ptr<State> &state, bool kept)
{
    std::unique_lock lock(state->mutex);
    for (;;) {
        if (state->ownerGone || (state->jobs.empty() && !kept))
            break;
        if (state->jobs.empty()) {
            ++state->idle;
            state->changed.wait(lock, [&state] { return !state->jobs.empty() || state->ownerGone; });
            --state->idle;
            continue;
        }
        std::function<void()> job = std::move(state->jobs.front());
        state->jobs.pop_front();
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
    }
    --state->threads;
}
