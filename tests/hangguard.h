// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Turns a call that blocks into a failed run instead of a hung one.
class HangGuard
{
public:
    explicit HangGuard(const QString &what)
        : m_what(what.toLocal8Bit())
        , m_watcher([this] { watch(); })
    {
    }

    ~HangGuard()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        // The watcher may not have begun to wait when this is sent. Its predicate reads m_done
        // under the mutex first, so a flag that is already set ends the wait without a
        // notification.
        m_finished.notify_one();
        m_watcher.join();
    }

private:
    void watch()
    {
        std::unique_lock lock(m_mutex);
        if (!m_finished.wait_for(lock, std::chrono::seconds(10), [this] { return m_done; }))
            qFatal("%s blocked", m_what.constData());
    }

    QByteArray m_what;
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
    // Declared last, since members are initialised in this order and the thread uses the mutex,
    // condition and flag at once.
    std::thread m_watcher;
};
