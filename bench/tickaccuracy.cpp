// SPDX-License-Identifier: MIT
// How close each Tick of a running countdown comes to its whole second,
// idle and with every core busy, beside a default (coarse) QTimer.
#include "benchmarks.h"

#include "Unit1.h"
#include "activity.h"
#include "child.h"
#include "cpuload.h"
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
#include <QTimer>

#include <optional>

namespace {

// Passed to the child and compared there, and also the condition's name in announcements, figures
// and errors.
const QString loadedArgument = QStringLiteral("loaded");

// Takes the time each timer event is delivered, before the timer's own
// handler runs, so the figure is the timer's lateness alone.
class TickTimes : public QObject
{
public:
    // The timer is watched, not owned. whenComplete runs once, inside the delivery of the
    // wanted-th event; with a wanted of 0 it would not run at all.
    TickTimes(QTimer *timer, int wanted, std::function<void()> whenComplete)
        : m_wanted(wanted)
        , m_whenComplete(std::move(whenComplete))
    {
        // Qt drops the filter when this object is destroyed, so tmr1, which lives on with the
        // form, keeps no pointer to it.
        timer->installEventFilter(this);
    }

    const QList<qint64> &times() const { return m_times; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Events past the wanted number are let through unrecorded, so a timer that keeps running
        // can neither lengthen the list nor complete it twice.
        if (event->type() == QEvent::Timer && m_times.size() < m_wanted) {
            m_times.append(ProcessStats::monotonicNs());
            if (m_times.size() == m_wanted)
                m_whenComplete();
        }
        // The event must go on to the timer: returning true would swallow it, and the countdown
        // would stop ticking.
        return false;
    }

private:
    int m_wanted;
    std::function<void()> m_whenComplete;
    QList<qint64> m_times;
};

// Tick k is due k seconds after the start.
QJsonObject errorSummary(const QList<qint64> &times, qint64 startNs)
{
    // Signed, in ms: with k = 2, an event 2,003,000,000 ns after the start gives 3, one at
    // 1,999,000,000 ns gives -1.
    QList<double> lateness;
    for (qsizetype k = 1; k <= times.size(); ++k)
        lateness.append(ProcessStats::nsToMs(times[k - 1] - startNs - k * 1'000'000'000));
    // Magnitudes, so that early and late Ticks don't offset each other in the median and an early
    // one can be the largest.
    QList<double> sizes;
    for (double error : lateness)
        sizes.append(qAbs(error));
    QJsonObject summary = Stats::summary(sizes);
    // Keeps its sign, unlike the other figures, to show which way the countdown has drifted by its
    // end. NaN stands for no Tick at all.
    summary[QStringLiteral("last")] = lateness.isEmpty() ? qQNaN() : lateness.last();
    return summary;
}

QJsonObject measureCountdown(TForm1 &form, int seconds)
{
    QEventLoop loop;
    // Counts finished timers, not Ticks: the loop may end only when both series are full.
    int complete = 0;
    const auto oneComplete = [&] {
        if (++complete == 2)
            loop.quit();
    };
    // Declared before the filter whose callback stops it, so it outlives both.
    QTimer coarse;
    coarse.setInterval(1000);
    TickTimes precise(form.tmr1, seconds + 1, oneComplete);
    TickTimes reference(&coarse, seconds + 1, [&] {
        coarse.stop();
        oneComplete();
    });
    form.setChosenDuration(QString::number(seconds));
    const Activity before = Activity::atStart();
    // Read before the click, so the time the click's own handling takes counts as lateness. The
    // coarse timer gets a start of its own below for the same reason.
    const qint64 startNs = ProcessStats::monotonicNs();
    form.Button1->click();
    const qint64 coarseStartNs = ProcessStats::monotonicNs();
    coarse.start();
    // For 60 s the last Tick is due at 61 s and the limit is 90 s. If it passes first, the
    // summaries cover just the Ticks that came.
    EventWait::exec(loop, (seconds + 30) * 1000);
    return {{QStringLiteral("precise"), errorSummary(precise.times(), startNs)},
            {QStringLiteral("coarse"), errorSummary(reference.times(), coarseStartNs)},
            {QStringLiteral("running"), perMinute(before, Activity::atEnd(), 0)}};
}

// The glib event loop waits in whole milliseconds.
constexpr double timerResolutionMs = 1;

// Without a p99 goal, the figures are a reference.
void addTimerFigures(Report &report, const QString &timer, const QJsonObject &summary, const Goal &p99Goal)
{
    const bool reference = p99Goal.text().isEmpty();
    // A key missing from the summary becomes NaN rather than 0, which would read as perfect
    // accuracy.
    const auto figure = [&](const QString &what, const QString &key, const Goal &goal) {
        report.add({timer + u' ' + what, summary[key].toDouble(qQNaN()), QStringLiteral("ms"), 3, goal, reference});
    };
    const bool held = !reference;
    figure(QStringLiteral("median |error|"), QStringLiteral("median"), Goal::none());
    figure(QStringLiteral("p99 |error|"), QStringLiteral("p99"),
           p99Goal);
    figure(QStringLiteral("largest |error|"), QStringLiteral("largest"), Goal::none());
    figure(QStringLiteral("last Tick drift"), QStringLiteral("last"),
           held ? Goal::within(2, QStringLiteral("within +-2 ms")) : Goal::none());
}

} // namespace

int tickAccuracyChild(int &argc, char **argv)
{
    ShownProgram program(argc, argv);
    const QStringList arguments = program.arguments();
    // Lives until the function returns, so the load lasts through the whole measurement.
    std::optional<CpuLoad> load;
    if (arguments.value(1) == loadedArgument) {
        load.emplace();
        // Lets the load settle on every core before the countdown starts.
        EventWait::runFor(1000);
    }
    return Child::answer(measureCountdown(program.form(), arguments.value(0).toInt()));
}

void benchTickAccuracy(BenchContext &context)
{
    const int seconds = context.countdownSeconds;
    context.report.beginSection(QStringLiteral("1. Tick accuracy, %1 s countdown (%2 Ticks)").arg(seconds).arg(seconds + 1));
    context.report.addNote(QStringLiteral(
        "Tick k is due k s after Start; its error is when tmr1's timer event is delivered, before the "
        "window's handler runs, less that; p99 by nearest rank, which over fewer than 100 Ticks is the "
        "largest. Loaded: one spinning thread per hardware thread at the program's priority. Reference: a "
        "default (coarse) 1000 ms QTimer started with the countdown in the same process; the p99 goal is held "
        "against the plain window's timer lateness p99 on the same platform, idle (section 0)."));
    for (const QString &condition : {QStringLiteral("idle"), loadedArgument}) {
        announce(QStringLiteral("tick accuracy, %1: %2 s").arg(condition).arg(seconds + 1));
        // The arguments' order is what tickAccuracyChild reads: seconds, then condition. The limit
        // is 30 s above the child's own wait, which leaves room for its start and for the load to
        // settle.
        const Child::Run run = Child::run({QString::fromLatin1(Mode::tickAccuracy), QString::number(seconds), condition},
                                          context.platforms.session(), (seconds + 60) * 1000);
        if (!run.error.isEmpty()) {
            context.report.addError(QStringLiteral("tick accuracy, ") + condition, run.error);
            continue;
        }
        addTimerFigures(context.report, QStringLiteral("tmr1, %1:").arg(condition), run.result[QStringLiteral("precise")].toObject(),
                        Goal::atMostTimes(1.5, context.references.timerP99(context.platforms.sessionPlatform()),
                                          timerResolutionMs));
        addTimerFigures(context.report, QStringLiteral("coarse QTimer, %1:").arg(condition), run.result[QStringLiteral("coarse")].toObject(),
                        Goal::none());
        // The loaded child shares its process with the spinning threads, so only the idle run's
        // activity is kept for the context.
        if (condition != loadedArgument)
            context.runningActivity = run.result[QStringLiteral("running")].toObject();
    }
}
