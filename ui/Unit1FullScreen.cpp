// SPDX-License-Identifier: MIT
// Full-screen mode for projection: no border, the whole screen, and on the
// two screen heights the display was tuned for, the display area re-placed.
#include "Unit1.h"

#include "normalsizekeeper.h"
#include "windowborder.h"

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
    m_normalGeometry = QRect(normalGeometry().topLeft(), sizeKeeper->size());
    changeWindowBorder(this, Qt::Window | Qt::FramelessWindowHint);
    setMinimumSize(0, 0);
    // The size is set before the state, so that the anchored controls
    // follow at once rather than when the window manager answers.
    if (programSizesWindow())
        setGeometry(screen()->geometry());
    m_displayAwaitsSize = !programSizesWindow();
    setWindowState(Qt::WindowFullScreen);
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
    changeWindowBorder(this, borderedWindowFlags);
    setWindowState(Qt::WindowNoState);
    setMinimumSize(sizeKeeper->size());
    if (programSizesWindow())
        setGeometry(m_normalGeometry);
    m_displayAwaitsSize = !programSizesWindow();
    placeDisplayForBorderedWindow();
    N1->setChecked(false);
}

void TForm1::placeDisplayForBorderedWindow()
{
    pnl1->move(pnl1->x(), outerSize().height() / 2 - pnl1->height() / 2);
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Where the size comes from the compositor after the change, the
    // display area is placed again once it has come.
    if (!m_displayAwaitsSize)
        return;
    m_displayAwaitsSize = false;
    if (N1->isChecked())
        placeDisplayForFullScreen();
    else
        placeDisplayForBorderedWindow();
}
