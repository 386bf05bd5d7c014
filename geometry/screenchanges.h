// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QObject>
#include <QRect>

#include <memory>

// Tells when a screen may have gone (a projector unplugged), as the window
// system reports it; Qt on Windows follows only a change of the primary
// screen's mode, so there Windows' display change tells too.
class ScreenRemovals : public QObject
{
    Q_OBJECT

public:
    explicit ScreenRemovals(QObject *parent);
    ~ScreenRemovals() override;

signals:
    void screenRemoved();

private:
    // What the platform listens to, in its own file.
    class Watch;
    std::unique_ptr<Watch> m_watch;
};

// The usable areas (without panels) of the screens that exist now.
QList<QRect> usableScreenAreas();
