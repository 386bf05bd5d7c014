// SPDX-License-Identifier: MIT
#pragma once

#include "cueopening.h"
#include "keptthread.h"

#include <QHash>
#include <QString>

#include <memory>

class QObject;

// The openings of a player's cue files, kept by file. A broken cue is tried
// every second, and libsndfile leaks a little on some failed opens:
// contents the decoder refused fail again the same way, without being
// decoded, until the file changes. A file still opening for an earlier cue
// is not opened again: a stalled file would hold up another thread and
// descriptor every second.
class CueFileOpenings
{
public:
    using SourceOpener = CueOpening::SourceOpener;

    // The answers arrive on the object's thread, through the arrival.
    CueFileOpenings(QObject *receiver, CueOpening::Arrival arrival);

    // The opening of the file, the one still under way if there is one.
    std::shared_ptr<CueOpening> start(const QString &path, bool reportLateFailure);
    // Whether a failure of the opening, come late, is to be reported.
    bool reportsLateFailure(const std::shared_ptr<CueOpening> &opening) const;
    // Keeps what the opening learnt of its file. An outcome taken already
    // is empty.
    CueOpening::Outcome learnFrom(CueOpening &opening);
    // Before the receiver goes: no opening posts its answer to it after.
    void stopAnswers();
    // Files by default.
    void setSourceOpener(SourceOpener opener);

private:
    // An opening not yet taken, and whether its failure is to be reported
    // when it comes late.
    struct PendingOpening
    {
        std::shared_ptr<CueOpening> opening;
        bool reportLateFailure = false;
    };

    std::shared_ptr<const SourceOpener> m_openSource;
    std::shared_ptr<CueOpening::Receiver> m_receiver;
    const CueOpening::Arrival m_arrival;
    KeptThread m_openingThread;
    QHash<QString, PendingOpening> m_pending;
    QHash<QString, RememberedFailure> m_failures;
};
