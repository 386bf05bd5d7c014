// SPDX-License-Identifier: MIT
// What opening and starting a cue costs, in time and in memory, for a short
// tick, a 10 s cue and an hour-long end cue.
#include "benchmarks.h"

#include "child.h"
#include "cueplayer.h"
#include "platforms.h"
#include "procstats.h"
#include "report.h"
#include "stats.h"
#include "tonefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

namespace {

constexpr int runs = 50;
// Long enough for the audio thread to pull the cue's first samples.
constexpr std::chrono::milliseconds soundingTime{20};

// The program keeps its sound device open after its first cue; so does
// the measurement, to time cues rather than the device.
void openDevice(CuePlayer &player)
{
    player.setFileName(QCoreApplication::applicationDirPath() + QStringLiteral("/1.wav"));
    player.open();
    player.play();
    for (int waited = 0; player.isSounding() && waited < 5000; waited += 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

QList<double> openAndPlayTimes(CuePlayer &player, const QString &path)
{
    QList<double> times;
    player.setFileName(path);
    for (int i = 0; i < runs; ++i) {
        const qint64 start = ProcessStats::monotonicNs();
        player.open();
        player.play();
        times.append(ProcessStats::nsToMs(ProcessStats::monotonicNs() - start));
        std::this_thread::sleep_for(soundingTime);
    }
    return times;
}

struct Cue
{
    QString name;
    double seconds;
};

void addCueFigures(Report &report, const Cue &cue, const QJsonObject &result, const Goal &memoryGoal)
{
    const QJsonObject times = result[QStringLiteral("openPlayMs")].toObject();
    report.add({QStringLiteral("open()+play() median, ") + cue.name, times[QStringLiteral("median")].toDouble(qQNaN()),
                QStringLiteral("ms"), 3, Goal::below(2, QStringLiteral("< 2 ms"))});
    report.add({QStringLiteral("open()+play() p99, ") + cue.name, times[QStringLiteral("p99")].toDouble(qQNaN()),
                QStringLiteral("ms"), 3});
    report.add({QStringLiteral("RSS added, ") + cue.name, result[QStringLiteral("rssAddedKb")].toDouble(qQNaN()),
                QStringLiteral("kB"), 0, memoryGoal});
    report.add({QStringLiteral("Pss added, ") + cue.name, result[QStringLiteral("pssAddedKb")].toDouble(qQNaN()),
                QStringLiteral("kB"), 0});
}

} // namespace

int cueChild(int &argc, char **argv)
{
    QCoreApplication app(argc, argv);
    CuePlayer player;
    openDevice(player);
    const ProcessStats::Memory before = ProcessStats::memory();
    const QList<double> times = openAndPlayTimes(player, app.arguments().value(2));
    const ProcessStats::Memory after = ProcessStats::memory();
    return Child::answer({{QStringLiteral("openPlayMs"), Stats::summary(times)},
                          {QStringLiteral("rssAddedKb"), double(after.rssKb - before.rssKb)},
                          {QStringLiteral("pssAddedKb"), double(after.pssKb - before.pssKb)}});
}

void benchCues(BenchContext &context)
{
    context.report.beginSection(QStringLiteral("4. Cues: CuePlayer open()+play(), %1 runs each, fresh process each").arg(runs));
    context.report.addNote(QStringLiteral(
        "Measured after one cue has opened the sound device, as in the program after its first cue; each "
        "cue then sounds for %1 ms. Memory: after the runs less before, the last cue still open. A cue longer "
        "than its first decoded chunk also holds a full ring and a reader thread with its stack, the same "
        "for any length. Pss also moves when other processes map or unmap the same libraries.").arg(soundingTime.count()));
    const QTemporaryDir directory;
    // The hour-long cue may add no more memory than the 10 s one, which is
    // read ahead by the same thread into the same ring: what a streamed cue
    // holds must not grow with its length. Either figure moves by one ring
    // (64 kB) from run to run, with where the heap places the new cue's ring,
    // hence the slack of two. The 50 ms cue fits its first chunk and needs
    // neither.
    const QList<Cue> cues{{QStringLiteral("50 ms cue"), 0.05}, {QStringLiteral("10 s cue"), 10},
                          {QStringLiteral("60 min cue"), 3600}};
    Goal memoryGoal = Goal::none();
    for (const Cue &cue : cues) {
        announce(QStringLiteral("cues, ") + cue.name);
        const QString path = directory.filePath(QString(cue.name).replace(u' ', u'-') + QStringLiteral(".wav"));
        if (!writeTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, cue.seconds, 0.1)) {
            context.report.addError(QStringLiteral("cues, ") + cue.name, QStringLiteral("cannot write ") + path);
            return;
        }
        const Child::Run run = Child::run({QString::fromLatin1(Mode::cue), path}, context.platforms.session(), 120'000);
        QFile::remove(path);
        if (!run.error.isEmpty()) {
            context.report.addError(QStringLiteral("cues, ") + cue.name, run.error);
            return;
        }
        addCueFigures(context.report, cue, run.result, &cue == &cues.last() ? memoryGoal : Goal::none());
        const double added = run.result[QStringLiteral("rssAddedKb")].toDouble();
        memoryGoal = Goal::atMost(added + 128, QStringLiteral("<= 10 s cue + 128 kB"));
    }
}
