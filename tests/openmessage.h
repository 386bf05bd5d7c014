// SPDX-License-Identifier: MIT
#pragma once

#include "apperror.h"
#include "cueplayer.h"
#include "hangguard.h"

#include <QSignalSpy>
#include <QString>
#include <QTest>

// The player's failure on opening its file, thrown by open() or, on a busy
// machine, signalled once the file answered; empty when it opened.
inline QString openFailure(CuePlayer &player)
{
    QSignalSpy failedLate(&player, &CuePlayer::openFailed);
    try {
        player.open();
    } catch (const AppError &error) {
        return error.message();
    }
    if (!QTest::qWaitFor([&player] { return !player.isOpening(); }))
        return QStringLiteral("still opening");
    return failedLate.isEmpty() ? QString() : failedLate.first().first().toString();
}

// The player's message on opening the path; empty when it opened. An open
// that blocks fails the run.
inline QString openMessage(const QString &path)
{
    CuePlayer player;
    player.setFileName(path);
    const HangGuard guard(QStringLiteral("open() of ") + path);
    const QString failure = openFailure(player);
    if (failure.isEmpty())
        return player.isOpen() ? QString() : QStringLiteral("closed without a message");
    return player.isOpen() ? QStringLiteral("left open after: ") + failure : failure;
}
