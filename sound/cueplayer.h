// SPDX-License-Identifier: MIT
#pragma once

#include "cuefileopenings.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>

class AudioOutput;
class CueStream;

// Plays one sound cue at a time. open() decodes only the cue's first
// samples, so it costs the same for any length of sound, and a reader
// thread of the cue's own decodes the rest while it sounds; play() starts
// the cue over and returns at once. The file is opened on another thread,
// and open() waits for it a few milliseconds at most: a cue whose
// file answers later is still open, plays when it arrives in time, and
// reports its failure through openFailed(). Nothing here ever waits for a
// slow file, and a file is opened once at a time: a cue whose file is still
// opening from an earlier cue waits for that opening, and is skipped as a
// late one is when it does not come in time. Playing is best effort:
// without a sound device it is silent.
// The device rests between cues and is let go soon after the last one,
// played or not, so an idle timer costs nothing.
class CuePlayer : public QObject
{
    Q_OBJECT

public:
    using SourceOpener = CueOpening::SourceOpener;

    explicit CuePlayer(QObject *parent = nullptr);
    ~CuePlayer() override;

    // The full path of the cue file.
    void setFileName(const QString &fileName);
    QString fileName() const;

    // Closes the cue open now, silencing it, then opens fileName(). Throws
    // AppError when the file cannot be opened; the player is closed then.
    void open();
    void play();
    void close();

    // Open, or still opening.
    bool isOpen() const;
    // Waiting for the file of the cue open now.
    bool isOpening() const;
    // True while samples of the open cue are still going to the device,
    // and from play() on while its file is still opening.
    bool isSounding() const;
    // When the first audible sample of the cue last played left for the
    // device, as far into the device's pass as it stands, in nanoseconds of
    // the monotonic clock; 0 until then.
    qint64 soundStartedAt() const;
    // The device's own buffer as time; 0 while no device is open.
    double deviceBufferMs() const;

    // After a failed start of the sound device, the next cue tries again.
    void retryDevice();
    // Opens the sound device for a cue due at the next Tick, so that it need
    // not wait for the device, and has the device play silence from a little
    // before that Tick, so that it need not wait for the sound server
    // either; let go again if none comes.
    void prepareDevice(std::chrono::milliseconds untilTick);
    // When the device is to start its silence before the next cue, in
    // nanoseconds of the monotonic clock; 0 when no cue is due.
    qint64 silenceFrom() const;
    // Where the player gets its samples from; files by default.
    void setSourceOpener(SourceOpener opener);

signals:
    // The file open() left opening could not be opened after all.
    void openFailed(const QString &message);

private:
    void takeOutcome(CueOpening &opening);
    void openingArrived(const std::shared_ptr<CueOpening> &opening);
    void restartStream();
    void startSound();
    // Once nothing sounds, the device rests and is let go soon after.
    void restIfQuiet();
    void releaseDevice();

    QString m_fileName;
    CueFileOpenings m_files;
    QTimer m_release;
    bool m_open = false;
    bool m_played = false;
    qint64 m_silenceFrom = 0;
    // When the cue open now was asked for, as its Tick opens it; its first
    // play() is placed from then.
    qint64 m_askedAt = 0;
    std::shared_ptr<CueStream> m_stream;
    // The file still opening for the cue open now, and the time since
    // play() was asked for meanwhile.
    std::shared_ptr<CueOpening> m_opening;
    QElapsedTimer m_playWaiting;
    std::unique_ptr<AudioOutput> m_output;
};
