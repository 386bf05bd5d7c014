// SPDX-License-Identifier: MIT
#include "cueopening.h"

#include "cuefile.h"
#include "cuestream.h"
#include "diskfile.h"
#include "keptthread.h"

#include <QObject>

#include <exception>

// Taking the lock waits out a run() that is just posting its answer; any opening that finishes
// later finds null and posts nothing.
void CueOpening::Receiver::clear()
{
    const std::lock_guard lock(m_mutex);
    m_object = nullptr;
}

CueOpening::CueOpening(Private, QString path, std::shared_ptr<const SourceOpener> opener,
                       std::optional<RememberedFailure> remembered, std::shared_ptr<Receiver> receiver,
                       Arrival arrival)
    : m_path(std::move(path))
    , m_opener(std::move(opener))
    , m_remembered(std::move(remembered))
    , m_receiver(std::move(receiver))
    , m_arrival(std::move(arrival))
{
}

// The thread keeps the opening, so a cue given up on is let go there, far
// from the window, once its file answers.
std::shared_ptr<CueOpening> CueOpening::start(KeptThread &thread, const QString &path,
                                              std::shared_ptr<const SourceOpener> opener,
                                              std::optional<RememberedFailure> remembered,
                                              std::shared_ptr<Receiver> receiver, Arrival arrival)
{
    // The opening must be owned by a shared_ptr, as run() calls shared_from_this().
    auto opening = std::make_shared<CueOpening>(Private(), path, std::move(opener), std::move(remembered),
                                                std::move(receiver), std::move(arrival));
    thread.run([opening] { opening->run(); });
    return opening;
}

void CueOpening::run()
{
    // Done before the lock is taken: openings share that lock, so a slow file would otherwise hold
    // up waitFor() and clear() too.
    Outcome outcome = open();
    // Under the lock, so the receiver cannot go away meanwhile; a receiver
    // gone once the call is posted takes the call with it.
    const std::lock_guard lock(m_receiver->m_mutex);
    m_outcome = std::move(outcome);
    m_done = true;
    // Waiters of several openings may share this condition, so all wake and each checks its own
    // m_done.
    m_receiver->m_doneChanged.notify_all();
    if (m_receiver->m_object)
        QMetaObject::invokeMethod(
            m_receiver->m_object, [opening = shared_from_this(), arrival = m_arrival] { arrival(opening); },
            Qt::QueuedConnection);
}

CueOpening::Outcome CueOpening::open() const
{
    Outcome outcome;
    try {
        if (m_remembered && m_remembered->identity == fileIdentity(m_path))
            throw AppError(m_remembered->message);
        outcome.forgetRemembered = m_remembered.has_value();
        std::unique_ptr<SampleSource> source;
        try {
            source = (*m_opener)(m_path);
        } catch (const CueOpenError &error) {
            outcome.rejectedFile = error.rejectedFile();
            throw;
        }
        // A sound the device cannot be given fails as any file that cannot
        // be opened does.
        try {
            outcome.stream = CueStream::create(std::move(source));
        } catch (const AppError &unplayable) {
            throw openFailure(m_path, unplayable.message());
        }
    } catch (const AppError &error) {
        outcome.failed = true;
        outcome.failure = error.message();
    } catch (const std::exception &error) {
        outcome.failed = true;
        outcome.failure = QString::fromUtf8(error.what());
    }
    return outcome;
}

bool CueOpening::waitFor(std::chrono::milliseconds time)
{
    std::unique_lock lock(m_receiver->m_mutex);
    // The predicate is checked first, so an opening already done returns true at once.
    return m_receiver->m_doneChanged.wait_for(lock, time, [this] { return m_done; });
}

CueOpening::Outcome CueOpening::takeOutcome()
{
    const std::lock_guard lock(m_receiver->m_mutex);
    // Leaves a default Outcome, so a later taker sees no stream and no failure.
    return std::exchange(m_outcome, {});
}
