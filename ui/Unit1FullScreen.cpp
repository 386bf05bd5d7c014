// SPDX-License-Identifier: MIT
// Full-screen mode for projection: no border, the whole screen, and on the
// two screen heights the display was tuned for, the display area re-placed.
#include "Unit1.h"


#include <QAction>
#include <QGuiApplication>
#include <QScreen>

namespace {

// In device pixels, as the tuned heights are.
int primaryScreenHeight()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->geometry().height() * screen->devicePixelRatio()) : 0;
}

} // namespace

void TForm1::N1Click()
{
    // Triggering has toggled the check mark already; the steps below set it
    // once the change is done.
    const bool leaving = !N1->isChecked();
    N1->setChecked(leaving);
    if (leaving)
        leaveFullScreen();
    else
        enterFullScreen();
    // A panel placed for the old width could lie partly outside the new one.
    if (pnl2->isVisible())
        placeOptionsPanel();
}

void TForm1::enterFullScreen()
{
    m_normalGeometry = geometry();
    QScreen *target = screen();
    // New flags hide the window; its size is set before it shows again, so
    // the anchored controls follow at once.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setGeometry(target->geometry());
    setWindowState(Qt::WindowFullScreen);
    show();
    placeDisplayForFullScreen();
    N1->setChecked(true);
}

void TForm1::placeDisplayForFullScreen()
{
    const int clientHeight = height();
    const int panelHeight = pnl1->height();
    switch (primaryScreenHeight()) {
    case 1024:
        pnl1->move(pnl1->x(), clientHeight / 2 - panelHeight / 3);
        break;
    case 768:
        pnl1->move(pnl1->x(), clientHeight / 2 - panelHeight / 2);
        break;
    default:
        break;
    }
}

void TForm1::leaveFullScreen()
{
    setWindowFlags(borderedWindowFlags);
    setWindowState(Qt::WindowNoState);
    setGeometry(m_normalGeometry);
    setFixedSize(m_normalGeometry.size());
    show();
    pnl1->move(pnl1->x(), outerSize().height() / 2 - pnl1->height() / 2);
    N1->setChecked(false);
}
