// SPDX-License-Identifier: MIT
// When the cues of a running countdown reach the sound device, how evenly
// they follow each other, and what the countdown costs between them and
// all told.
#include "benchmarks.h"

#include "Unit1.h"
#include "child.h"
#include "cueplayer.h"
#include "displaylabel.h"
#include "eventwait.h"
#include "platforms.h"
#include "procstats.h"
#include "report.h"
#include "shownprogram.h"
#include "stats.h"

#include <QEvent>
#include <QEventLoop>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

// Runs a whole countdown in a child process and turns what is seen at each Tick into latency,
// spacing, wake-up and CPU figures. In the child, a filter on tmr1 appends one record per Tick; a
// timer within each of the last ten seconds marks where its quiet part begins, and the following
// Tick supplies the sound of the one before. Some seconds after count 0 the filter ends the event
// loop, and the records are then reduced to JSON. The parent starts that child, reads the JSON
// back and reports the figures, some of them against goals.
constexpr int countdownSeconds = 60;
// In the default mode the cues sound from this count down.
constexpr int firstCueCount = 10;
// Into each second of the last ten, when its short tick has long ended.
constexpr int quietFromMs = 500;
// After the last Tick: the end cue, and the device let go after it.
constexpr int endCueMs = 4000;

// A record is appended with its sound and quiet fields at 0 and completed later. eventFilter()
// fills it by position, so a field added or moved here must be matched there.
struct Tick
{
    int count = 0;
    qint64 atNs = 0;
    // Known once the next Tick comes, or endCueMs after the last one. 0 means no sound was taken,
    // and soundFigures() leaves the Tick out.
    qint64 soundNs = 0;
    // Stays 0 where no quiet part is measured: at counts above 10 and at count 0.
    qint64 quietFromNs = 0;
    qint64 switchesQuietFrom = 0;
    // Read at the first Tick, at count 10 and at a Tick that ends a quiet part; 0 elsewhere, so
    // only those Ticks may be subtracted from each other.
    qint64 switchesAtTick = 0;
    // Process CPU up to this Tick less the probes' share so far, so the difference of two Ticks
    // leaves the probes out.
    qint64 cpuNs = 0;
};

// Takes each Tick as its timer event arrives, before the window's handler,
// and the sound of the one before; reads the threads' wake-ups only where
// the figures need them, and keeps the CPU those readings cost apart.
class CountdownWatch : public QObject
{
public:
    CountdownWatch(TForm1 &form, std::function<void()> whenOver)
        : m_form(form)
        , m_whenOver(std::move(whenOver))
    {
        // An event filter sees the timer event before tmr1's own event() emits timeout, which is
        // what puts the readings ahead of the handler.
        form.tmr1->installEventFilter(this);
    }

    QList<Tick> &ticks() { return m_ticks; }
    qint64 measuringCpuNs() const { return m_measuringCpuNs; }
    double deviceBufferMs() const { return m_deviceBufferMs; }

    // Two CPU readings bracket the probe and their difference goes into m_measuringCpuNs. A switch
    // count read without this method would have its cost booked to the countdown.
    qint64 switches()
    {
        const qint64 before = ProcessStats::processCpuNs();
        const qint64 switches = ProcessStats::contextSwitches();
        m_measuringCpuNs += ProcessStats::processCpuNs() - before;
        return switches;
    }

    // Writes to the newest record, so it must run before the next Tick is appended and before that
    // Tick's handler can play another cue; otherwise a sound would be booked to the wrong Tick.
    void takeLastSound()
    {
        if (!m_ticks.isEmpty())
            m_ticks.last().soundNs = m_form.mp1->soundStartedAt();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Timer)
            return false;
        // The clock is read first, so the time spent in the probes below does not shift the Tick.
        const qint64 now = ProcessStats::monotonicNs();
        takeLastSound();
        // Asked before the append, while last() is still the previous Tick.
        const bool quietBefore = !m_ticks.isEmpty() && m_ticks.last().quietFromNs != 0;
        m_ticks.append({m_form.remainingCount(), now, 0, 0, 0, 0, ProcessStats::processCpuNs() - m_measuringCpuNs});
        // The end of a quiet part, then the two ends of the span before the cues.
        if (quietBefore || m_ticks.size() == 1 || m_ticks.last().count == firstCueCount)
            m_ticks.last().switchesAtTick = switches();
        // Count 0 gets no timer, as no Tick follows to end its quiet part. The lambda keeps an
        // index and not a reference, since a later append may move the records.
        if (m_ticks.last().count <= firstCueCount && m_ticks.last().count > 0)
            QTimer::singleShot(quietFromMs, Qt::PreciseTimer, this, [this, index = m_ticks.size() - 1] {
                m_ticks[index].quietFromNs = ProcessStats::monotonicNs();
                m_ticks[index].switchesQuietFrom = switches();
            });
        if (m_ticks.last().count == 0) {
            // The device is open now, the last tick cue just played.
            m_deviceBufferMs = m_form.mp1->deviceBufferMs();
            // No further Tick comes to take the end cue's sound, so this timer does it before it
            // ends the run.
            QTimer::singleShot(endCueMs, Qt::PreciseTimer, this, [this] {
                takeLastSound();
                m_whenOver();
            });
        }
        // Returning true would swallow the event, and the window would never get its Tick.
        return false;
    }

private:
    TForm1 &m_form;
    std::function<void()> m_whenOver;
    QList<Tick> m_ticks;
    qint64 m_measuringCpuNs = 0;
    // NaN until count 0 is reached, so a run cut short does not show a buffer of 0 ms.
    double m_deviceBufferMs = qQNaN();
};

// Wake-ups per second from the quiet part of each second of the last ten
// to the next Tick, less the one the probe itself costs.
double wakeUpsBetweenCues(const QList<Tick> &ticks)
{
    qint64 wakeUps = 0;
    qint64 ns = 0;
    // Stops one short of the end, because a quiet part is closed by the Tick after it.
    for (qsizetype i = 0; i + 1 < ticks.size(); ++i) {
        if (ticks[i].quietFromNs == 0)
            continue;
        // With 500 switches at the start of the quiet part and 503 at the next Tick, 2 are
        // counted; over half a second that is 4/s.
        wakeUps += ticks[i + 1].switchesAtTick - ticks[i].switchesQuietFrom - 1;
        ns += ticks[i + 1].atNs - ticks[i].quietFromNs;
    }
    return ns > 0 ? double(wakeUps) * 1e9 / double(ns) : qQNaN();
}

// A cue without a sound drops out of the latencies and out of the spacings on both its sides. The
// first cue has no spacing, so 11 cues give at most 10.
QJsonObject soundFigures(const QList<Tick> &ticks)
{
    QList<double> latencies;
    QList<double> spacings;
    for (qsizetype i = 0; i < ticks.size(); ++i) {
        if (ticks[i].count > firstCueCount || ticks[i].soundNs == 0)
            continue;
        latencies.append(ProcessStats::nsToMs(ticks[i].soundNs - ticks[i].atNs));
        // Sounds at 5000.4 ms and 6002.1 ms are 1001.7 ms apart, an error of 1.7 ms; early and
        // late count alike.
        if (i > 0 && ticks[i - 1].count <= firstCueCount && ticks[i - 1].soundNs != 0)
            spacings.append(qAbs(ProcessStats::nsToMs(ticks[i].soundNs - ticks[i - 1].soundNs) - 1000));
    }
    return {{QStringLiteral("latencyMs"), Stats::summary(latencies)},
            {QStringLiteral("firstLatencyMs"), latencies.isEmpty() ? qQNaN() : latencies.first()},
            {QStringLiteral("spacingErrorMs"), Stats::summary(spacings)},
            {QStringLiteral("cues"), latencies.size()}};
}

} // namespace

int cueTimingChild(int &argc, char **argv)
{
    ShownProgram program(argc, argv);
    TForm1 &form = program.form();
    QEventLoop loop;
    // Declared after the program and the loop because it refers to both and must not outlive them,
    // and built before the click so that the first Tick is recorded.
    CountdownWatch watch(form, [&loop] { loop.quit(); });
    form.optionsPanel();
    form.rb2->setChecked(true);
    form.setChosenDuration(QString::number(countdownSeconds));
    const qint64 startCpu = ProcessStats::processCpuNs();
    const qint64 startNs = ProcessStats::monotonicNs();
    form.Button1->click();
    // The limit is 90 s for a run of about 64 s. If it is reached, the figures rest on the Ticks
    // seen so far.
    EventWait::exec(loop, (countdownSeconds + 30) * 1000);
    const qint64 endNs = ProcessStats::monotonicNs();
    // The probes' CPU comes off here as it does in each Tick's cpuNs, so the total and the rate
    // before the cues can be compared below.
    const qint64 cpuNs = ProcessStats::processCpuNs() - startCpu - watch.measuringCpuNs();

    const QList<Tick> &ticks = watch.ticks();
    const auto lastQuiet = std::find_if(ticks.begin(), ticks.end(), [](const Tick &tick) { return tick.count == firstCueCount; });
    // Without a Tick at count 10 the span before the cues has no end, and the rates below could
    // not be formed.
    if (ticks.isEmpty() || lastQuiet == ticks.end())
        throw std::runtime_error("the countdown did not run");
    const double quietSeconds = double(lastQuiet->atNs - ticks.first().atNs) / 1e9;
    QJsonObject result = soundFigures(ticks);
    result[QStringLiteral("deviceBufferMs")] = watch.deviceBufferMs();
    result[QStringLiteral("wakeUpsBeforeCuesPerSecond")] =
        double(lastQuiet->switchesAtTick - ticks.first().switchesAtTick) / quietSeconds;
    result[QStringLiteral("wakeUpsBetweenCuesPerSecond")] = wakeUpsBetweenCues(ticks);
    // 25 ms of CPU over 50 s make 25 / (50 / 60) = 30 ms per minute.
    result[QStringLiteral("cpuBeforeCuesMsPerMinute")] =
        ProcessStats::nsToMs(lastQuiet->cpuNs - ticks.first().cpuNs) / (quietSeconds / 60);
    // A wait of 64 s is 1.07 minutes. With 80 ms of CPU in all and 30 ms/min before the cues, the
    // cues add 80 - 32 = 48 ms.
    const double minutes = double(endNs - startNs) / 60e9;
    result[QStringLiteral("cpuMsPerMinute")] = ProcessStats::nsToMs(cpuNs) / minutes;
    // What the same span would have cost at the rate of the Ticks before the cues.
    result[QStringLiteral("cpuOfCuesMs")] =
        ProcessStats::nsToMs(cpuNs) - result[QStringLiteral("cpuBeforeCuesMsPerMinute")].toDouble() * minutes;
    return Child::answer(result);
}

void benchCueTiming(BenchContext &context)
{
    context.report.beginSection(
        QStringLiteral("6. Cues in a running countdown: %1 s in the default mode, cues from %2 down")
            .arg(countdownSeconds)
            .arg(firstCueCount));
    context.report.addNote(QStringLiteral(
        "Latency: from tmr1's timer event to the moment the audio thread hands the device the buffer with the "
        "cue's first sample that is not silence, plus that sample's place in the buffer; the device's own buffer "
        "comes after that. Spacing: between "
        "those moments of consecutive cues. Between cues: from %1 ms into each second of the last ten to the "
        "next Tick, less the probe's own wake-up. Before the cues: all of Ticks %2 to %3. CPU less what reading "
        "the threads cost; the cues add what the whole run cost beyond the rate before them; all told, from Start to %4 s after the last Tick, the end cue and the device's "
        "release included. CPU goals: the plain window's CPU on the same platform (section 0).")
                                   .arg(quietFromMs)
                                   .arg(countdownSeconds)
                                   .arg(firstCueCount + 1)
                                   .arg(endCueMs / 1000));
    announce(QStringLiteral("cue timing: %1 s").arg(countdownSeconds));
    // This limit of 120 s lies above the child's own 90 s, so a child whose countdown stalls still
    // has time to answer or fail by itself.
    const Child::Run run = Child::run({QString::fromLatin1(Mode::cueTiming)}, context.platforms.session(),
                                      (countdownSeconds + 60) * 1000);
    if (!run.error.isEmpty()) {
        context.report.addError(QStringLiteral("cue timing"), run.error);
        return;
    }
    const QJsonObject &result = run.result;
    const QJsonObject latency = result[QStringLiteral("latencyMs")].toObject();
    const QJsonObject spacing = result[QStringLiteral("spacingErrorMs")].toObject();
    // A missing or non-numeric value reads as NaN; a 0 would look like a measurement that meets
    // its upper limit.
    const auto value = [](const QJsonObject &object, const char *key) {
        return object[QLatin1String(key)].toDouble(qQNaN());
    };
    Report &report = context.report;
    // Used once as it is and once doubled: at 40 ms/min for the plain window, the limits are 40
    // before the cues and 80 with them.
    const double runningCpu = context.references.runningCpu(context.platforms.sessionPlatform());
    report.add({QStringLiteral("Cues heard"), value(result, "cues"), QString(), 0});
    report.add({QStringLiteral("Tick to first sound, median"), value(latency, "median"), QStringLiteral("ms"), 3});
    report.add({QStringLiteral("Tick to first sound, first cue"), value(result, "firstLatencyMs"),
                QStringLiteral("ms"), 3});
    report.add({QStringLiteral("Tick to first sound, largest"), value(latency, "largest"), QStringLiteral("ms"), 3,
                Goal::atMost(10, QStringLiteral("<= 10 ms"))});
    report.add({QStringLiteral("Cue spacing, median |error| from 1 s"), value(spacing, "median"), QStringLiteral("ms"), 3});
    report.add({QStringLiteral("Cue spacing, largest |error| from 1 s"), value(spacing, "largest"),
                QStringLiteral("ms"), 3, Goal::atMost(5, QStringLiteral("within +-5 ms"))});
    report.add({QStringLiteral("Device buffer, its own latency"), value(result, "deviceBufferMs"), QStringLiteral("ms"), 3});
    report.add({QStringLiteral("Wake-ups before the cues"), value(result, "wakeUpsBeforeCuesPerSecond"),
                QStringLiteral("/s"), 2, Goal::atMost(3, QStringLiteral("<= 3/s"))});
    report.add({QStringLiteral("Wake-ups between cues"), value(result, "wakeUpsBetweenCuesPerSecond"),
                QStringLiteral("/s"), 2, Goal::atMost(3, QStringLiteral("<= 3/s"))});
    report.add({QStringLiteral("CPU before the cues"), value(result, "cpuBeforeCuesMsPerMinute"),
                QStringLiteral("ms/min"), 2, Goal::atMostTimes(1, runningCpu)});
    report.add({QStringLiteral("CPU the cues add"), value(result, "cpuOfCuesMs"), QStringLiteral("ms"), 2});
    report.add({QStringLiteral("CPU all told, with the cues"), value(result, "cpuMsPerMinute"), QStringLiteral("ms/min"),
                2, Goal::atMostTimes(2, runningCpu)});
}
