// SPDX-License-Identifier: MIT
#include "tonefile.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

// libsndfile writes through a QFile, which opens any path by its Unicode
// name; libsndfile's own opening takes an 8-bit name on Windows.
QFile &fileOf(void *data)
{
    // The void pointer is the one writeTone() hands to sf_open_virtual(), so the callbacks find
    // their file without any global state.
    return *static_cast<QFile *>(data);
}

// The lambdas capture nothing, which lets them convert to the plain C function pointers that
// SF_VIRTUAL_IO holds.
SF_VIRTUAL_IO qFileIo()
{
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void *data) -> sf_count_t { return fileOf(data).size(); };
    io.seek = [](sf_count_t offset, int whence, void *data) -> sf_count_t {
        QFile &file = fileOf(data);
        // SEEK_SET is the case left over, with base 0. In a file of 100 bytes, SEEK_END with
        // offset -4 seeks to 96.
        const qint64 base = whence == SEEK_CUR ? file.pos() : whence == SEEK_END ? file.size() : 0;
        return file.seek(base + offset) ? file.pos() : -1;
    };
    io.read = [](void *buffer, sf_count_t count, void *data) -> sf_count_t {
        return fileOf(data).read(static_cast<char *>(buffer), count);
    };
    io.write = [](const void *buffer, sf_count_t count, void *data) -> sf_count_t {
        return fileOf(data).write(static_cast<const char *>(buffer), count);
    };
    io.tell = [](void *data) -> sf_count_t { return fileOf(data).pos(); };
    return io;
}

} // namespace

bool writeTone(const QString &path, int format, int sampleRate, int channels, double seconds, double amplitude,
               double frequency)
{
    QFile output(path);
    if (!output.open(QIODevice::ReadWrite | QIODevice::Truncate))
        return false;
    SF_INFO info{};
    info.format = format;
    info.samplerate = sampleRate;
    info.channels = channels;
    SF_VIRTUAL_IO io = qFileIo();
    // The handle keeps using io and output until sf_close(), so both must outlive it.
    SNDFILE *file = sf_open_virtual(&io, SFM_WRITE, &info, &output);
    if (!file)
        return false;
    // A second at a time, so that an hour's cue takes no hour of memory.
    const auto frames = sf_count_t(std::llround(seconds * sampleRate));
    // Phase in radians from one frame to the next: 440 Hz at 8000 Hz gives about 0.3456.
    const double step = 2 * std::numbers::pi * frequency / sampleRate;
    std::vector<float> chunk;
    bool written = true;
    // For 2.5 seconds at 8000 Hz the 20000 frames go out as 8000, 8000 and 4000. A short write
    // ends the loop.
    for (sf_count_t first = 0; first < frames && written; first += sampleRate) {
        const sf_count_t count = std::min<sf_count_t>(frames - first, sampleRate);
        chunk.resize(std::size_t(count * channels));
        // Samples are interleaved, and the integer division gives all channels of a frame the same
        // phase: in stereo, samples 4 and 5 both belong to frame 2.
        for (std::size_t i = 0; i < chunk.size(); ++i)
            chunk[i] = float(amplitude * std::sin(step * double(first + sf_count_t(i) / channels)));
        written = sf_writef_float(file, chunk.data(), count) == count;
    }
    // Closing comes first in the chain, so the handle is released after a failed write too, and
    // what libsndfile writes on closing is in the QFile before the flush.
    return sf_close(file) == 0 && written && output.flush();
}

QString writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as failure, while an empty array writes 0 of 0 bytes and succeeds.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

QString writeEditedCopy(const QString &source, const QString &path, const std::function<void(QByteArray &)> &edit)
{
    QFile original(source);
    if (!original.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = original.readAll();
    // The edit works on the copy in memory, and may change its length as well as its bytes.
    edit(bytes);
    return writeBytes(path, bytes);
}
