// SPDX-License-Identifier: MIT
#include "boxkeyboard.h"

#include "swayboxfocus.h"

#include <QGuiApplication>

void giveBoxTheKeyboard(QWidget *box)
{
    // sway tells its clients where its IPC socket is.
    const QString swaySocket = qEnvironmentVariable("SWAYSOCK");
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && !swaySocket.isEmpty())
        new SwayBoxFocus(box, swaySocket);
}
