// SPDX-License-Identifier: MIT
#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <qpa/qplatformscreen.h>
#include <qpa/qwindowsysteminterface.h>

// A second screen plugged in beside the first and unplugged again, as the
// window system reports a projector. It shares one desktop with the first,
// as the outputs of one X screen do.
class ProjectorScreen : public QPlatformScreen
{
public:
    explicit ProjectorScreen(const QRect &geometry)
        : m_geometry(geometry)
    {
    }

    QRect geometry() const override { return m_geometry; }
    int depth() const override { return 32; }
    QImage::Format format() const override { return QImage::Format_RGB32; }
    QList<QPlatformScreen *> virtualSiblings() const override
    {
        return {QGuiApplication::primaryScreen()->handle(), const_cast<ProjectorScreen *>(this)};
    }

    // Qt owns it once plugged in, and deletes it when unplugged.
    static QScreen *plugIn(const QRect &geometry)
    {
        auto *projector = new ProjectorScreen(geometry);
        QWindowSystemInterface::handleScreenAdded(projector);
        return projector->screen();
    }
    static void unplug(QScreen *screen) { QWindowSystemInterface::handleScreenRemoved(screen->handle()); }

private:
    QRect m_geometry;
};
