// SPDX-License-Identifier: MIT
// The CPU one Tick costs, from the handler through the repaint it causes,
// at the design size and on large screens, beside a plain QLabel.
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

#include <QLabel>
#include <QScreen>

#include <vector>

namespace {

constexpr int shortCount = 30;
constexpr int longCount = 100000;
// Ten characters, as long as a count gets.
constexpr int longestCount = 1000000000;
const QList<int> counts{shortCount, longCount, longestCount};
// A countdown's first Ticks from there each show a digit not drawn before
// at its place.
constexpr int newDigitCount = 59;
constexpr int newDigitTicks = 10;
// Between two of them, for what a frame leaves for later.
constexpr int idleMs = 50;
constexpr int warmUpPaints = 20;
constexpr int measuredPaints = 1000;
const QString fillArgument = QStringLiteral("fill");

// Full screen as F4 makes it: the bordered window takes its own size back
// after any other resize.
void fillScreen(TForm1 &form)
{
    form.N1->trigger();
    EventWait::untilPainted(&form);
}

// The CPU time of each of measuredPaints runs of the work, told its run's
// index, after warmUpPaints that are not counted.
QList<double> cpuCosts(const std::function<void(int)> &work)
{
    QList<double> costs;
    for (int i = -warmUpPaints; i < measuredPaints; ++i) {
        const qint64 before = ProcessStats::processCpuNs();
        work(i);
        if (i >= 0)
            costs.append(ProcessStats::nsToMs(ProcessStats::processCpuNs() - before));
    }
    return costs;
}

// CPU time from a change until the repaint it causes has gone through.
// Changes alternate between two texts, as a countdown's do every second.
QList<double> paintCosts(const QWidget *window, const std::function<void(int)> &change)
{
    return cpuCosts([&](int i) {
        change(i & 1);
        EventWait::untilPainted(window);
    });
}

// The CPU of each of a countdown's first Ticks, in a process that has only
// drawn the initial text, and of what each leaves for after its frame.
QJsonObject newDigitCosts(TForm1 &form)
{
    QList<double> costs;
    QList<double> afterFrame;
    EventWait::runFor(idleMs);
    form.setRemainingCount(newDigitCount);
    for (int i = 0; i < newDigitTicks; ++i) {
        const qint64 before = ProcessStats::processCpuNs();
        form.tmr1Timer();
        EventWait::untilPainted(&form);
        const qint64 painted = ProcessStats::processCpuNs();
        EventWait::runFor(idleMs);
        costs.append(ProcessStats::nsToMs(painted - before));
        afterFrame.append(ProcessStats::nsToMs(ProcessStats::processCpuNs() - painted));
    }
    QJsonObject summary = Stats::summary(costs);
    summary[QStringLiteral("first")] = costs.first();
    summary[QStringLiteral("afterFrame")] = Stats::summary(afterFrame);
    return summary;
}

// Fixed work on a working set of a Tick's order, spread over more cache
// lines than a cache level holds, so that what an interruption evicts
// costs it as it costs a repaint.
void fixedWork(qint64 steps)
{
    constexpr std::size_t workingSetBytes = 256 * 1024;
    // Steps past one cache line and one page each time.
    constexpr std::size_t stride = 4096 + 64;
    static std::vector<unsigned char> workingSet(workingSetBytes);
    volatile unsigned char *bytes = workingSet.data();
    std::size_t at = 0;
    for (qint64 i = 0; i < steps; ++i) {
        bytes[at] = bytes[at] + 1;
        at = (at + stride) % workingSetBytes;
    }
}

// What the machine itself adds at the p99 to a fixed piece of work as long
// as a Tick's median: its timer interrupts (and a virtual machine's exits)
// land on whatever runs and count as its CPU time.
double machineJitterMs(double medianMs)
{
    constexpr qint64 calibrationSteps = 2'000'000;
    const qint64 before = ProcessStats::processCpuNs();
    fixedWork(calibrationSteps);
    const double nsPerStep = double(ProcessStats::processCpuNs() - before) / calibrationSteps;
    const auto steps = qint64(medianMs * 1e6 / nsPerStep);
    const QList<double> costs = cpuCosts([steps](int) { fixedWork(steps); });
    return Stats::percentile(costs, 0.99) - Stats::median(costs);
}

QJsonObject tickCosts(TForm1 &form)
{
    QJsonObject costs;
    for (int count : counts) {
        QJsonObject summary = Stats::summary(paintCosts(&form, [&](int step) {
            // The count is set back each time so that it never runs out.
            form.setRemainingCount(count + step);
            form.tmr1Timer();
        }));
        summary[QStringLiteral("machineJitter")] = machineJitterMs(summary[QStringLiteral("median")].toDouble());
        costs[QString::number(count)] = summary;
    }
    return costs;
}

// The reference: a QLabel of the window's size with the large number's
// font, showing the same text.
QJsonObject labelCosts(const TForm1 &form)
{
    QLabel label;
    label.setFont(form.lbl1->font());
    label.setAlignment(Qt::AlignCenter);
    label.setGeometry(form.geometry());
    label.show();
    EventWait::untilPainted(&label);
    QJsonObject costs;
    for (int count : counts) {
        costs[QString::number(count)] = Stats::summary(paintCosts(&label, [&](int step) {
            label.setText(QString::number(count + step));
        }));
    }
    return costs;
}

QString sizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

struct Screen
{
    QSize size;
    // Off: the window keeps its design size on the session's platform.
    bool fill;
    Goal medianGoal;
};

void addScreenFigures(Report &report, const QJsonObject &result, const Goal &medianGoal)
{
    const QString size = result[QStringLiteral("size")].toString();
    const QJsonObject newDigit = result[QStringLiteral("newDigit")].toObject();
    const QString from = QStringLiteral(", %1, Ticks from %2").arg(size).arg(newDigitCount);
    report.add({QStringLiteral("New-digit Tick CPU, first") + from, newDigit[QStringLiteral("first")].toDouble(qQNaN()),
                QStringLiteral("ms"), 3});
    report.add({QStringLiteral("New-digit Tick CPU, median") + from, newDigit[QStringLiteral("median")].toDouble(qQNaN()),
                QStringLiteral("ms"), 3});
    report.add({QStringLiteral("New-digit Tick CPU, largest") + from,
                newDigit[QStringLiteral("largest")].toDouble(qQNaN()), QStringLiteral("ms"), 3});
    const QJsonObject afterFrame = newDigit[QStringLiteral("afterFrame")].toObject();
    report.add({QStringLiteral("New-digit after-frame CPU, median") + from,
                afterFrame[QStringLiteral("median")].toDouble(qQNaN()), QStringLiteral("ms"), 3});
    report.add({QStringLiteral("New-digit after-frame CPU, largest") + from,
                afterFrame[QStringLiteral("largest")].toDouble(qQNaN()), QStringLiteral("ms"), 3});
    for (int count : counts) {
        const QString key = QString::number(count);
        const QJsonObject tick = result[QStringLiteral("tick")][key].toObject();
        const QJsonObject label = result[QStringLiteral("label")][key].toObject();
        const QString where = QStringLiteral("%1, count %2").arg(size, key);
        const double median = tick[QStringLiteral("median")].toDouble(qQNaN());
        const double p99 = tick[QStringLiteral("p99")].toDouble(qQNaN());
        report.add({QStringLiteral("Tick CPU median, ") + where, median, QStringLiteral("ms"), 3, medianGoal});
        report.add({QStringLiteral("Tick CPU p99, ") + where, p99, QStringLiteral("ms"), 3});
        // The Tick's own spread may be twice its median; what the machine
        // adds to any work of that size comes on top.
        const double jitter = tick[QStringLiteral("machineJitter")].toDouble(qQNaN());
        report.add({QStringLiteral("Machine's p99 less median, fixed work of the median, ") + where, jitter, QStringLiteral("ms"), 3,
                    Goal::none(), true});
        report.add({QStringLiteral("Tick CPU p99/median, ") + where, p99 / median, QString(), 2,
                    Goal::atMost(2 + jitter / median, QStringLiteral("<= 2 + machine's"))});
        report.add({QStringLiteral("QLabel repaint median, ") + where, label[QStringLiteral("median")].toDouble(qQNaN()),
                    QStringLiteral("ms"), 3, Goal::none(), true});
    }
}

} // namespace

int tickCostChild(int &argc, char **argv)
{
    ShownProgram program(argc, argv);
    TForm1 &form = program.form();
    if (program.arguments().value(0) == fillArgument)
        fillScreen(form);
    const QJsonObject newDigit = newDigitCosts(form);
    const QJsonObject ticks = tickCosts(form);
    form.hide();
    return Child::answer({{QStringLiteral("size"), sizeText(form.size())},
                          {QStringLiteral("newDigit"), newDigit},
                          {QStringLiteral("tick"), ticks},
                          {QStringLiteral("label"), labelCosts(form)}});
}

void benchTickCost(BenchContext &context)
{
    context.report.beginSection(QStringLiteral("2. Tick cost: CPU from tmr1Timer() through its repaint, %1 Ticks each")
                                    .arg(measuredPaints));
    context.report.addNote(QStringLiteral(
        "CPU time of the whole process, all its threads, from tmr1Timer() until its "
        "repaint has been flushed. New-digit Ticks: the first %1 Ticks of a countdown from %2 in a process that "
        "has drawn only the initial text, each showing a digit not drawn before at its place (the first also "
        "moves every digit), %3 ms apart; after-frame: the CPU in those %3 ms. Then the count is set back before each Tick, alternating between two values so "
        "that the text changes as every second. Design size on the session's platform; larger sizes in full screen "
        "(F4) on an offscreen screen of that size. Reference: a top-level QLabel of the window's size in the large number's font, showing "
        "the same texts. The machine's p99 less median: %4 runs of a fixed loop over a 256 kB working set, calibrated to "
        "that series' median, right after it; the p99/median goal is 2 plus that over the median, since the machine's timer "
        "interrupts count as CPU time of whatever runs.").arg(newDigitTicks).arg(newDigitCount).arg(idleMs).arg(measuredPaints));
    const QList<Screen> screens{{TForm1::designSize, false, Goal::atMost(0.3, QStringLiteral("<= 0.3 ms"))},
                                {QSize(1920, 1080), true, Goal::none()},
                                {QSize(3840, 2160), true, Goal::atMost(1.5, QStringLiteral("<= 1.5 ms"))}};
    for (const Screen &screen : screens) {
        const QString size = sizeText(screen.size);
        announce(QStringLiteral("tick cost, ") + size);
        const QProcessEnvironment environment = screen.fill ? context.platforms.offscreen(screen.size)
                                                            : context.platforms.session();
        const Child::Run run = Child::run({QString::fromLatin1(Mode::tickCost), screen.fill ? fillArgument : QStringLiteral("design")},
                                          environment, 300'000);
        if (run.error.isEmpty())
            addScreenFigures(context.report, run.result, screen.medianGoal);
        else
            context.report.addError(QStringLiteral("tick cost, ") + size, run.error);
    }
}
