// SPDX-License-Identifier: MIT
#pragma once

#include <QFile>
#include <QtGlobal>

#include <cstddef>

#ifdef Q_OS_WIN
#include <windows.h>
#include <psapi.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define TAMBRISK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAMBRISK_ASAN 1
#endif
#endif

#ifdef TAMBRISK_ASAN
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

// Bytes the process holds, for checks that memory stays flat; -1 when
// unknown. Under AddressSanitizer freed blocks wait in its quarantine and
// keep the resident size up, so its count of heap bytes in use stands in.
inline qint64 memoryInUse()
{
#ifdef TAMBRISK_ASAN
    return qint64(__sanitizer_get_current_allocated_bytes());
#elif defined(Q_OS_WIN)
    PROCESS_MEMORY_COUNTERS counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return qint64(counters.WorkingSetSize);
#else
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
#endif
}
