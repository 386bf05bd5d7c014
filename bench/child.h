// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonObject>
#include <QProcessEnvironment>
#include <QStringList>

// How the benchmark runs a scenario in a fresh process: it starts its own
// executable with the scenario's name as the first argument, and the child
// answers with one line of JSON on its standard output.
namespace Child {

struct Run
{
    QJsonObject result;
    // Empty when the child ran and answered.
    QString error;
    // When the parent started the child, on the clock of ProcessStats.
    qint64 startedAtNs = 0;
};

// A wrapper, when given, is the command that runs the child: its program
// and first arguments, the child's command line following.
Run run(const QStringList &arguments, const QProcessEnvironment &environment, int timeoutMs,
        const QStringList &wrapper = {});

// Child side: writes the answer and returns the exit code for main().
int answer(const QJsonObject &result);

} // namespace Child
