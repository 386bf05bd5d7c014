// SPDX-License-Identifier: MIT
#pragma once

#include "tonefile.h"

#include <QDir>
#include <QTemporaryDir>

// A folder with the three cue files, standing in for the program's own
// folder: a short tick, a short final-ten tick and a long end cue.
class CueDirectory
{
public:
    CueDirectory()
    {
        m_valid = writeToneWav(filePath(QStringLiteral("1.wav")), 0.05, 880)
                  && writeToneWav(filePath(QStringLiteral("2.wav")), 0.05, 1760)
                  && writeToneWav(filePath(QStringLiteral("3.wav")), 5.0, 660);
    }

    bool isValid() const { return m_valid && m_directory.isValid(); }
    // In the system's notation, as the window joins its folder and a name.
    QString filePath(const QString &name) const { return QDir::toNativeSeparators(m_directory.filePath(name)); }
    // As the window keeps it: with the trailing separator.
    QString withSeparator() const { return QDir::toNativeSeparators(m_directory.path()) + QDir::separator(); }

private:
    QTemporaryDir m_directory;
    bool m_valid = false;
};
