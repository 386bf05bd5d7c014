// SPDX-License-Identifier: MIT
#pragma once

#include <QFile>
#include <QtEndian>

#include <cmath>

// Writes a mono 16-bit PCM WAV file of a sine tone, for cue fixtures.
inline bool writeToneWav(const QString &path, double seconds, double frequency = 440)
{
    constexpr int rate = 8000;
    // A fraction of a frame is dropped.
    const auto frames = static_cast<quint32>(seconds * rate);
    QByteArray data;
    data.reserve(static_cast<qsizetype>(frames) * 2);
    for (quint32 i = 0; i < frames; ++i) {
        const auto sample = static_cast<qint16>(8000 * std::sin(2 * M_PI * frequency * i / rate));
        // WAV samples are little-endian, so the low byte goes first.
        data.append(static_cast<char>(sample & 0xff)).append(static_cast<char>((sample >> 8) & 0xff));
    }
    auto le32 = [](quint32 v) { QByteArray b(4, '\0'); qToLittleEndian(v, b.data()); return b; };
    auto le16 = [](quint16 v) { QByteArray b(2, '\0'); qToLittleEndian(v, b.data()); return b; };
    // The RIFF size leaves out its own 8 bytes of the 44-byte header, hence 36: half a second
    // gives 4000 frames, 8000 data bytes and a RIFF size of 8036.
    QByteArray header = "RIFF" + le32(36 + data.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(rate)
                        + le32(rate * 2) + le16(2) + le16(16) + "data" + le32(data.size());
    QFile file(path);
    // A short write returns false, as a failed open does.
    return file.open(QIODevice::WriteOnly) && file.write(header + data) == header.size() + data.size();
}
