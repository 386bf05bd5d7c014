// SPDX-License-Identifier: MIT
// What the program costs while it waits with no countdown running, before
// and after its first cue, and while a countdown runs.
#include "benchmarks.h"

#include "Unit1.h"
#include "activity.h"
#include "child.h"
#include "cueplayer.h"
#include "eventwait.h"
#include "platforms.h"
#include "report.h"
#include "shownprogram.h"

namespace {

// A child process waits for the given seconds, plays one cue and waits again, so the two readings
// show what an opened sound device adds to the idle cost. The parent passes the length as an
// argument and holds both readings against fixed goals at or near zero. The rows for a running
// countdown come from context.runningActivity, which is only read here.
constexpr int idleSeconds = 20;
// Start-up work dies down in this time; it would otherwise count as idle cost.
constexpr int settleMs = 1000;
// Idle is to be back to nothing this soon after a cue has ended.
constexpr int afterCueMs = 2000;
// The measurement's own timer wakes the thread once, at its end.
constexpr qint64 measuringWakeUps = 1;

QJsonObject idleActivity(int seconds)
{
    const Activity from = Activity::atStart();
    // The event loop runs for the whole interval, and the one wake-up that ends it is taken off
    // again, so that a quiet process can reach 0.
    EventWait::runFor(seconds * 1000);
    return perMinute(from, Activity::atEnd(), measuringWakeUps);
}

// After this the sound device is open, as it stays once a cue has played.
void playOneCue(TForm1 &form)
{
    // The parts are joined as they are, so applicationDirectory() has to end with a separator.
    form.mp1->setFileName(form.applicationDirectory() + QStringLiteral("1.wav"));
    form.mp1->open();
    form.mp1->play();
    EventWait::until([&form] { return !form.mp1->isSounding(); }, 5000);
    EventWait::runFor(afterCueMs);
}

// A missing key becomes NaN and shows as n/a. A default of 0 would count as having met the idle
// goals.
void addActivityFigures(Report &report, const QString &when, const QJsonObject &activity, const Goal &cpuGoal,
                        const Goal &wakeUpGoal)
{
    report.add({when + QStringLiteral(": CPU"), activity[QStringLiteral("cpuMsPerMinute")].toDouble(qQNaN()),
                QStringLiteral("ms/min"), 2, cpuGoal});
    report.add({when + QStringLiteral(": wake-ups"), activity[QStringLiteral("wakeUpsPerMinute")].toDouble(qQNaN()),
                QStringLiteral("/min"), 0, wakeUpGoal});
}

} // namespace

int idleChild(int &argc, char **argv)
{
    ShownProgram program(argc, argv);
    const int seconds = program.arguments().value(0).toInt();
    EventWait::runFor(settleMs);
    // Has to come before the cue: the device stays open afterwards, so this process could not show
    // the earlier state any more.
    const QJsonObject beforeCue = idleActivity(seconds);
    playOneCue(program.form());
    return Child::answer({{QStringLiteral("beforeCue"), beforeCue}, {QStringLiteral("afterCue"), idleActivity(seconds)}});
}

void benchIdleCost(BenchContext &context)
{
    context.report.beginSection(QStringLiteral("5. Idle and running cost, per minute"));
    announce(QStringLiteral("idle cost: 2 x %1 s").arg(idleSeconds));
    context.report.addNote(QStringLiteral(
        "Wake-ups: voluntary and involuntary context switches of all the process's threads, less the one "
        "the measurement's own end timer causes. Idle: the shown window, %1 s before any cue, and %1 s from "
        "%2 s after one cue has played to its end. Running: over the idle tick-accuracy run, which also holds the "
        "reference timer (up to one wake-up a second of its own), and its last ten seconds' cues; its CPU goal: the "
        "plain window's CPU on the same platform (section 0).").arg(idleSeconds).arg(afterCueMs / 1000));
    // Two intervals of 20 s and 60 s for start-up, the cue and the waits around it make a limit of
    // 100 s.
    const Child::Run run = Child::run({QString::fromLatin1(Mode::idle), QString::number(idleSeconds)},
                                      context.platforms.session(), (2 * idleSeconds + 60) * 1000);
    const Goal noCpu = Goal::atMost(1, QStringLiteral("none (<= 1 ms/min)"));
    // One stray wake-up in 20 s is scaled to 3 a minute and misses this goal.
    const Goal noWakeUps = Goal::atMost(0, QStringLiteral("none (0/min)"));
    if (run.error.isEmpty()) {
        addActivityFigures(context.report, QStringLiteral("Idle, before any cue"), run.result[QStringLiteral("beforeCue")].toObject(), noCpu, noWakeUps);
        addActivityFigures(context.report, QStringLiteral("Idle, after one cue"), run.result[QStringLiteral("afterCue")].toObject(), noCpu, noWakeUps);
    } else {
        context.report.addError(QStringLiteral("idle cost"), run.error);
    }
    // Without a reading of the running countdown its rows are left out, with no error. The CPU
    // goal gets no verdict when the references hold nothing for the session's platform.
    if (!context.runningActivity.isEmpty())
        addActivityFigures(context.report, QStringLiteral("Running countdown"), context.runningActivity,
                           Goal::atMostTimes(2, context.references.runningCpu(context.platforms.sessionPlatform())),
                           Goal::none());
}
