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
    // the display in TAMBRISK_BENCH_XCB_DISPLAY. Empty, with errorFor("xcb")
    // saying why, when there is none.
    std::optional<QProcessEnvironment> xcb();
    // Qt's Wayland client on the headless weston that scripts/bench.sh
    // starts, named by TAMBRISK_BENCH_WAYLAND_RUNTIME and
    // TAMBRISK_BENCH_WAYLAND_DISPLAY. Empty, with errorFor("wayland") saying
    // why, when there is none.
    std::optional<QProcessEnvironment> wayland();
    // For figures taken on each: "offscreen" on a 1920 x 1080 screen,
    // "xcb" and "wayland", empty where xcb() or wayland() is.
    QList<QPair<QString, std::optional<QProcessEnvironment>>> measured();
    // Why a platform of measured() is empty.
    QString errorFor(const QString &platform) const;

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
    QString m_waylandError;
};
