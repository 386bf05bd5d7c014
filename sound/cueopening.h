// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class CueStream;
class KeptThread;
class QObject;
class SampleSource;

// A cue file the decoder refused, as it was then, so that the same
// contents are refused again without being decoded again.
struct RememberedFailure
{
    QByteArray identity;
    QString message;
};

// One cue file being opened away from the window: the file's open, its
// header and its first samples, any of which a stalled stick or network
// share can hold for seconds. Whoever asked waits for it only as long as
// it likes; the answer also comes later, on the receiver's thread, unless
// the receiver has gone.
class CueOpening : public std::enable_shared_from_this<CueOpening>
{
    struct Private
    {
    };

public:
    // Opens the file at the path for reading; throws AppError when it
    // cannot, CueOpenError when the failure is worth remembering. Called
    // on the openings' threads, several at once when files are slow.
    using SourceOpener = std::function<std::unique_ptr<SampleSource>(const QString &path)>;
    // Runs on the receiver's thread once the opening is done.
    using Arrival = std::function<void(const std::shared_ptr<CueOpening> &opening)>;

    // The object the answers go to, cleared when it goes so that none
    // reaches it after, and the lock its openings share: a lock of each
    // opening's own would cost a leak per cue with MinGW's threads, whose
    // locks std::mutex never destroys.
    class Receiver
    {
    public:
        explicit Receiver(QObject *object)
            : m_object(object)
        {
        }
        void clear();

    private:
        friend class CueOpening;
        std::mutex m_mutex;
        std::condition_variable m_doneChanged;
        QObject *m_object;
    };

    struct Outcome
    {
        std::shared_ptr<CueStream> stream;
        bool failed = false;
        QString failure;
        // The file changed since the failure remembered for it.
        bool forgetRemembered = false;
        // Not empty when the decoder refused the contents: the file as it was.
        QByteArray rejectedFile;
    };

    CueOpening(Private, QString path, std::shared_ptr<const SourceOpener> opener,
               std::optional<RememberedFailure> remembered, std::shared_ptr<Receiver> receiver, Arrival arrival);

    // A remembered failure is repeated, without a decode, while the file
    // stays as it was.
    static std::shared_ptr<CueOpening> start(KeptThread &thread, const QString &path,
                                             std::shared_ptr<const SourceOpener> opener,
                                             std::optional<RememberedFailure> remembered,
                                             std::shared_ptr<Receiver> receiver, Arrival arrival);

    QString path() const { return m_path; }
    // True once the outcome is there, after at most the given time.
    bool waitFor(std::chrono::milliseconds time);
    // Once done: the outcome, which only one taker gets.
    Outcome takeOutcome();

private:
    void run();
    Outcome open() const;

    const QString m_path;
    const std::shared_ptr<const SourceOpener> m_opener;
    const std::optional<RememberedFailure> m_remembered;

    const std::shared_ptr<Receiver> m_receiver;
    const Arrival m_arrival;

    // Under the receiver's lock.
    bool m_done = false;
    Outcome m_outcome;
};
