// SPDX-License-Identifier: MIT
#include "normalplacekeeper.h"

#include "screenchanges.h"
#include "screenfit.h"
#include "windowborder.h"
#include "windowstaterequests.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int screenRemovalMilliseconds = 2000;

// Window managers answer a new geometry within a few tens of milliseconds;
// one that keeps the window elsewhere must not hold the place for long.
constexpr int putBackMilliseconds = 1000;

constexpr Qt::WindowStates placedByWindowSystem = Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized;

} // namespace

NormalPlaceKeeper::NormalPlaceKeeper(QWidget *window, QSize normalSize, const WindowStateRequests *stateRequests)
    : QObject(window)
    , m_window(window)
    , m_normalSize(normalSize)
    , m_stateRequests(stateRequests)
{
    // The window system moves its windows off the screen then, and the
    // window manager may move the window again a moment later.
    connect(new ScreenRemovals(this), &ScreenRemovals::screenRemoved, this, [this] {
        m_screenJustRemoved.setRemainingTime(screenRemovalMilliseconds);
        QTimer::singleShot(0, this, &NormalPlaceKeeper::keepOnAScreen);
    });
    window->installEventFilter(this);
}

bool NormalPlaceKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Move && !m_screenJustRemoved.hasExpired())
        keepOnAScreen();
    // The window system's report, not the program's own setGeometry().
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && event->spontaneous()
        && m_window->geometry() == m_putBackTo)
        m_puttingBack.setRemainingTime(0);
    // The window manager frames a new window without a move: by the time
    // the window is active, its frame is known.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::ActivationChange)
        record();
    return QObject::eventFilter(watched, event);
}

bool NormalPlaceKeeper::isBordered() const
{
    return !m_window->windowFlags().testFlag(Qt::FramelessWindowHint);
}

bool NormalPlaceKeeper::isPlacedByWindowSystem() const
{
    return m_window->windowState() & placedByWindowSystem;
}

void NormalPlaceKeeper::record()
{
    // Only the bordered window at its own size, in the normal state and not
    // on its way to another, stands where it is to come back to.
    if (!m_window->isVisible() || !isBordered() || isPlacedByWindowSystem() || m_window->size() != m_normalSize
        || m_stateRequests->isOutstanding() || !m_puttingBack.hasExpired())
        return;
    m_geometry = m_window->geometry();
    if (const QWindow *native = m_window->windowHandle(); native && !native->frameMargins().isNull())
        m_frame = native->frameMargins();
}

QMargins NormalPlaceKeeper::currentFrame() const
{
    // Right after the border comes back the window manager may not have
    // framed the window yet: the frame it had before stands in.
    const QWindow *native = m_window->windowHandle();
    const QMargins frame = native ? native->frameMargins() : QMargins();
    if (frame.isNull() && isBordered())
        return m_frame;
    return frame;
}

QRect NormalPlaceKeeper::placeOnCurrentScreen() const
{
    const QRect normal = m_geometry.isValid() ? m_geometry : QRect(m_window->pos(), m_normalSize);
    const QRect outer = normal.marginsAdded(m_frame);
    const QRect area =
        areaShowingMostOf(m_window->geometry(), usableScreenAreas(), m_window->screen()->availableGeometry());
    return placedWithin(outer, area).marginsRemoved(m_frame);
}

void NormalPlaceKeeper::putBack()
{
    m_putBackTo = placeOnCurrentScreen();
    m_puttingBack.setRemainingTime(putBackMilliseconds);
    m_window->setGeometry(m_putBackTo);
}

void NormalPlaceKeeper::keepOnAScreen()
{
    // The window manager keeps a full-screen or maximised window on a
    // screen, and leaving full screen places the window anew.
    if (!programSizesWindow() || !m_window->isVisible() || !isBordered() || isPlacedByWindowSystem())
        return;
    const QMargins frame = currentFrame();
    const QRect outer = m_window->geometry().marginsAdded(frame);
    const QList<QRect> areas = usableScreenAreas();
    if (isWhollyInOneOf(outer, areas))
        return;
    const QRect target = areaShowingMostOf(outer, areas, m_window->screen()->availableGeometry());
    m_window->setGeometry(placedWithin(outer, target).marginsRemoved(frame));
}
