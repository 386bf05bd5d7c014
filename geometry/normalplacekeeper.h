// SPDX-License-Identifier: MIT
#pragma once

#include <QDeadlineTimer>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;
class WindowStateRequests;

// The bordered window's place in the normal state, to come back to when
// it leaves full screen, also across screens: a place on a screen that has
// gone moves onto the screen the window is on, and a bordered window that
// a screen's removal leaves partly off every screen moves wholly onto one.
class NormalPlaceKeeper : public QObject
{
    Q_OBJECT

public:
    NormalPlaceKeeper(QWidget *window, QSize normalSize, const WindowStateRequests *stateRequests);

    // Takes the window's place as its normal one, where it stands at it.
    void record();
    // The last normal place, moved the least so that it lies on the screen
    // that shows the most of the window now.
    QRect placeOnCurrentScreen() const;
    // The window manager's frame around the window now.
    QMargins currentFrame() const;
    // Puts the bordered window back at placeOnCurrentScreen(). Until the
    // window system reports it there, the places it reports are steps of
    // the window manager's on the way (its own idea of the window's place
    // before full screen) and not the window's normal place.
    void putBack();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isBordered() const;
    bool isPlacedByWindowSystem() const;
    void keepOnAScreen();

    QWidget *m_window;
    QSize m_normalSize;
    const WindowStateRequests *m_stateRequests;
    QRect m_geometry;   // the last normal place
    QMargins m_frame;   // and the frame the window manager gave it there
    QDeadlineTimer m_screenJustRemoved{0};   // the window manager may still be moving the window
    QRect m_putBackTo;                      // where putBack() put the window
    QDeadlineTimer m_puttingBack{0};         // until the window system reports it there
};
