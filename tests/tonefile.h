// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <sndfile.h>

#include <functional>

// Writes a sine tone of any format libsndfile writes (SF_FORMAT_*), or
// digital silence at amplitude 0. False when the file cannot be written,
// also when this build of libsndfile cannot write the format.
bool writeTone(const QString &path, int format, int sampleRate, int channels, double seconds,
               double amplitude = 0.5, double frequency = 440);

// A mono 16-bit PCM WAV file at 8 kHz with a plain 44-byte header: the
// cues of the tests.
inline bool writeToneWav(const QString &path, double seconds, double frequency = 440)
{
    return writeTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, seconds, 0.25, frequency);
}

// A file of exactly these bytes: its path, or empty when it could not be
// written.
QString writeBytes(const QString &path, const QByteArray &bytes);

// A copy of a file with its bytes changed by the edit: the copy's path, or
// empty when it could not be written.
QString writeEditedCopy(const QString &source, const QString &path, const std::function<void(QByteArray &)> &edit);

// Fields of the plain PCM header that writeToneWav() writes.
inline void setChannels(QByteArray &wav, quint16 channels)
{
    qToLittleEndian(channels, wav.data() + 22);
}

inline void setSampleRate(QByteArray &wav, quint32 rate)
{
    qToLittleEndian(rate, wav.data() + 24);
}
