// SPDX-License-Identifier: MIT
#include "unmanagedwindowstate.h"

#include <QGuiApplication>
#include <QList>
#include <QWindow>

#include <xcb/xcb.h>

#include <memory>

namespace {

// xcb allocates replies with malloc and leaves them to the caller, so free() releases them on
// every way out.
template<typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&free)>;

xcb_atom_t atomNamed(xcb_connection_t *connection, const QByteArray &name)
{
    // The 0 has the server create a name it doesn't know yet, so XCB_ATOM_NONE comes back only
    // when the request fails. Each call waits for the server's answer.
    const ReplyPointer<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, name.size(), name.constData()), nullptr),
        &free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

xcb_window_t rootOf(xcb_connection_t *connection, xcb_window_t window)
{
    const ReplyPointer<xcb_query_tree_reply_t> reply(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &free);
    return reply ? reply->root : XCB_WINDOW_NONE;
}

// A window manager holds the selection WM_Sn of its screen n while it runs
// (ICCCM 2.8); it goes when the manager ends, however it ends.
bool windowManagerRuns(xcb_connection_t *connection, xcb_window_t root)
{
    // The selection's name needs the screen's index, which the server doesn't give with a root
    // window: a root found second in the list yields 1, and so WM_S1.
    int screenNumber = 0;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it)) {
        if (it.data->root == root)
            break;
        ++screenNumber;
    }
    const xcb_atom_t selection = atomNamed(connection, "WM_S" + QByteArray::number(screenNumber));
    const ReplyPointer<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr), &free);
    // A failed query counts as a running manager, so that the property is left alone in doubt.
    return !reply || reply->owner != XCB_WINDOW_NONE;
}

QList<xcb_atom_t> atomsOf(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property)
{
    const ReplyPointer<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024), nullptr),
        &free);
    // A property that isn't set comes back with format 0 and gives an empty list.
    if (!reply || reply->format != 32)
        return {};
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes hold three atoms.
    return QList<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t));
}

} // namespace

void recordStateWhereUnmanaged(QWindow *window, Qt::WindowStates states)
{
    // The offscreen platform answers as an X11 one too, with no connection.
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    // The handle is tested before winId() below, which would otherwise create the native window.
    if (!connection || !window->handle() || !window->isVisible())
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (windowManagerRuns(connection, rootOf(connection, id)))
        return;
    const xcb_atom_t property = atomNamed(connection, "_NET_WM_STATE");
    const xcb_atom_t fullScreen = atomNamed(connection, "_NET_WM_STATE_FULLSCREEN");
    const xcb_atom_t maximisedAcross = atomNamed(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
    const xcb_atom_t maximisedDown = atomNamed(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
    QList<xcb_atom_t> atoms = atomsOf(connection, id, property);
    // Only the states decided here are taken out; others, such as staying above, survive the
    // replacement below. Taking them out first also avoids duplicates: a maximised window asked to
    // go full screen ends with the full-screen atom alone.
    atoms.removeIf([&](xcb_atom_t atom) { return atom == fullScreen || atom == maximisedAcross || atom == maximisedDown; });
    if (states.testFlag(Qt::WindowFullScreen))
        atoms.append(fullScreen);
    if (states.testFlag(Qt::WindowMaximized))
        atoms << maximisedAcross << maximisedDown;
    // Replaces the whole list, so an empty one clears the states.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, property, XCB_ATOM_ATOM, 32, atoms.size(),
                        atoms.constData());
    // Changing a property has no reply to wait for, so without a flush the request could linger in
    // xcb's buffer.
    xcb_flush(connection);
}
