// SPDX-License-Identifier: MIT
// Full screen and back on an X server that no window manager serves: the
// state asked for is kept where the next window manager reads it, and Qt
// reports it as the window system's answer.
#include "windowstaterequests.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

xcb_connection_t *connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t atomNamed(const char *name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(connection(), xcb_intern_atom(connection(), 0, strlen(name), name), nullptr), &free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

// Whether the window's _NET_WM_STATE, as the X server holds it, names full
// screen.
bool keptFullScreen(const QWidget &window)
{
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(connection(),
                               xcb_get_property(connection(), 0, window.winId(), atomNamed("_NET_WM_STATE"),
                                                XCB_ATOM_ATOM, 0, 64),
                               nullptr),
        &free);
    if (!reply)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, atomNamed("_NET_WM_STATE_FULLSCREEN")) != atoms + count;
}

// The states the window system reported for the native window.
class StateReports : public QObject
{
public:
    explicit StateReports(QWindow *window) { window->installEventFilter(this); }
    QList<Qt::WindowStates> states;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange && event->spontaneous())
            states.append(static_cast<QWindow *>(watched)->windowStates() & ~Qt::WindowActive);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TestUnmanagedWindowState : public QObject
{
    Q_OBJECT

private slots:
    void keptAndReported();
};

void TestUnmanagedWindowState::keptAndReported()
{
    QVERIFY2(QGuiApplication::platformName() == u"xcb", "needs an X server with no window manager");
    QWidget window;
    window.resize(320, 240);
    WindowStateRequests requests(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    StateReports reports(window.windowHandle());
    QSignalSpy settled(&requests, &WindowStateRequests::settled);

    requests.request(Qt::WindowFullScreen);
    QTRY_VERIFY(keptFullScreen(window));
    QTRY_COMPARE(reports.states, QList<Qt::WindowStates>{Qt::WindowFullScreen});
    QTRY_COMPARE(settled.count(), 1);

    requests.request(Qt::WindowNoState);
    QTRY_VERIFY(!keptFullScreen(window));
    QTRY_COMPARE(reports.states, (QList<Qt::WindowStates>{Qt::WindowFullScreen, Qt::WindowNoState}));
    QTRY_COMPARE(settled.count(), 2);
}

QTEST_MAIN(TestUnmanagedWindowState)
#include "tst_unmanagedwindowstate.moc"
