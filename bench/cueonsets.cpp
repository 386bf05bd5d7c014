// SPDX-License-Identifier: MIT
// When the cues of a countdown are heard, taken from outside as a listener
// would: the program plays to a real sound server, whose null sink's
// monitor is recorded, and each cue's onset in the recording is held
// against its Tick. The first Tick plays a cue, so the first cue is one of
// them.
#include "benchmarks.h"

#include "Unit1.h"
#include "child.h"
#include "displaylabel.h"
#include "eventwait.h"
#include "platforms.h"
#include "procstats.h"
#include "report.h"
#include "shownprogram.h"
#include "stats.h"

#include <QEvent>
#include <QFile>
#include <QJsonArray>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <stdexcept>

namespace {

// A count of 10 in the default mode: a cue on every Tick, the end cue last.
constexpr int countdownSeconds = 10;
// After the last Tick, for the end cue to be recorded.
constexpr int afterLastTickMs = 1500;
constexpr int recordingRate = 48000;
// Above the silence of a null sink, far below a cue's first cycle.
constexpr int onsetLevel = 64;
// A cue begins where sound follows at least this much quiet.
constexpr int quietBeforeOnsetMs = 300;

struct SoundServer
{
    QString name;
    // The server scripts/sound-server.sh runs, and SDL's driver for it.
    QString server;
    QString driver;
};

const QList<SoundServer> soundServers{
    {QStringLiteral("PulseAudio"), QStringLiteral("pulseaudio"), QStringLiteral("pulseaudio")},
    {QStringLiteral("PipeWire, through pipewire-pulse"), QStringLiteral("pipewire"), QStringLiteral("pulseaudio")},
    {QStringLiteral("PipeWire, SDL's pipewire driver"), QStringLiteral("pipewire"), QStringLiteral("pipewire")}};

// Takes each Tick as its timer event arrives, before the window's handler.
class TickWatch : public QObject
{
public:
    explicit TickWatch(QObject &timer) { timer.installEventFilter(this); }
    QJsonArray ticksMs() const { return m_ticksMs; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            m_ticksMs.append(ProcessStats::nsToMs(ProcessStats::monotonicNs()));
        return false;
    }

private:
    QJsonArray m_ticksMs;
};

// In milliseconds from the recording's start.
QList<double> onsetsMs(const QByteArray &recording)
{
    QList<double> onsets;
    const qsizetype samples = recording.size() / 2;
    const qsizetype quietSamples = qsizetype(quietBeforeOnsetMs) * recordingRate / 1000;
    qsizetype lastLoud = -quietSamples;
    for (qsizetype i = 0; i < samples; ++i) {
        const int level = qAbs(int(qFromLittleEndian<qint16>(recording.constData() + 2 * i)));
        if (level <= onsetLevel)
            continue;
        if (i - lastLoud >= quietSamples)
            onsets.append(1000.0 * double(i) / recordingRate);
        lastLoud = i;
    }
    return onsets;
}

// The recording's clock and the Ticks' differ by an unknown constant, the
// server's own latency included: each cue's place is its Tick plus the
// median of all cues' distances from their Ticks.
QJsonObject placeFigures(const QJsonArray &ticksMs, const QList<double> &onsets)
{
    if (onsets.size() != ticksMs.size())
        throw std::runtime_error(QStringLiteral("%1 cues heard for %2 Ticks").arg(onsets.size()).arg(ticksMs.size())
                                     .toStdString());
    QList<double> distances;
    for (qsizetype i = 0; i < onsets.size(); ++i)
        distances.append(onsets[i] - ticksMs[i].toDouble());
    const double place = Stats::median(distances);
    QList<double> fromPlace;
    for (const double distance : distances)
        fromPlace.append(qAbs(distance - place));
    const QList<double> later = fromPlace.mid(1);
    return {{QStringLiteral("cues"), onsets.size()},
            {QStringLiteral("firstFromPlaceMs"), distances.first() - place},
            {QStringLiteral("firstGapMs"), onsets[1] - onsets[0]},
            {QStringLiteral("laterFromPlaceMs"), Stats::largest(later)},
            {QStringLiteral("largestFromPlaceMs"), Stats::largest(fromPlace)}};
}

QJsonObject measure(BenchContext &context, const SoundServer &server)
{
    const QTemporaryDir directory;
    const QString recordingPath = directory.filePath(QStringLiteral("monitor.raw"));
    QProcessEnvironment environment = context.platforms.session();
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), server.driver);
    const Child::Run run = Child::run(
        {QString::fromLatin1(Mode::cueOnsets)}, environment, (countdownSeconds + 90) * 1000,
        {QStringLiteral(TAMBRISK_SOURCE_DIR "/scripts/sound-server.sh"), server.server, recordingPath});
    if (!run.error.isEmpty())
        throw std::runtime_error(run.error.toStdString());
    QFile recording(recordingPath);
    if (!recording.open(QIODevice::ReadOnly))
        throw std::runtime_error("no recording");
    return placeFigures(run.result[QStringLiteral("ticksMs")].toArray(), onsetsMs(recording.readAll()));
}

} // namespace

int cueOnsetsChild(int &argc, char **argv)
{
    ShownProgram program(argc, argv);
    TForm1 &form = program.form();
    const TickWatch watch(*form.tmr1);
    form.optionsPanel();
    form.rb2->setChecked(true);
    form.setChosenDuration(QString::number(countdownSeconds));
    form.Button1->click();
    EventWait::until([&form] { return !form.tmr1->isActive(); }, (countdownSeconds + 30) * 1000);
    EventWait::runFor(afterLastTickMs);
    return Child::answer({{QStringLiteral("ticksMs"), watch.ticksMs()}});
}

void benchCueOnsets(BenchContext &context)
{
    context.report.beginSection(
        QStringLiteral("8. Cues as heard: a count of %1, recorded from a null sink's monitor").arg(countdownSeconds));
    context.report.addNote(QStringLiteral(
        "Each cue's onset in the recording (the first sample above %1 of 32767 after %2 ms of quiet) against "
        "its Tick. The recording's clock and the Ticks' differ by a constant, the server's latency included, "
        "so a cue's place is its Tick plus the median distance of all %3 cues from their Ticks; the figures "
        "are each cue's distance from its place. The first cue plays on the first Tick after Start.")
                                   .arg(onsetLevel)
                                   .arg(quietBeforeOnsetMs)
                                   .arg(countdownSeconds + 1));
    for (const SoundServer &server : soundServers) {
        announce(QStringLiteral("cue onsets: ") + server.name);
        QJsonObject result;
        try {
            result = measure(context, server);
        } catch (const std::exception &error) {
            context.report.addError(QStringLiteral("cue onsets, ") + server.name, QString::fromUtf8(error.what()));
            continue;
        }
        const auto value = [&result](const char *key) { return result[QLatin1String(key)].toDouble(qQNaN()); };
        const QString prefix = server.name + QStringLiteral(": ");
        Report &report = context.report;
        report.add({prefix + QStringLiteral("cues heard"), value("cues"), QString(), 0});
        report.add({prefix + QStringLiteral("first cue from its place"), value("firstFromPlaceMs"),
                    QStringLiteral("ms"), 2, Goal::within(5, QStringLiteral("within +-5 ms"))});
        report.add({prefix + QStringLiteral("first gap"), value("firstGapMs"), QStringLiteral("ms"), 2});
        report.add({prefix + QStringLiteral("later cues, largest from their place"), value("laterFromPlaceMs"),
                    QStringLiteral("ms"), 2, Goal::atMost(5, QStringLiteral("<= 5 ms"))});
    }
}
