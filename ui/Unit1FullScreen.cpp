// SPDX-License-Identifier: MIT
// Full-screen mode for projection: no border, the whole screen, and on the
// two screen heights the display was tuned for, the display area re-placed.
#include "Unit1.h"

#include "normalplacekeeper.h"
#include "normalsizekeeper.h"
#include "windowborder.h"
#include "windowstaterequests.h"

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

void TForm1::setUpFullScreen()
{
    stateRequests = new WindowStateRequests(this);
    // Presses that came while the window system was still answering.
    connect(stateRequests, &WindowStateRequests::settled, this, &TForm1::followCheckMark);
    connect(stateRequests, &WindowStateRequests::changedUnasked, this, [this](Qt::WindowStates states) {
        N1->setChecked(states.testFlag(Qt::WindowFullScreen));
        followCheckMark();
    });
    placeKeeper = new NormalPlaceKeeper(this, sizeKeeper->size(), stateRequests);
}

void TForm1::N1Click()
{
    // Triggering has toggled the check mark: it holds the mode the last
    // press asked for, and the window follows as soon as the window system
    // has answered the press before.
    if (!stateRequests->isOutstanding())
        followCheckMark();
}

bool TForm1::isLaidOutForFullScreen() const
{
    return windowFlags().testFlag(Qt::FramelessWindowHint);
}

void TForm1::followCheckMark()
{
    if (N1->isChecked() == isLaidOutForFullScreen())
        return;
    if (N1->isChecked())
        enterFullScreen();
    else
        leaveFullScreen();
    // A panel placed for the old width could lie partly outside the new one.
    if (pnl2 && pnl2->isVisible())
        placeOptionsPanel();
}

void TForm1::enterFullScreen()
{
    placeKeeper->record();
    changeWindowBorder(this, Qt::Window | Qt::FramelessWindowHint);
    setMinimumSize(0, 0);
    // The size is set before the state, so that the anchored controls
    // follow at once rather than when the window manager answers.
    if (programSizesWindow())
        setGeometry(screen()->geometry());
    m_displayAwaitsSize = !programSizesWindow();
    m_fullScreenScreen = screen();
    stateRequests->request(Qt::WindowFullScreen);
    placeDisplayForFullScreen();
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
    stateRequests->request(Qt::WindowNoState);
    setMinimumSize(sizeKeeper->size());
    if (programSizesWindow())
        placeKeeper->putBack();
    m_displayAwaitsSize = !programSizesWindow();
    placeDisplayForBorderedWindow();
    // A Wayland compositor puts the window back where it was before full
    // screen, on no screen once that one has gone (GNOME); a window shown
    // anew is placed on a screen that exists.
    if (!programSizesWindow() && !m_fullScreenScreen) {
        hide();
        resize(sizeKeeper->size());
        show();
    }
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
    if (isLaidOutForFullScreen())
        placeDisplayForFullScreen();
    else
        placeDisplayForBorderedWindow();
}
