// SPDX-License-Identifier: MIT
// What plain Qt and this machine allow, measured in the same run as the
// program: a Qt Widgets window that repaints one label each second from a
// precise QTimer, on offscreen and on xcb, and a bare loop of absolute
// sleeps to each whole second. Goals that lie at that floor are held
// against these.
#include "benchmarks.h"

#include "Unit1.h"
#include "activity.h"
#include "child.h"
#include "eventwait.h"
#include "paintwatch.h"
#include "platforms.h"
#include "procstats.h"
#include "report.h"
#include "stats.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include <memory>
#include <thread>

#include <time.h>

namespace {

// Measures the floor that later goals are multiples of. The parent, benchReferences(), starts
// plainWindowChild() once per available platform, with the sleep loop on a thread beside the
// offscreen run, and gathers the children's JSON answers by platform name. These are stored in the
// context last, where the References getters look them up for other benchmarks. All lateness is
// reckoned from one start time plus whole seconds, so delays do not add up from Tick to Tick.
constexpr int measuredTicks = 30;
constexpr int warmUpTicks = 3;
constexpr int countdownStart = 100000;

// Lateness of each of a loop's absolute sleeps to the next whole second.
QJsonObject sleepLoopLateness(int seconds)
{
    QList<double> lateness;
    const qint64 startNs = ProcessStats::monotonicNs();
    for (int k = 1; k <= seconds; ++k) {
        const qint64 dueNs = startNs + k * 1'000'000'000LL;
        const timespec due{time_t(dueNs / 1'000'000'000), long(dueNs % 1'000'000'000)};
        // The call returns non-zero when a signal interrupts it. As the due time is absolute,
        // calling again with the same value sleeps only for what is left.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) != 0) {
        }
        lateness.append(ProcessStats::nsToMs(ProcessStats::monotonicNs() - dueNs));
    }
    return Stats::summary(lateness);
}

// Turns clock readings into milliseconds past their due time, where times[0] belongs to Tick
// firstTick. With firstTick 4, a first reading 4.0003 s after the start gives 0.3 ms, and the next
// is held against 5 s.
QList<double> since(const QList<qint64> &times, qint64 startNs, int firstTick)
{
    QList<double> lateness;
    for (qsizetype i = 0; i < times.size(); ++i)
        lateness.append(ProcessStats::nsToMs(times[i] - startNs - (firstTick + i) * 1'000'000'000LL));
    return lateness;
}

// A platform, series or key that is absent reads as NaN rather than 0. Goal::isMetBy() gives no
// verdict on NaN, so a failed reference run cannot make a goal look met or missed.
double value(const QJsonObject &references, const QString &platform, const QString &series, const QString &key)
{
    return references[platform][series][key].toDouble(qQNaN());
}

} // namespace

int plainWindowChild(int &argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel label(QString::number(countdownStart));
    lookLikeLargeNumber(label);
    label.show();
    EventWait::untilPainted(&label);
    // Lets the work that follows the first frame run out before the timer starts.
    EventWait::runFor(1000);

    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1000);
    QList<qint64> delivered;
    QList<qint64> flushed;
    Activity steadyFrom;
    std::unique_ptr<PaintWatch> watch;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, &label, [&] {
        // Ticks 1 to 3 warm up; Tick 4 is the first one measured.
        const bool measured = ++ticks > warmUpTicks;
        if (measured)
            delivered.append(ProcessStats::monotonicNs());
        // setText() only schedules the repaint, so the watch made after it still sees this Tick's
        // paint. The watch copies measured, a local that is gone by the time it calls back.
        label.setText(QString::number(countdownStart - ticks));
        // The previous watch has called back by now, so it can go.
        watch = std::make_unique<PaintWatch>(&label, [&, measured] {
            // CPU and wake-ups are counted from the paint of the last warm-up Tick to the paint of
            // the last measured one, which is 30 whole periods.
            if (!measured) {
                if (ticks == warmUpTicks)
                    steadyFrom = Activity::atStart();
                return;
            }
            flushed.append(ProcessStats::monotonicNs());
            if (flushed.size() == measuredTicks)
                loop.quit();
        });
    });
    // Read right before the timer starts, as every due time is counted from here.
    const qint64 startNs = ProcessStats::monotonicNs();
    timer.start();
    EventWait::exec(loop, (warmUpTicks + measuredTicks + 30) * 1000);
    // The closing reading is taken before the timer stops and before the answer is put together,
    // so neither is part of the running cost.
    const QJsonObject running = perMinute(steadyFrom, Activity::atEnd(), 0);
    timer.stop();
    // Both series have the same due times, so fromExpiry contains the timer's own lateness as well
    // as the drawing.
    return Child::answer({{QStringLiteral("timer"), Stats::summary(since(delivered, startNs, warmUpTicks + 1))},
                          {QStringLiteral("fromExpiry"), Stats::summary(since(flushed, startNs, warmUpTicks + 1))},
                          {QStringLiteral("running"), running}});
}

double References::timerP99(const QString &platform) const
{
    return value(m_figures, platform, QStringLiteral("timer"), QStringLiteral("p99"));
}

double References::flushP99(const QString &platform) const
{
    return value(m_figures, platform, QStringLiteral("fromExpiry"), QStringLiteral("p99"));
}

double References::runningCpu(const QString &platform) const
{
    return value(m_figures, platform, QStringLiteral("running"), QStringLiteral("cpuMsPerMinute"));
}

// The series holds a rate per minute; a missing one stays NaN through the division.
double References::runningWakeUpsPerSecond(const QString &platform) const
{
    return value(m_figures, platform, QStringLiteral("running"), QStringLiteral("wakeUpsPerMinute")) / 60;
}

void benchReferences(BenchContext &context)
{
    Report &report = context.report;
    report.beginSection(QStringLiteral("0. References: plain Qt and the machine, %1 Ticks each").arg(measuredTicks));
    report.addNote(QStringLiteral(
        "Plain window: a QApplication showing one QLabel of the design size in the large number's font, its "
        "text set by a Qt::PreciseTimer every 1000 ms, counting down from %1; the first %2 Ticks left out. "
        "Lateness: the timeout's delivery less k s after the start; flush as for the frame latency below. "
        "Sleep loop: a thread of the benchmark's own process sleeping to each whole second with "
        "clock_nanosleep(TIMER_ABSTIME), beside the offscreen run. Goals marked \"x ref\" are that multiple "
        "of the reference named in the note of their section, from this run.")
                       .arg(countdownStart)
                       .arg(warmUpTicks));
    const auto platforms = context.platforms.measured();
    QJsonObject figures;
    for (const auto &[name, environment] : platforms) {
        // 3 + 30 + 1 gives 34 s, the last second being the child's wait before its timer starts.
        announce(QStringLiteral("reference, plain window, %1: %2 s").arg(name).arg(warmUpTicks + measuredTicks + 1));
        if (!environment) {
            report.addError(QStringLiteral("reference, ") + name, context.platforms.errorFor(name));
            continue;
        }
        // The thread writes this object by reference, so it may be read only after the join below.
        // On platforms other than offscreen no thread starts and it stays empty.
        QJsonObject sleepLoop;
        std::thread sleeper;
        if (name == QStringLiteral("offscreen"))
            sleeper = std::thread([&sleepLoop] { sleepLoop = sleepLoopLateness(measuredTicks); });
        const Child::Run run = Child::run({QString::fromLatin1(Mode::plainWindow)}, *environment,
                                          (warmUpTicks + measuredTicks + 60) * 1000);
        if (sleeper.joinable())
            sleeper.join();
        // Added before the child's error is looked at, so the sleep loop's figures are kept even
        // when the window's run failed.
        if (!sleepLoop.isEmpty()) {
            report.add({QStringLiteral("Sleep loop lateness, median"), sleepLoop[QStringLiteral("median")].toDouble(),
                        QStringLiteral("ms"), 3, Goal::none(), true});
            report.add({QStringLiteral("Sleep loop lateness, p99"), sleepLoop[QStringLiteral("p99")].toDouble(),
                        QStringLiteral("ms"), 3, Goal::none(), true});
        }
        if (!run.error.isEmpty()) {
            report.addError(QStringLiteral("reference, ") + name, run.error);
            continue;
        }
        // The lookups below read from figures, so the result has to be stored first.
        figures[name] = run.result;
        // Rounds by unit: lateness in "ms" gets three decimals, anything else, such as "ms/min",
        // two.
        const auto add = [&](const QString &what, const QString &series, const QString &key, const QString &unit) {
            report.add({QStringLiteral("Plain window, %1: %2").arg(name, what),
                        value(figures, name, series, key), unit, unit == QStringLiteral("ms") ? 3 : 2, Goal::none(),
                        true});
        };
        add(QStringLiteral("timer lateness p99"), QStringLiteral("timer"), QStringLiteral("p99"), QStringLiteral("ms"));
        add(QStringLiteral("expiry to flush p99"), QStringLiteral("fromExpiry"), QStringLiteral("p99"),
            QStringLiteral("ms"));
        add(QStringLiteral("CPU"), QStringLiteral("running"), QStringLiteral("cpuMsPerMinute"), QStringLiteral("ms/min"));
        report.add({QStringLiteral("Plain window, %1: wake-ups").arg(name),
                    References(figures).runningWakeUpsPerSecond(name), QStringLiteral("/s"), 2, Goal::none(), true});
    }
    // Platforms that failed have no entry, and their getters return NaN.
    context.references = References(figures);
}
