// SPDX-License-Identifier: MIT
#pragma once

#include "applicationtestmain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QTemporaryDir>

struct OffscreenScreen
{
    QString name;
    QRect geometry;
    int logicalDpi = 96;
};

// Gives the offscreen platform these screens, the first one primary (it
// orders them by name). To be called before the application is made.
inline bool useOffscreenScreens(const QList<OffscreenScreen> &screens)
{
    // Beside the test and named relatively: Qt splits the platform's
    // arguments at every ":", and a Windows path has one after its drive.
    static QTemporaryDir directory(QStringLiteral("screens-XXXXXX"));
    QJsonArray list;
    for (const OffscreenScreen &screen : screens) {
        list.append(QJsonObject{{"name", screen.name},
                                {"x", screen.geometry.x()},
                                {"y", screen.geometry.y()},
                                {"width", screen.geometry.width()},
                                {"height", screen.geometry.height()},
                                {"logicalDpi", screen.logicalDpi},
                                {"logicalBaseDpi", 96},
                                {"dpr", 1}});
    }
    QFile file(directory.filePath(QStringLiteral("screens.json")));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(QJsonObject{{"screens", list}}).toJson()) < 0)
        return false;
    const QString relativeName = QDir::current().relativeFilePath(file.fileName());
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(relativeName));
    return true;
}

// As TAMBRISK_TEST_MAIN, on the offscreen screens that screens() lists.
#define TAMBRISK_TEST_MAIN_ON_SCREENS(TestClass, setUp, screens)                                                       \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        if (!useOffscreenScreens(screens()))                                                                           \
            return EXIT_FAILURE;                                                                                       \
        return runUnderApplication<TestClass>(argc, argv, setUp);                                                      \
    }
