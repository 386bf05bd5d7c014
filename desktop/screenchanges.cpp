// SPDX-License-Identifier: MIT
#include "screenchanges.h"

#include "screenfit.h"

#include <QGuiApplication>
#include <QScreen>

// Qt's own signal is passed on here without a native filter, so this class stays empty and
// m_filter stays null.
class ScreenRemovals::NativeFilter
{
};

ScreenRemovals::ScreenRemovals(QObject *parent)
    : QObject(parent)
{
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenRemovals::screenRemoved);
}

ScreenRemovals::~ScreenRemovals() = default;

QList<QRect> usableScreenAreas()
{
    return qtScreenAreas();
}
