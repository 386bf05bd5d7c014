// SPDX-License-Identifier: MIT
#pragma once

#include "samplesource.h"

#include <QString>

#include <sndfile.h>

// A sound file open for streaming: samples are decoded from disk as they
// are read, so opening costs the same for any length of sound. Every format
// libsndfile reads serves; the decoder is chosen from the file's contents.
class CueFile : public SampleSource
{
public:
    // Throws AppError when the file cannot be opened. Never blocks: anything
    // but a regular file is refused before it is read.
    explicit CueFile(const QString &path);
    ~CueFile() override;

    CueFile(const CueFile &) = delete;
    CueFile &operator=(const CueFile &) = delete;

    // Goes back to the first sample; false when the decoder cannot seek.
    bool rewind();

    int channels() const override;
    int sampleRate() const override;
    qsizetype read(float *samples, qsizetype frameCount) override;

private:
    SNDFILE *m_file = nullptr;
    SF_INFO m_info{};
};
