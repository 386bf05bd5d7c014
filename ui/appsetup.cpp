// SPDX-License-Identifier: MIT
#include "appsetup.h"

#include "application.h"
#include "fontsubstitutes.h"
#include "screenreaderstatus.h"

#include <QApplication>

void setUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("tambrisk"));
    // Lets Wayland compositors match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tambrisk.Tambrisk"));
    Application::setTitle(QStringLiteral("Tambrisk软件 绿色免费版1.0.11.04"));
    registerFontSubstitutes(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    followScreenReaderStatus();
}
