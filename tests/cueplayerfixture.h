// SPDX-License-Identifier: MIT
#pragma once

#include "tonefile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The player tests' folder with a short cue, and SDL's dummy sound driver
// unless the environment names another.
class CuePlayerFixture
{
protected:
    void setUpCueFolder()
    {
        QVERIFY(m_dir.isValid());
        // Ordinary users must reach the files in it.
        QVERIFY(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                        | QFile::ReadOther | QFile::ExeOther));
        if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
            qputenv("SDL_AUDIODRIVER", "dummy");
        m_shortCue = m_dir.filePath("short.wav");
        QVERIFY(writeToneWav(m_shortCue, 0.2));
    }

    QTemporaryDir m_dir;
    QString m_shortCue;
};
