// SPDX-License-Identifier: MIT
#include "screenchanges.h"

#include "screenfit.h"

#include <QGuiApplication>
#include <QScreen>

// X11 and Wayland tell Qt of every screen that goes.
class ScreenRemovals::Watch
{
public:
    explicit Watch(ScreenRemovals *owner)
    {
        QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, owner, &ScreenRemovals::screenRemoved);
    }
};

ScreenRemovals::ScreenRemovals(QObject *parent)
    : QObject(parent)
    , m_watch(std::make_unique<Watch>(this))
{
}

ScreenRemovals::~ScreenRemovals() = default;

QList<QRect> usableScreenAreas()
{
    return qtScreenAreas();
}
