// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class AudioOutput;
class CueFile;

// Plays one sound cue at a time. open() streams nothing yet, so it costs
// the same for any length of sound; play() starts the cue over and returns
// at once. Playing is best effort: without a sound device it is silent.
// The device stays open while cues follow each other and is let go once
// nothing has sounded for a few seconds, so an idle timer costs nothing.
class CuePlayer : public QObject
{
    Q_OBJECT

public:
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

private:
    // A file that could not be opened, as it was then.
    struct Failure
    {
        QByteArray identity;
        QString message;
    };

    void releaseDeviceWhenQuiet();

    QString m_fileName;
    QHash<QString, Failure> m_failures;
    QTimer m_quietRelease;
    std::unique_ptr<CueFile> m_file;
    std::unique_ptr<AudioOutput> m_output;
};
