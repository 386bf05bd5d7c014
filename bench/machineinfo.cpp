// SPDX-License-Identifier: MIT
#include "machineinfo.h"

#include <QFile>
#include <QSysInfo>

#include <thread>

namespace {

// Describes the machine as a JSON object. The processor's name is the text after the colon of the
// first "model name" line in /proc/cpuinfo, and it is empty when the file or such a line is
// absent.
QString cpuModel()
{
    QFile file(QStringLiteral("/proc/cpuinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("model name"))
            return QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
    }
    return {};
}

} // namespace

QJsonObject machineInfo()
{
    // The core count is 0 when the library cannot tell, and qVersion() names the Qt loaded at run
    // time.
    return {{QStringLiteral("cpu"), cpuModel()},
            {QStringLiteral("cores"), int(std::thread::hardware_concurrency())},
            {QStringLiteral("os"), QSysInfo::prettyProductName()},
            {QStringLiteral("kernel"), QSysInfo::kernelVersion()},
            {QStringLiteral("qt"), QString::fromLatin1(qVersion())}};
}
