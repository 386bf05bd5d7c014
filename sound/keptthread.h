// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// Runs jobs away from the caller on a thread kept between them, so that a
// job a second costs no new thread. A job that comes while every thread is
// held up by an earlier one, as by a stalled file, gets a thread of its
// own, up to the given number of threads; beyond that it waits for the
// first one to come free, so a file that never answers costs one thread and
// not one a job. The extra threads leave once nothing waits. Nobody ever
// waits for a job: the threads leave by themselves once their owner is gone
// and their job, if any, is done; jobs not yet started are dropped then.
class KeptThread
{
public:
    explicit KeptThread(int maxThreads);
    ~KeptThread();

    KeptThread(const KeptThread &) = delete;
    KeptThread &operator=(const KeptThread &) = delete;

    void run(std::function<void()> job);

private:
    struct State
    {
        explicit State(int maxThreads)
            : maxThreads(maxThreads)
        {
        }

        const int maxThreads;
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<std::function<void()>> jobs;
        int threads = 0;
        int idle = 0;
        bool ownerGone = false;
    };

    static void serve(const std::shared_ptr<State> &state, bool kept);

    std::shared_ptr<State> m_state;
};
