// SPDX-License-Identifier: MIT
#include "child.h"

#include "procstats.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QProcess>

#include <cstdio>

namespace Child {

namespace {

// Gives the whole text when it has no more than count lines: of 8 lines with a count of 5 it keeps
// those from index 3, of 3 lines the start is held at 0.
QString lastLines(const QByteArray &text, int count)
{
    const QList<QByteArray> lines = text.trimmed().split('\n');
    return QString::fromLocal8Bit(lines.mid(qMax<qsizetype>(0, lines.size() - count)).join('\n'));
}

// Returns an empty string for a clean exit with code 0, which run() takes as leave to read the
// answer. A child past its time is killed and then waited for, so it is gone before the QProcess
// is destroyed.
QString failureOf(QProcess &process, bool finished)
{
    if (!finished) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("did not finish in time");
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("exited with %1: %2")
            .arg(process.exitCode())
            .arg(lastLines(process.readAllStandardError(), 5));
    return {};
}

} // namespace

Run run(const QStringList &arguments, const QProcessEnvironment &environment, int timeoutMs,
        const QStringList &wrapper)
{
    QProcess process;
    const QStringList command = wrapper + QStringList(QCoreApplication::applicationFilePath()) + arguments;
    process.setProgram(command.first());
    process.setArguments(command.mid(1));
    process.setProcessEnvironment(environment);
    Run run;
    // Taken just before start(), so a time measured from here includes the creation of the
    // process.
    run.startedAtNs = ProcessStats::monotonicNs();
    process.start();
    const bool finished = process.waitForFinished(timeoutMs);
    run.error = failureOf(process, finished);
    if (!run.error.isEmpty())
        return run;
    // Only the last line counts as the answer, so anything the child printed before it does no
    // harm.
    const QByteArray answerLine = process.readAllStandardOutput().trimmed().split('\n').last();
    run.result = QJsonDocument::fromJson(answerLine).object();
    // Text that is not a JSON object also ends up empty here, so it is reported like a missing
    // answer.
    if (run.result.isEmpty())
        run.error = QStringLiteral("gave no answer: ") + lastLines(process.readAllStandardError(), 5);
    return run;
}

int answer(const QJsonObject &result)
{
    std::fputs(QJsonDocument(result).toJson(QJsonDocument::Compact).append('\n').constData(), stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace Child
