// SPDX-License-Identifier: MIT
#include "procstats.h"

#include <QDir>
#include <QFile>

#include <time.h>

namespace ProcessStats {

namespace {

// Reads the process's clocks and its figures under /proc. Clocks and switch counts are running
// totals, so a caller takes two readings and subtracts. The /proc readers share one parser, which
// gives 0 for a file it cannot open.
qint64 readClock(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Sums the numbers after each "key:" in a /proc file of "key: value" lines.
qint64 sumFields(const QString &path, const QStringList &keys)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    qint64 sum = 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // The whole key has to match, so "voluntary_ctxt_switches" does not pick up the
        // nonvoluntary line as well. From "VmRSS:  5120 kB" the value is 5120.
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && keys.contains(QString::fromLatin1(line.left(colon))))
            sum += line.mid(colon + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return sum;
}

} // namespace

qint64 monotonicNs()
{
    return readClock(CLOCK_MONOTONIC);
}

qint64 processCpuNs()
{
    return readClock(CLOCK_PROCESS_CPUTIME_ID);
}

qint64 contextSwitches()
{
    const QStringList keys{QStringLiteral("voluntary_ctxt_switches"), QStringLiteral("nonvoluntary_ctxt_switches")};
    const QDir tasks(QStringLiteral("/proc/self/task"));
    qint64 sum = 0;
    // Threads that have ended are no longer listed, and one that ends before its status is read
    // adds 0.
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        sum += sumFields(tasks.filePath(task + QStringLiteral("/status")), keys);
    return sum;
}

Memory memory()
{
    return {sumFields(QStringLiteral("/proc/self/status"), {QStringLiteral("VmRSS")}),
            sumFields(QStringLiteral("/proc/self/smaps_rollup"), {QStringLiteral("Pss")})};
}

} // namespace ProcessStats
