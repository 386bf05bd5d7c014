// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonObject>

class Platforms;
class QLabel;
class Report;

// The character height of the program's large number.
inline constexpr int largeNumberPixels = 467;
// Gives a reference program's one label the large number's look: its
// height, bold, centred at the window's design size.
void lookLikeLargeNumber(QLabel &label);

// The scenarios a child process runs, named by its first argument.
namespace Mode {
inline constexpr char probe[] = "probe";
inline constexpr char tickAccuracy[] = "tick-accuracy";
inline constexpr char tickCost[] = "tick-cost";
inline constexpr char startupProgram[] = "startup-program";
inline constexpr char startupLabel[] = "startup-label";
inline constexpr char memory[] = "memory";
inline constexpr char cue[] = "cue";
inline constexpr char idle[] = "idle";
inline constexpr char cueTiming[] = "cue-timing";
inline constexpr char frameLatency[] = "frame-latency";
inline constexpr char plainWindow[] = "plain-window";
inline constexpr char cueOnsets[] = "cue-onsets";
} // namespace Mode

int probeChild(int &argc, char **argv);
int tickAccuracyChild(int &argc, char **argv);
int tickCostChild(int &argc, char **argv);
int startupProgramChild(int &argc, char **argv);
int startupLabelChild(int &argc, char **argv);
int memoryChild(int &argc, char **argv);
int cueChild(int &argc, char **argv);
int idleChild(int &argc, char **argv);
int cueTimingChild(int &argc, char **argv);
int frameLatencyChild(int &argc, char **argv);
int plainWindowChild(int &argc, char **argv);
int cueOnsetsChild(int &argc, char **argv);

// The plain Qt window's figures of this run, by platform ("offscreen",
// "xcb"); NaN where it did not run.
class References
{
public:
    References() = default;
    explicit References(const QJsonObject &figures)
        : m_figures(figures)
    {
    }
    double timerP99(const QString &platform) const;
    double flushP99(const QString &platform) const;
    double runningCpu(const QString &platform) const;
    double runningWakeUpsPerSecond(const QString &platform) const;

private:
    QJsonObject m_figures;
};

// What the parent's benchmarks share.
struct BenchContext
{
    Platforms &platforms;
    Report &report;
    int countdownSeconds = 60;
    // CPU and wake-ups of the idle tick-accuracy run, for the running figures.
    QJsonObject runningActivity;
    References references;
};

// Each runs its children and adds its section of figures.
void benchTickAccuracy(BenchContext &context);
void benchTickCost(BenchContext &context);
void benchStartup(BenchContext &context);
void benchCues(BenchContext &context);
void benchIdleCost(BenchContext &context);
void benchCueTiming(BenchContext &context);
void benchFrameLatency(BenchContext &context);
void benchReferences(BenchContext &context);
void benchCueOnsets(BenchContext &context);

// Progress, on standard error, so the table stays clean.
void announce(const QString &what);
