// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class AudioOutput;
class CueStream;
class SampleSource;

// Plays one sound cue at a time. open() decodes only the cue's first
// samples, so it costs the same for any length of sound, and a reader
// thread of the cue's own decodes the rest while it sounds; play() starts
// the cue over and returns at once. Nothing here ever waits for a read.
// Playing is best effort: without a sound device it is silent. The device
// rests between cues and is let go soon after the last one, so an idle
// timer costs nothing.
class CuePlayer : public QObject
{
    Q_OBJECT

public:
    // Opens the file at the path for reading; throws AppError when it
    // cannot, CueOpenError when the failure is worth remembering.
    using SourceOpener = std::function<std::unique_ptr<SampleSource>(const QString &path)>;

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

    bool isOpen() const;
    // True while samples of the open cue are still going to the device.
    bool isSounding() const;
    // When the first audible sample of the cue last played left for the
    // device, in nanoseconds of the monotonic clock; 0 until then.
    qint64 soundStartedAt() const;
    // The device's own buffer as time; 0 while no device is open.
    double deviceBufferMs() const;

    // After a failed start of the sound device, the next cue tries again.
    void retryDevice();
    // Opens the sound device for a cue that is about to come, so that it
    // need not wait for the device; let go again if none comes.
    void prepareDevice();
    // Where the player gets its samples from; files by default.
    void setSourceOpener(SourceOpener opener);

private:
    // A file whose contents the decoder refused, as it was then.
    struct Failure
    {
        QByteArray identity;
        QString message;
    };

    std::unique_ptr<SampleSource> openSource();
    void restartStream();
    void cueEnded();
    void releaseDevice();

    QString m_fileName;
    SourceOpener m_openSource;
    QHash<QString, Failure> m_failures;
    QTimer m_release;
    bool m_open = false;
    bool m_played = false;
    std::shared_ptr<CueStream> m_stream;
    std::unique_ptr<AudioOutput> m_output;
};
