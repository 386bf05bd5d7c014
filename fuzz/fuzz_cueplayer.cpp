// SPDX-License-Identifier: MIT
// Any bytes as a cue file. open() may refuse them with AppError, or later
// through openFailed(); a file that opens must play on SDL's dummy driver
// and decode without fault, whatever its header claims.
#include "apperror.h"
#include "cuefile.h"
#include "cueplayer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// As many frames a read as the sound output asks for.
constexpr qsizetype framesPerRead = 1024;
// About a second and a half at 44.1 kHz: enough to get past any header,
// bounded however long the file claims to be.
constexpr qsizetype framesToDecode = 64 * framesPerRead;

bool writeFile(const QString &path, const std::uint8_t *data, std::size_t size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size);
}

// Reads as the sound output does: from the start, a block at a time.
void decode(CueFile &cue)
{
    std::vector<float> samples(std::size_t(framesPerRead) * std::size_t(std::max(cue.channels(), 1)));
    for (qsizetype decoded = 0; decoded < framesToDecode;) {
        const qsizetype frames = cue.read(samples.data(), framesPerRead);
        if (frames <= 0)
            break;
        if (frames > framesPerRead)
            std::abort();
        decoded += frames;
    }
}

} // namespace

// The player's timers need an application, as in the program.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("SDL_AUDIODRIVER", "dummy");
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir directory;
    // One player for all inputs, as the program keeps one, so the sound
    // device stays open in between. Never destroyed: SDL is not to be shut
    // down from exit handlers.
    static CuePlayer *const player = new CuePlayer;
    const QString path = directory.filePath(QStringLiteral("cue.wav"));
    if (!writeFile(path, data, size))
        std::abort();

    player->setFileName(path);
    bool refusedLate = false;
    const QMetaObject::Connection refusal =
        QObject::connect(player, &CuePlayer::openFailed, [&refusedLate] { refusedLate = true; });
    try {
        player->open();
    } catch (const AppError &) {
        QObject::disconnect(refusal);
        return 0;
    }
    // An instrumented decoder may answer after open() has returned.
    while (player->isOpening())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QObject::disconnect(refusal);
    if (refusedLate)
        return 0;
    player->play();
    player->close();

    CueFile cue(path);
    decode(cue);
    return 0;
}
