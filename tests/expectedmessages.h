// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The system's text for an error the test names. It comes from the
// system, in the language the system speaks, so only the code is the
// test's: a player that shows another error's text fails.
#ifdef Q_OS_WIN
#include <windows.h>
using SystemErrorCode = DWORD;
inline QString systemText(SystemErrorCode code)
{
    return qt_error_string(int(code)).trimmed();
}
#else
#include <cerrno>
#include <cstring>
using SystemErrorCode = int;
inline QString systemText(SystemErrorCode code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}
#endif

// The player's message when the system refuses to open the path.
inline QString systemReason(const QString &path, SystemErrorCode code)
{
    return QStringLiteral("'%1': %2").arg(path, systemText(code));
}

// The player's message for what it must not open at all.
inline QString notRegular(const QString &path)
{
    return QStringLiteral("'%1' is not a regular file").arg(path);
}
