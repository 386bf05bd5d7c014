// SPDX-License-Identifier: MIT
// Start-up to the first frame and the memory the program holds, after
// start and after driven Ticks with cues, beside a plain QLabel program.
#include "benchmarks.h"

#include "Unit1.h"
#include "application.h"
#include "appsetup.h"
#include "child.h"
#include "eventwait.h"
#include "paintwatch.h"
#include "platforms.h"
#include "procstats.h"
#include "report.h"
#include "shownprogram.h"
#include "stats.h"

#include <QLabel>
#include <QRadioButton>
#include <QTimer>

namespace {

constexpr int startupRuns = 10;
constexpr int drivenTicks = 600;
// What the program may hold beyond the QLabel program, after start and
// after the driven Ticks with their cues.
constexpr double startMarginMb = 1.5;
constexpr double ticksMarginMb = 2.5;
constexpr double pageKb = 4;
const QString titledArgument = QStringLiteral("titled");

double toMegabytes(double kilobytes)
{
    return kilobytes * 1024 / 1e6;
}

QJsonObject memoryJson(const ProcessStats::Memory &memory)
{
    return {{QStringLiteral("rssKb"), double(memory.rssKb)}, {QStringLiteral("pssKb"), double(memory.pssKb)}};
}

// What a program does right after its first frame belongs to its start.
constexpr int settleMs = 250;

// Called once the first frame is out: answers when that was and what the
// process holds once what follows the frame has run, then ends the program
// the way closing its window would.
void answerFirstFrame()
{
    const qint64 paintedAtNs = ProcessStats::monotonicNs();
    QTimer::singleShot(settleMs, [paintedAtNs] {
        QJsonObject answer = memoryJson(ProcessStats::memory());
        // As text: a double would round nanoseconds of a long uptime.
        answer[QStringLiteral("paintedAtNs")] = QString::number(paintedAtNs);
        Child::answer(answer);
        QCoreApplication::quit();
    });
}

// As many Ticks as a countdown of that length has before its end, each
// with its cue and its repaint.
void driveTicks(TForm1 &form, int ticks)
{
    form.setRemainingCount(ticks);
    for (int i = 0; i < ticks; ++i) {
        form.tmr1Timer();
        EventWait::untilPainted(&form);
    }
}

struct Startups
{
    QList<double> milliseconds;
    QList<double> rssKb;
    QList<double> pssKb;

    void add(const Child::Run &run)
    {
        const qint64 paintedAtNs = run.result[QStringLiteral("paintedAtNs")].toString().toLongLong();
        milliseconds.append(ProcessStats::nsToMs(paintedAtNs - run.startedAtNs));
        rssKb.append(run.result[QStringLiteral("rssKb")].toDouble());
        pssKb.append(run.result[QStringLiteral("pssKb")].toDouble());
    }
};

// The memory goal is held on a real X server, where painting takes what a
// user's display takes; offscreen leaves part of that out.
bool holdsMemoryGoal(const QString &platform)
{
    return platform == QStringLiteral("xcb");
}

// The start-up is held against the QLabel program's on the same platform:
// xcb alone takes the QLabel program tens of milliseconds more.
void addStartupFigures(Report &report, const QString &program, const QString &platform, const Startups &startups,
                       const Startups *reference)
{
    const bool isReference = !reference;
    const QString where = program + QStringLiteral(", ") + platform;
    report.add({QStringLiteral("Start-up to first frame, ") + where, Stats::median(startups.milliseconds),
                QStringLiteral("ms"), 1,
                isReference ? Goal::none() : Goal::atMostTimes(1.2, Stats::median(reference->milliseconds)),
                isReference});
    const bool memoryGoal = !isReference && holdsMemoryGoal(platform);
    report.add({QStringLiteral("RSS after start, ") + where, toMegabytes(Stats::median(startups.rssKb)),
                QStringLiteral("MB"), 1,
                memoryGoal ? Goal::atMostPlus(toMegabytes(Stats::median(reference->rssKb)), startMarginMb,
                                              QStringLiteral("<= ref + %1 MB").arg(startMarginMb))
                           : Goal::none(),
                isReference});
    report.add({QStringLiteral("Pss after start, ") + where, toMegabytes(Stats::median(startups.pssKb)),
                QStringLiteral("MB"), 1, Goal::none(), isReference});
}

// labelRssMb: the QLabel program's RSS after start on the same platform.
void addMemoryFigures(Report &report, const QString &platform, const QJsonObject &result, double labelRssMb)
{
    const auto kb = [&](const QString &when, const QString &kind) {
        return result[when][kind].toDouble(qQNaN());
    };
    const QString rss = QStringLiteral("rssKb");
    const QString pss = QStringLiteral("pssKb");
    const QString after = QStringLiteral("afterTicks");
    const QString afterMore = QStringLiteral("afterMoreTicks");
    const QString started = QStringLiteral("started");
    // RSS moves by whole pages.
    const Goal noGrowth = Goal::atMost(64 + pageKb, QStringLiteral("<= 64 kB + 1 page"));
    const QString where = QStringLiteral(", ") + platform;
    report.add({QStringLiteral("RSS after %1 Ticks with cues").arg(drivenTicks) + where, toMegabytes(kb(after, rss)),
                QStringLiteral("MB"), 1,
                holdsMemoryGoal(platform) ? Goal::atMostPlus(labelRssMb, ticksMarginMb,
                                                             QStringLiteral("<= ref + %1 MB").arg(ticksMarginMb))
                                          : Goal::none()});
    report.add({QStringLiteral("Pss after %1 Ticks with cues").arg(drivenTicks) + where, toMegabytes(kb(after, pss)),
                QStringLiteral("MB"), 1});
    for (const QString &kind : {rss, pss}) {
        const QString name = kind == rss ? QStringLiteral("RSS") : QStringLiteral("Pss");
        // The first Ticks warm up: the first cue maps the sound libraries'
        // code and the characters' coverage fills its budget. A leak shows
        // in the Ticks after them.
        report.add({name + QStringLiteral(" growth, Ticks 1-%1 (warming up)").arg(drivenTicks) + where,
                    kb(after, kind) - kb(started, kind), QStringLiteral("kB"), 0});
        report.add({name + QStringLiteral(" growth, Ticks %1-%2").arg(drivenTicks + 1).arg(2 * drivenTicks) + where,
                    kb(afterMore, kind) - kb(after, kind), QStringLiteral("kB"), 0,
                    kind == rss ? noGrowth : Goal::none()});
    }
}

struct StartupRuns
{
    Startups program;
    // With the program's window title: on Wayland Qt draws the caption bar
    // itself, and laying out a Chinese title there is Qt's own cost.
    Startups label;
    Startups untitledLabel;
};

// The programs run in turn, after one run of each that is not counted, so
// that all start from a warm file cache.
bool measureStartups(BenchContext &context, const QProcessEnvironment &environment, StartupRuns &runs)
{
    const QString label = QString::fromLatin1(Mode::startupLabel);
    const QList<std::pair<QStringList, Startups *>> children{
        {{QString::fromLatin1(Mode::startupProgram)}, &runs.program},
        {{label, titledArgument}, &runs.label},
        {{label}, &runs.untitledLabel},
    };
    for (int run = -1; run < startupRuns; ++run) {
        for (const auto &[arguments, startups] : children) {
            const Child::Run child = Child::run(arguments, environment, 30'000);
            if (!child.error.isEmpty()) {
                context.report.addError(QStringLiteral("start-up, ") + arguments.join(u' '), child.error);
                return false;
            }
            if (run >= 0)
                startups->add(child);
        }
    }
    return true;
}

} // namespace

int startupProgramChild(int &argc, char **argv)
{
    // What app/main.cpp does, with the watch for the first frame.
    Application app(argc, argv);
    setUpApplication();
    TForm1 Form1;
    PaintWatch firstFrame(&Form1, answerFirstFrame);
    Form1.show();
    return app.exec();
}

void lookLikeLargeNumber(QLabel &label)
{
    QFont font = label.font();
    font.setPixelSize(largeNumberPixels);
    font.setBold(true);
    label.setFont(font);
    label.setAlignment(Qt::AlignCenter);
    label.resize(TForm1::designSize);
}

int startupLabelChild(int &argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("0379"));
    lookLikeLargeNumber(label);
    if (QCoreApplication::arguments().value(2) == titledArgument)
        label.setWindowTitle(TForm1::caption());
    PaintWatch firstFrame(&label, answerFirstFrame);
    label.show();
    return app.exec();
}

int memoryChild(int &argc, char **argv)
{
    ShownProgram program(argc, argv);
    TForm1 &form = program.form();
    // A cue on every Tick, so that the cue player works all through.
    form.optionsPanel();
    form.rb1->setChecked(true);
    const ProcessStats::Memory started = ProcessStats::memory();
    driveTicks(form, drivenTicks);
    const ProcessStats::Memory afterTicks = ProcessStats::memory();
    driveTicks(form, drivenTicks);
    // Read before the answer is put together: Qt's JSON code runs there for
    // the first time on xcb and Wayland, and the 64 kB of its pages that the
    // kernel maps at once would count as the Ticks'.
    const ProcessStats::Memory afterMoreTicks = ProcessStats::memory();
    return Child::answer({{QStringLiteral("started"), memoryJson(started)},
                          {QStringLiteral("afterTicks"), memoryJson(afterTicks)},
                          {QStringLiteral("afterMoreTicks"), memoryJson(afterMoreTicks)}});
}

void benchStartup(BenchContext &context)
{
    context.report.beginSection(QStringLiteral("3. Start-up (median of %1 runs) and memory").arg(startupRuns));
    context.report.addNote(QStringLiteral(
        "Start-up: from QProcess::start in the parent to the end of the first frame (a call queued behind "
        "the window's first paint event), both on CLOCK_MONOTONIC, after one uncounted run of each. "
        "Reference: a QApplication showing a QLabel \"0379\" at %1 px bold, at the design size, with the "
        "program's window title; the program's goal is 1.2 times its start-up on the same platform. Shown beside: "
        "the same QLabel without a title. Memory is read 250 ms after the first frame, once what follows it has run.")
                                   .arg(largeNumberPixels));
    context.report.addNote(QStringLiteral(
        "Memory: VmRSS and Pss (smaps_rollup), on an offscreen 1920x1080 screen, on Wayland (a headless weston) and on xcb (the session's "
        "display, else the virtual screen scripts/bench.sh starts), where the window's buffer is shared with "
        "the X server. Ticks driven by calling tmr1Timer() and waiting for each repaint, with a cue on every "
        "Tick (sound every second)."));
    const auto platforms = context.platforms.measured();
    for (const auto &[name, environment] : platforms) {
        if (!environment) {
            context.report.addError(QStringLiteral("start-up, ") + name, context.platforms.errorFor(name));
            continue;
        }
        announce(QStringLiteral("start-up, %1: %2 runs each of the program and of a QLabel program with and without its title")
                     .arg(name)
                     .arg(startupRuns + 1));
        StartupRuns runs;
        if (measureStartups(context, *environment, runs)) {
            addStartupFigures(context.report, QStringLiteral("program"), name, runs.program, &runs.label);
            addStartupFigures(context.report, QStringLiteral("QLabel program"), name, runs.label, nullptr);
            addStartupFigures(context.report, QStringLiteral("QLabel program, no title"), name, runs.untitledLabel,
                              nullptr);
        }
        announce(QStringLiteral("memory, %1: over %2 driven Ticks").arg(name).arg(2 * drivenTicks));
        const Child::Run run = Child::run({QString::fromLatin1(Mode::memory)}, *environment, 300'000);
        if (run.error.isEmpty())
            addMemoryFigures(context.report, name, run.result, toMegabytes(Stats::median(runs.label.rssKb)));
        else
            context.report.addError(QStringLiteral("memory, ") + name, run.error);
    }
}
