// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// Runs jobs away from the caller on a thread kept between them, so that a
// job a second costs no new thread. A job that comes while the kept thread
// is still held up by an earlier one, as by a stalled file, gets a thread
// of its own. Nobody ever waits for a job: the kept thread leaves by itself
// once its owner is gone and its job, if any, is done.
class KeptThread
{
public:
    KeptThread() = default;
    ~KeptThread();

    KeptThread(const KeptThread &) = delete;
    KeptThread &operator=(const KeptThread &) = delete;

    void run(std::function<void()> job);

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable changed;
        std::function<void()> job;
        bool busy = false;
        bool ownerGone = false;
    };

    static void serve(const std::shared_ptr<State> &state);
    static void runAlone(std::function<void()> job);

    std::shared_ptr<State> m_state;
};
