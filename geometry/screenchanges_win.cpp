// SPDX-License-Identifier: MIT
#include "screenchanges.h"

#include "screenfit.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QScreen>

#include <windows.h>

// Windows tells every top-level window of a new display layout; Qt's own
// list of screens may still hold the one that has gone.
class ScreenRemovals::Watch : public QAbstractNativeEventFilter
{
public:
    explicit Watch(ScreenRemovals *owner)
        : m_owner(owner)
    {
        // Qt's own report stands where it comes (and on the tests' platform).
        QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, owner, &ScreenRemovals::screenRemoved);
        qGuiApp->installNativeEventFilter(this);
    }

    ~Watch() override { qGuiApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        if (static_cast<const MSG *>(message)->message == WM_DISPLAYCHANGE)
            QMetaObject::invokeMethod(m_owner, &ScreenRemovals::screenRemoved, Qt::QueuedConnection);
        return false;
    }

private:
    ScreenRemovals *m_owner;
};

ScreenRemovals::ScreenRemovals(QObject *parent)
    : QObject(parent)
    , m_watch(std::make_unique<Watch>(this))
{
}

ScreenRemovals::~ScreenRemovals() = default;

namespace {

BOOL CALLBACK addWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM areas)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(monitor, &info)) {
        const RECT &work = info.rcWork;
        reinterpret_cast<QList<QRect> *>(areas)->append(
            QRect(QPoint(work.left, work.top), QPoint(work.right - 1, work.bottom - 1)));
    }
    return TRUE;
}

} // namespace

QList<QRect> usableScreenAreas()
{
    // The monitors are Windows' only where Qt's windows are (not on the
    // offscreen platform of the tests).
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return qtScreenAreas();
    // In device pixels; Qt's coordinates divide them by the scale.
    QList<QRect> areas;
    EnumDisplayMonitors(nullptr, nullptr, addWorkArea, reinterpret_cast<LPARAM>(&areas));
    const qreal scale = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0;
    for (QRect &area : areas)
        area = QRect(QPoint(qRound(area.x() / scale), qRound(area.y() / scale)),
                     QSize(qRound(area.width() / scale), qRound(area.height() / scale)));
    return areas;
}
