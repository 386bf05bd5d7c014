// SPDX-License-Identifier: MIT
#pragma once

#include "apperror.h"
#include "cueplayer.h"
#include "hangguard.h"

#include <QString>

// The player's message on opening the path; empty when it opened. An open
// that blocks fails the run.
inline QString openMessage(const QString &path)
{
    CuePlayer player;
    player.setFileName(path);
    const HangGuard guard(QStringLiteral("open() of ") + path);
    try {
        player.open();
    } catch (const AppError &error) {
        return player.isOpen() ? QStringLiteral("left open after: ") + error.message() : error.message();
    }
    return player.isOpen() ? QString() : QStringLiteral("closed without a message");
}
