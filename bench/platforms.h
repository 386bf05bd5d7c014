// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QPair>
#include <QProcessEnvironment>
#include <QSize>
#include <QTemporaryDir>

#include <optional>

// The environments the children run in. Sound always goes to SDL's dummy
// driver unless the user chose a driver.
class Platforms
{
public:
    Platforms();

    // The user's display when there is one that works, else an offscreen
    // screen of a common projector size.
    QProcessEnvironment session() const { return m_session; }
    QString sessionName() const { return m_sessionName; }
    // Its Qt platform: "offscreen", "xcb" or what QT_QPA_PLATFORM names.
    QString sessionPlatform() const { return m_sessionName.section(u' ', 0, 0).section(u':', 0, 0); }

    // Qt's offscreen platform with one screen of that size.
    QProcessEnvironment offscreen(QSize screenSize);
    // The xcb platform: on the session's display when it has one, else on
    // the display in TAMBRISK_BENCH_XCB_DISPLAY. Empty, with xcbError() saying why,
    // when there is none.
    std::optional<QProcessEnvironment> xcb();
    QString xcbError() const { return m_xcbError; }
    // For figures taken on both: "offscreen" on a 1920 x 1080 screen, then
    // "xcb", empty where xcb() is.
    QList<QPair<QString, std::optional<QProcessEnvironment>>> offscreenAndXcb();

    Platforms(const Platforms &) = delete;
    Platforms &operator=(const Platforms &) = delete;
    ~Platforms();

private:
    void chooseSession();
    bool displayWorks() const;

    QTemporaryDir m_screenFiles;
    QProcessEnvironment m_base;
    QProcessEnvironment m_session;
    QString m_sessionName;
    bool m_displayWorks = false;
    QString m_xcbError;
};
