// SPDX-License-Identifier: MIT
#include "platforms.h"

#include "benchmarks.h"
#include "child.h"

#include <QFile>
#include <QGuiApplication>

namespace {

// Builds the environments that benchmark children start in, each a copy of m_base with the
// variables that pick a Qt platform changed. The constructor settles m_base first and then picks
// the session, and the probe made on the way decides in m_displayWorks which display xcb() names
// later. When xcb() or wayland() returns nothing it leaves its reason in a member for errorFor(),
// so the environment has to be asked for before the reason. The probe runs probeChild() in a child
// process of its own.
const QString platformVariable = QStringLiteral("QT_QPA_PLATFORM");
constexpr QSize projectorSize{1920, 1080};

} // namespace

Platforms::Platforms()
    : m_base(QProcessEnvironment::systemEnvironment())
{
    // This goes in before chooseSession() because the session and all later environments are
    // copied from m_base.
    if (!m_base.contains(QStringLiteral("SDL_AUDIODRIVER")))
        m_base.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    chooseSession();
}

Platforms::~Platforms() = default;

void Platforms::chooseSession()
{
    // A platform named by the user wins and is not probed.
    if (m_base.contains(platformVariable)) {
        m_session = m_base;
        // sessionPlatform() cuts this name at the first space and then at the first colon, so the
        // platform has to come first: "xcb on DISPLAY=:0" gives "xcb".
        m_sessionName = m_base.value(platformVariable) + QStringLiteral(" (QT_QPA_PLATFORM)");
    } else if ((m_displayWorks = displayWorks())) {
        m_session = m_base;
        m_sessionName = QStringLiteral("xcb on DISPLAY=") + m_base.value(QStringLiteral("DISPLAY"));
    } else {
        m_session = offscreen(projectorSize);
        m_sessionName = QStringLiteral("offscreen %1x%2").arg(projectorSize.width()).arg(projectorSize.height());
    }
}

// Tries the display in a child, since a failed connection ends the process that tries it. Only the
// absence of an error counts; the platform name in the answer is not looked at.
bool Platforms::displayWorks() const
{
    if (m_base.value(QStringLiteral("DISPLAY")).isEmpty())
        return false;
    return Child::run({QString::fromLatin1(Mode::probe)}, m_base, 20'000).error.isEmpty();
}

QList<QPair<QString, std::optional<QProcessEnvironment>>> Platforms::measured()
{
    return {{QStringLiteral("offscreen"), offscreen(QSize(1920, 1080))},
            {QStringLiteral("xcb"), xcb()},
            {QStringLiteral("wayland"), wayland()}};
}

// Any name other than "wayland" gets the text of xcb(), which is empty until xcb() has failed.
QString Platforms::errorFor(const QString &platform) const
{
    return platform == QStringLiteral("wayland") ? m_waylandError : m_xcbError;
}

std::optional<QProcessEnvironment> Platforms::wayland()
{
    const QString runtime = qEnvironmentVariable("TAMBRISK_BENCH_WAYLAND_RUNTIME");
    const QString display = qEnvironmentVariable("TAMBRISK_BENCH_WAYLAND_DISPLAY");
    if (runtime.isEmpty() || display.isEmpty()) {
        m_waylandError = QStringLiteral("no headless compositor: TAMBRISK_BENCH_WAYLAND_RUNTIME or "
                                        "TAMBRISK_BENCH_WAYLAND_DISPLAY is not set");
        return std::nullopt;
    }
    QProcessEnvironment environment = m_base;
    environment.insert(platformVariable, QStringLiteral("wayland"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), display);
    // Qt would take the X display first where both are set.
    environment.remove(QStringLiteral("DISPLAY"));
    return environment;
}

// The screen file is named after its size, so environments of different sizes can be in use
// together. It lies in m_screenFiles, a temporary directory that goes with this object, so the
// environment is usable only while the Platforms object lives.
QProcessEnvironment Platforms::offscreen(QSize screenSize)
{
    const QString path = m_screenFiles.filePath(
        QStringLiteral("screen-%1x%2.json").arg(screenSize.width()).arg(screenSize.height()));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QStringLiteral(R"({"screens":[{"name":"s","x":0,"y":0,"width":%1,"height":%2,)"
                                  R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
                       .arg(screenSize.width())
                       .arg(screenSize.height())
                       .toUtf8());
    }
    QProcessEnvironment environment = m_base;
    environment.insert(platformVariable, QStringLiteral("offscreen:configfile=") + path);
    return environment;
}

std::optional<QProcessEnvironment> Platforms::xcb()
{
    QProcessEnvironment environment = m_base;
    environment.insert(platformVariable, QStringLiteral("xcb"));
    if (m_displayWorks)
        return environment;
    // scripts/bench.sh starts a virtual screen for these when the session
    // has no display.
    const QString spare = qEnvironmentVariable("TAMBRISK_BENCH_XCB_DISPLAY");
    if (spare.isEmpty()) {
        m_xcbError = QStringLiteral("no display, and TAMBRISK_BENCH_XCB_DISPLAY is not set");
        return std::nullopt;
    }
    environment.insert(QStringLiteral("DISPLAY"), spare);
    return environment;
}

int probeChild(int &argc, char **argv)
{
    // Qt ends the process when it cannot reach the display.
    QGuiApplication app(argc, argv);
    return Child::answer({{QStringLiteral("platform"), QGuiApplication::platformName()}});
}
