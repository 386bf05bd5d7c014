// SPDX-License-Identifier: MIT
#include "cuefileopenings.h"

#include "cuefile.h"

namespace {

// One for each of the program's cue files, should all of them stall at once.
constexpr int openingThreads = 3;

std::unique_ptr<SampleSource> openCueFile(const QString &path)
{
    return std::make_unique<CueFile>(path);
}

} // namespace

CueFileOpenings::CueFileOpenings(QObject *receiver, CueOpening::Arrival arrival)
    : m_openSource(std::make_shared<const SourceOpener>(openCueFile))
    , m_receiver(std::make_shared<CueOpening::Receiver>(receiver))
    , m_arrival(std::move(arrival))
    , m_openingThread(openingThreads)
{
}

std::shared_ptr<CueOpening> CueFileOpenings::start(const QString &path, bool reportLateFailure)
{
    // A path not pending gets an empty entry here, which the null check below fills. The flag is
    // sticky: true from one cue, then false from a replay, stays true.
    PendingOpening &pending = m_pending[path];
    pending.reportLateFailure = pending.reportLateFailure || reportLateFailure;
    if (!pending.opening) {
        const auto failed = m_failures.constFind(path);
        pending.opening = CueOpening::start(
            m_openingThread, path, m_openSource,
            failed != m_failures.constEnd() ? std::optional(*failed) : std::nullopt, m_receiver, m_arrival);
    }
    return pending.opening;
}

// Ask before learnFrom(), which erases the entry this looks up.
bool CueFileOpenings::reportsLateFailure(const std::shared_ptr<CueOpening> &opening) const
{
    const auto pending = m_pending.constFind(opening->path());
    return pending != m_pending.constEnd() && pending->opening == opening && pending->reportLateFailure;
}

CueOpening::Outcome CueFileOpenings::learnFrom(CueOpening &opening)
{
    // An opening can come here twice, once from a wait that succeeded and again from its queued
    // arrival. Comparing the pointers keeps the second call from erasing a newer opening of the
    // same path.
    const auto pending = m_pending.constFind(opening.path());
    if (pending != m_pending.constEnd() && pending->opening.get() == &opening)
        m_pending.erase(pending);
    CueOpening::Outcome outcome = opening.takeOutcome();
    // Forget first, then insert: a file that changed and is refused again sets both, and its new
    // failure must stay.
    if (outcome.forgetRemembered)
        m_failures.remove(opening.path());
    if (!outcome.rejectedFile.isEmpty())
        m_failures.insert(opening.path(), {outcome.rejectedFile, outcome.failure});
    return outcome;
}

void CueFileOpenings::stopAnswers()
{
    // Waits for the lock under which an opening posts its answer.
    m_receiver->clear();
}

void CueFileOpenings::setSourceOpener(SourceOpener opener)
{
    // Openings already started keep the opener they share.
    m_openSource = std::make_shared<const SourceOpener>(std::move(opener));
}
