// SPDX-License-Identifier: MIT
#pragma once

#include "apperror.h"

#include <QByteArray>
#include <QString>

#include <sndfile.h>

#include <functional>
#include <memory>

// A decoder open on a file; letting it go closes the file too.
using SoundFile = std::unique_ptr<SNDFILE, std::function<void(SNDFILE *)>>;

// Opens a sound file for decoding. Anything but a regular disk file (a
// folder, a device, a pipe) is refused at once, before it is read: such
// things can block, or change state just by being opened. The decoder
// reads what was checked, never the path again. Throws AppError when
// refused or when the system cannot open the file; returns null when
// libsndfile cannot read it, with its reason in sf_error(nullptr).
SoundFile openRegularSoundFile(const QString &path, SF_INFO *info);

// The same bytes for a file that nobody has touched: its volume, file
// number, size, and modification and status change times, so a change of
// its permissions counts too. Empty when the path names nothing; on
// Windows, where asking a device or a pipe opens it, for those too.
QByteArray fileIdentity(const QString &path);

// The path comes first so that the box says which of the cues failed.
inline AppError openFailure(const QString &path, const QString &reason)
{
    return AppError(QStringLiteral("'%1': %2").arg(path, reason));
}

inline AppError notRegularFile(const QString &path)
{
    return AppError(QStringLiteral("'%1' is not a regular file").arg(path));
}
