// SPDX-License-Identifier: MIT
#pragma once

#include "apperror.h"
#include "diskfile.h"
#include "samplesource.h"

#include <QByteArray>
#include <QString>

#include <sndfile.h>

// A cue that could not be opened. When the decoder refused the file's
// contents, as opposed to the system refusing the file itself, it names
// the file as it was then, so the same contents can be refused again
// without being decoded again.
class CueOpenError : public AppError
{
public:
    explicit CueOpenError(const QString &message, const QByteArray &rejectedFile = {})
        : AppError(message)
        , m_rejectedFile(rejectedFile)
    {
    }

    // Empty for a failure of the system: permissions, a missing file,
    // descriptors, I/O. Those pass, so they are worth trying again.
    QByteArray rejectedFile() const { return m_rejectedFile; }

private:
    QByteArray m_rejectedFile;
};

// A sound file open for streaming: samples are decoded from disk as they
// are read, so opening costs the same for any length of sound. Every format
// libsndfile reads serves; the decoder is chosen from the file's contents.
class CueFile : public SampleSource
{
public:
    // Throws CueOpenError when the file cannot be opened. Never blocks:
    // anything but a regular file is refused before it is read.
    explicit CueFile(const QString &path);

    CueFile(const CueFile &) = delete;
    CueFile &operator=(const CueFile &) = delete;

    int channels() const override;
    int sampleRate() const override;
    qsizetype read(float *samples, qsizetype frameCount) override;

private:
    SoundFile m_file;
    SF_INFO m_info{};
};
