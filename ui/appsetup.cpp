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
    // Qt draws the caption itself on Wayland, in the application's font:
    // there the title's Chinese characters come from the cut faces, where
    // Qt would otherwise search every installed font for them before the
    // first frame.
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        preferCutFacesInBoxes();
    followScreenReaderStatus();
}
