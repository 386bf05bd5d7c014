// SPDX-License-Identifier: MIT
#include "runall.h"

#include "benchmarks.h"
#include "machineinfo.h"
#include "platforms.h"
#include "procstats.h"
#include "report.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>

#include <cstdio>

namespace {

// Runs the chosen benchmarks one after another in the parent process and puts out what they
// gathered. They share one BenchContext: each adds to its report, takes environments from its
// platforms, and may read the references that the first one leaves there. The table and Markdown
// rows go to standard output, progress and failures to standard error, and the JSON file is
// written last if one was named.
struct Benchmark
{
    QString name;
    void (*run)(BenchContext &context);
};

// The references come first: later goals are multiples of them.
const QList<Benchmark> benchmarks{{QStringLiteral("reference"), benchReferences},
                                  {QStringLiteral("tick-accuracy"), benchTickAccuracy},
                                  {QStringLiteral("tick-cost"), benchTickCost},
                                  {QStringLiteral("startup"), benchStartup},
                                  {QStringLiteral("cues"), benchCues},
                                  {QStringLiteral("idle"), benchIdleCost},
                                  {QStringLiteral("cue-timing"), benchCueTiming},
                                  {QStringLiteral("frame-latency"), benchFrameLatency},
                                  {QStringLiteral("cue-onsets"), benchCueOnsets}};

QString benchmarkNames()
{
    QStringList names;
    for (const Benchmark &benchmark : benchmarks)
        names.append(benchmark.name);
    return names.join(QStringLiteral(", "));
}

void print(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

// Each arg() call fills the lowest places still open, so the calls must stay in this order: two
// texts for %1 and %2, the core count for %3, then five texts for %4 to %8.
QString header(const QJsonObject &machine, const QJsonObject &run)
{
    return QStringLiteral("Tambrisk benchmarks, %1\nCPU: %2, %3 cores; %4, kernel %5; Qt %6\n"
                          "Platform: %7; SDL audio driver: %8\n\n")
        .arg(run[QStringLiteral("date")].toString(), machine[QStringLiteral("cpu")].toString())
        .arg(machine[QStringLiteral("cores")].toInt())
        .arg(machine[QStringLiteral("os")].toString(), machine[QStringLiteral("kernel")].toString(),
             machine[QStringLiteral("qt")].toString(), run[QStringLiteral("platform")].toString(),
             run[QStringLiteral("audioDriver")].toString());
}

// Replaces a file that exists. QFile buffers what is written, so a full disk may show only at the
// flush, and its result counts towards success.
bool writeJson(const QString &path, const QJsonObject &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(QJsonDocument(contents).toJson()) >= 0 && file.flush();
}

} // namespace

// Goes to standard error so that the table on standard output can be redirected without progress
// lines in it.
void announce(const QString &what)
{
    std::fprintf(stderr, "bench: %s\n", qPrintable(what));
}

int runAllBenchmarks(int argc, char **argv)
{
    // A QCoreApplication needs no display, so the parent also runs where there is none.
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({{QStringLiteral("json"), QStringLiteral("Write the figures to <file>."), QStringLiteral("file")},
                       {QStringLiteral("only"), QStringLiteral("Run only these, comma-separated: %1.").arg(benchmarkNames()),
                        QStringLiteral("names")}});
    // Prints the help or an error and ends the process itself for --help or an unknown option.
    parser.process(app);
    const QStringList only = parser.value(QStringLiteral("only")).split(u',', Qt::SkipEmptyParts);

    // Taken before Platforms is made, so the total includes the probe of the display.
    const qint64 startedNs = ProcessStats::monotonicNs();
    Platforms platforms;
    Report report;
    // BENCH_LONG set to a number other than 0 gives 600 second countdowns; unset, 0 or not a
    // number gives 60.
    BenchContext context{platforms, report, qEnvironmentVariableIntValue("BENCH_LONG") ? 600 : 60, {}};
    // The list's order holds whatever the order in --only: "idle,reference" still runs the
    // references first. Names have to match whole and in the same case.
    for (const Benchmark &benchmark : benchmarks) {
        if (only.isEmpty() || only.contains(benchmark.name))
            benchmark.run(context);
    }

    const QJsonObject machine = machineInfo();
    // Put together after the benchmarks, so the date is that of the end of the run.
    const QJsonObject run{{QStringLiteral("date"), QDateTime::currentDateTime().toString(Qt::ISODate)},
                          {QStringLiteral("platform"), platforms.sessionName()},
                          {QStringLiteral("audioDriver"), platforms.session().value(QStringLiteral("SDL_AUDIODRIVER"))},
                          {QStringLiteral("countdownSeconds"), context.countdownSeconds},
                          {QStringLiteral("durationSeconds"), double(ProcessStats::monotonicNs() - startedNs) / 1e9}};
    // Printed before the JSON is written, so the figures are not lost when the file cannot be.
    print(header(machine, run) + report.table()
          + QStringLiteral("\nTotal run time: %1 s\n").arg(run[QStringLiteral("durationSeconds")].toDouble(), 0, 'f', 0)
          + QStringLiteral("\nGoals, as Markdown rows:\n\n") + report.goalRows());
    QJsonObject contents = report.toJson();
    contents[QStringLiteral("machine")] = machine;
    contents[QStringLiteral("run")] = run;
    const QString jsonPath = parser.value(QStringLiteral("json"));
    // Only a failed write changes the exit status; errors of single benchmarks are reported in the
    // table and the JSON.
    if (!jsonPath.isEmpty() && !writeJson(jsonPath, contents)) {
        std::fprintf(stderr, "bench: cannot write %s\n", qPrintable(jsonPath));
        return 1;
    }
    return 0;
}
