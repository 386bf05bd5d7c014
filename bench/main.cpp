// SPDX-License-Identifier: MIT
// Without arguments the benchmark runs everything; with a scenario's name
// first it is one of its own children and runs that scenario alone.
#include "benchmarks.h"
#include "runall.h"

#include <cstdio>
#include <exception>
#include <map>
#include <string_view>

namespace {

using ChildMain = int (*)(int &argc, char **argv);

const std::map<std::string_view, ChildMain> children{
    {Mode::probe, probeChild},
    {Mode::tickAccuracy, tickAccuracyChild},
    {Mode::tickCost, tickCostChild},
    {Mode::startupProgram, startupProgramChild},
    {Mode::startupLabel, startupLabelChild},
    {Mode::memory, memoryChild},
    {Mode::cue, cueChild},
    {Mode::idle, idleChild},
    {Mode::cueTiming, cueTimingChild},
    {Mode::frameLatency, frameLatencyChild},
    {Mode::plainWindow, plainWindowChild},
    {Mode::cueOnsets, cueOnsetsChild},
};

// A child that fails says why on standard error, where the parent looks.
int runChild(ChildMain child, int &argc, char **argv)
{
    try {
        return child(argc, argv);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s failed: %s\n", argv[1], error.what());
        return 1;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1) {
        const auto child = children.find(argv[1]);
        if (child != children.end())
            return runChild(child->second, argc, argv);
    }
    return runAllBenchmarks(argc, argv);
}
