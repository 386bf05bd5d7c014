// SPDX-License-Identifier: MIT
// How soon each Tick's frame is out, from the timer's expiry to the end of
// the window's flush, and what a running countdown costs between its cues,
// on the offscreen platform and on xcb.
#include "benchmarks.h"

#include "Unit1.h"
#include "activity.h"
#include "child.h"
#include "displaylabel.h"
#include "eventwait.h"
#include "paintwatch.h"
#include "platforms.h"
#include "procstats.h"
#include "report.h"
#include "shownprogram.h"
#include "stats.h"

#include <QEvent>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace {

// Times the frame of each Tick in a running countdown and the cost of that countdown, in a fresh
// child process per platform. In the child, a filter on tmr1 notes each measured Tick's delivery
// and sets up a paint watch, whose callback notes the flush. After the last measured flush the
// event loop quits, and the two lists, together with due times computed from the start, become
// latency summaries. The parent reports these per platform against the plain window's reference
// figures.
constexpr int measuredTicks = 30;
// The first Ticks start the screen-saver inhibition and meet new glyphs.
constexpr int warmUpTicks = 3;
// Far from the last ten seconds, so that no cue sounds.
constexpr int countdownStart = 100000;

// For each Tick, when tmr1's event is delivered and when the frame it
// causes has been flushed.
class FrameTimes : public QObject
{
public:
    // whenComplete is called from the callback of the last measured frame. If a frame is missing
    // it is not called, and the time limit in measureFrames() ends the wait.
    FrameTimes(TForm1 &form, std::function<void()> whenComplete)
        : m_form(form)
        , m_whenComplete(std::move(whenComplete))
    {
        form.tmr1->installEventFilter(this);
    }

    // Paired with flushed by position: entry 0 of both belongs to Tick 4, the first after the
    // warm-up. A Tick whose watch were replaced before it called back would shift all later pairs.
    QList<qint64> delivered;
    QList<qint64> flushed;
    // From the end of the warm-up.
    Activity steadyFrom;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // After 33 Ticks nothing more is recorded, so Ticks that still arrive before the timer is
        // stopped leave the lists alone.
        if (event->type() != QEvent::Timer || m_ticks >= warmUpTicks + measuredTicks)
            return false;
        // Ticks 1 to 3 give false, Ticks 4 to 33 true. The value is captured by the callback,
        // which runs later, after the window's handler.
        const bool measured = ++m_ticks > warmUpTicks;
        if (measured)
            delivered.append(ProcessStats::monotonicNs());
        // The previous watch has called back by now, so it can go.
        m_watch = std::make_unique<PaintWatch>(&m_form, [this, measured] {
            if (!measured) {
                // Taken once the third frame is out, so the running cost covers none of the
                // warm-up's drawing.
                if (m_ticks == warmUpTicks)
                    steadyFrom = Activity::atStart();
                return;
            }
            flushed.append(ProcessStats::monotonicNs());
            if (flushed.size() == measuredTicks)
                m_whenComplete();
        });
        // The window's handler must still get the event, since it causes the very paint that the
        // watch waits for.
        return false;
    }

private:
    TForm1 &m_form;
    std::function<void()> m_whenComplete;
    std::unique_ptr<PaintWatch> m_watch;
    int m_ticks = 0;
};

// Goes only as far as the shorter list, so a Tick delivered but not flushed when the wait ended is
// left out.
QList<double> latencies(const QList<qint64> &from, const QList<qint64> &to)
{
    QList<double> values;
    for (qsizetype k = 0; k < qMin(from.size(), to.size()); ++k)
        values.append(ProcessStats::nsToMs(to[k] - from[k]));
    return values;
}

QJsonObject measureFrames(TForm1 &form)
{
    QEventLoop loop;
    FrameTimes times(form, [&loop] { loop.quit(); });
    form.setChosenDuration(QString::number(countdownStart));
    // Read before the click, as all due times are counted from it.
    const qint64 startNs = ProcessStats::monotonicNs();
    form.Button1->click();
    EventWait::exec(loop, (warmUpTicks + measuredTicks + 30) * 1000);
    // Read straight after the loop and before the timer is stopped, so neither the stop nor the
    // summaries count as running cost.
    const QJsonObject running = perMinute(times.steadyFrom, Activity::atEnd(), 0);
    form.tmr1->stop();
    // Tick k expires k seconds after the start.
    QList<qint64> expired;
    // The first measured Tick has k = 4. With a start at 2.000 s it is due at 6.000 s, and a flush
    // at 6.012 s gives 12 ms. The LL suffix keeps the product in 64 bits; in a 32-bit int it would
    // overflow from k = 3.
    for (int k = warmUpTicks + 1; k <= warmUpTicks + times.flushed.size(); ++k)
        expired.append(startNs + k * 1'000'000'000LL);
    return {{QStringLiteral("fromExpiry"), Stats::summary(latencies(expired, times.flushed))},
            {QStringLiteral("fromDelivery"), Stats::summary(latencies(times.delivered, times.flushed))},
            {QStringLiteral("running"), running}};
}

void addPlatformFigures(Report &report, const QString &platform, const QJsonObject &result, const References &references)
{
    // A missing series or key ends up as NaN instead of a plausible 0.
    const auto value = [&](const QString &series, const QString &key) {
        return result[series][key].toDouble(qQNaN());
    };
    const QString expiry = QStringLiteral("fromExpiry");
    const QString delivery = QStringLiteral("fromDelivery");
    report.add({QStringLiteral("Expiry to flush median, ") + platform, value(expiry, QStringLiteral("median")),
                QStringLiteral("ms"), 3});
    // Only the figure from expiry has a goal, as the reference is an expiry to flush p99 too; at 8
    // ms there, the limit is 12 ms.
    report.add({QStringLiteral("Expiry to flush p99, ") + platform, value(expiry, QStringLiteral("p99")),
                QStringLiteral("ms"), 3, Goal::atMostTimes(1.5, references.flushP99(platform))});
    report.add({QStringLiteral("Delivery to flush p99, ") + platform, value(delivery, QStringLiteral("p99")),
                QStringLiteral("ms"), 3});
    const QString running = QStringLiteral("running");
    report.add({QStringLiteral("Running, no cue, ") + platform + QStringLiteral(": CPU"),
                value(running, QStringLiteral("cpuMsPerMinute")), QStringLiteral("ms/min"), 2,
                Goal::atMostTimes(1, references.runningCpu(platform))});
    // 90 wake-ups per minute are shown as 1.5/s. The last argument is the rate a single wake-up
    // makes over the measured span: 1 / 30, about 0.03/s, for 30 s.
    report.add({QStringLiteral("Running, no cue, ") + platform + QStringLiteral(": wake-ups"),
                value(running, QStringLiteral("wakeUpsPerMinute")) / 60, QStringLiteral("/s"), 2,
                Goal::atMostTimes(1, references.runningWakeUpsPerSecond(platform),
                                  1 / value(running, QStringLiteral("seconds")))});
}

} // namespace

int frameLatencyChild(int &argc, char **argv)
{
    ShownProgram program(argc, argv);
    // Gives what showing the window has queued a second to run before the countdown starts.
    EventWait::runFor(1000);
    return Child::answer(measureFrames(program.form()));
}

void benchFrameLatency(BenchContext &context)
{
    context.report.beginSection(
        QStringLiteral("7. Frame latency and running cost outside cues, %1 Ticks each").arg(measuredTicks));
    context.report.addNote(QStringLiteral(
        "Expiry: Tick k is due k s after Start; delivery: when tmr1's event reaches the window. Flush: a call "
        "queued behind the window's first paint event after the Tick, so the frame has been drawn and handed "
        "to the platform. A countdown from %1 at the design size, so no cue sounds; the first %2 Ticks are "
        "left out, as they start the screen-saver inhibition and meet new glyphs. Wake-ups: context "
        "switches of all the process's threads. Goals: the plain window's expiry to flush p99, CPU and wake-ups on the "
        "same platform (section 0). xcb runs on the session's display, else on the virtual screen "
        "scripts/bench.sh starts.").arg(countdownStart).arg(warmUpTicks));
    const auto platforms = context.platforms.measured();
    for (const auto &[name, environment] : platforms) {
        // The announced 34 s are the 33 Ticks and the second the child waits first.
        announce(QStringLiteral("frame latency, %1: %2 s").arg(name).arg(warmUpTicks + measuredTicks + 1));
        // A platform that cannot run costs an error entry only; the next one is still measured.
        if (!environment) {
            context.report.addError(QStringLiteral("frame latency, ") + name, context.platforms.errorFor(name));
            continue;
        }
        // 93 s, well above the child's own limit of 63 s for the countdown, so a child with
        // missing frames can still answer with those it has.
        const Child::Run run = Child::run({QString::fromLatin1(Mode::frameLatency)}, *environment,
                                          (warmUpTicks + measuredTicks + 60) * 1000);
        if (run.error.isEmpty())
            addPlatformFigures(context.report, name, run.result, context.references);
        else
            context.report.addError(QStringLiteral("frame latency, ") + name, run.error);
    }
}
