// SPDX-License-Identifier: MIT
// The window's controls at their design places, sizes, fonts and colours.
#include "Unit1.h"

#include "accessiblealert.h"
#include "accessibility.h"
#include "anchors.h"
#include "appicon.h"
#include "centring.h"
#include "cueplayer.h"
#include "design.h"
#include "controlstate.h"
#include "displaylabel.h"
#include "errorbox.h"
#include "fontsubstitutes.h"
#include "guarded.h"
#include "hatchshape.h"
#include "heaptrim.h"
#include "normalsizekeeper.h"
#include "screensaverinhibitor.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace {

constexpr Qt::Edges allEdges = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
const QColor yellow(255, 255, 0);
const QColor shadowGrey(93, 93, 93);
const QColor lime(0, 255, 0);

DisplayLabel *makeLabel(QWidget *parent, const QString &text, const QFont &font, const QColor &colour)
{
    auto *label = new DisplayLabel(text, parent);
    label->setFont(font);
    setColour(label, QPalette::WindowText, colour);
    return label;
}

} // namespace

QString TForm1::caption()
{
    return QStringLiteral("Tambrisk软件 绿色免费版1.0.11.04 - Harlune出品");
}

void TForm1::setUpWindow()
{
    setWindowFlags(borderedWindowFlags);
    setWindowTitle(caption());
    setFont(fixedTextFont(QStringLiteral("宋体"), 12));
    setBackground(this, Qt::black);
    // A single fixed border: the design size, not resizable by dragging,
    // yet the caption's maximise works.
    sizeKeeper = new NormalSizeKeeper(this, designSize);
}

void TForm1::createDisplay()
{
    pnl1 = new DisplayArea(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    pnl1->setGeometry(8, 109, 969, 474);
    setBackground(pnl1, Qt::black);
    anchor(pnl1, allEdges);
    // Rendering a character at 467 px takes scratch images far larger than
    // what is kept of it; the heap hands them back rather than hold them.
    connect(pnl1, &DisplayArea::textsRendered, this, returnFreedHeap);

    const QFont digits = fixedTextFont(QStringLiteral("黑体"), 467, true);
    lbl5 = makeLabel(pnl1, QStringLiteral("0379"), digits, shadowGrey);
    lbl5->setObjectName(QStringLiteral("lbl5"));
    lbl5->setGeometry(3, 3, 969, 449);
    anchor(lbl5, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
    Accessibility::setDecorative(lbl5);

    lbl1 = makeLabel(pnl1, QStringLiteral("0379"), digits, yellow);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setGeometry(pnl1->rect());
    anchor(lbl1, allEdges);
    ControlState::setTag(lbl1, -1);

    shp1 = new HatchShape(QBrush(Qt::black, Qt::FDiagPattern), Qt::NoPen, pnl1);
    shp1->setObjectName(QStringLiteral("shp1"));
    shp1->setGeometry(pnl1->rect());
    anchor(shp1, allEdges);
    Accessibility::setDecorative(shp1);
}

void TForm1::createLines()
{
    // The clock line shows the locale's texts, in any script.
    lbl2 = makeLabel(this, QStringLiteral("0:00:00"), designFont(QStringLiteral("黑体"), 56, true), lime);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    lbl2->setGeometry(246, 15, 489, 70);
    anchor(lbl2, allEdges);

    lbl3 = makeLabel(this,
                     QStringLiteral("功能键操作说明：F1开始   F2停止   F3倒计时选项设定    F4全屏切换   F5关于本程序"),
                     fixedTextFont(QStringLiteral("宋体"), 12), yellow);
    lbl3->setObjectName(QStringLiteral("lbl3"));
    setBackground(lbl3, Qt::black);
    // Sized to its text, keeping its designed left and top.
    lbl3->setGeometry(QRect(QPoint(261, 651), lbl3->sizeHint()));
    anchor(lbl3, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);
}

void TForm1::createHiddenControls()
{
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(904, 608, 49, 23);
    Button1->hide();
    anchor(Button1, Qt::TopEdge | Qt::RightEdge);
    connect(Button1, &QPushButton::clicked, this, guarded(this, &TForm1::Button1Click));

    mp1 = new CuePlayer(this);
    mp1->setObjectName(QStringLiteral("mp1"));
    // A cue whose file answered after its Tick had ended.
    connect(mp1, &CuePlayer::openFailed, this,
            [](const QString &message) { showErrorBox(Application::title(), message); });

    tmr1 = new QTimer(this);
    tmr1->setObjectName(QStringLiteral("tmr1"));
    tmr1->setInterval(1000);
    tmr1->setTimerType(Qt::PreciseTimer);
    connect(tmr1, &QTimer::timeout, this, guarded(this, &TForm1::tmr1Timer));

    screenSaver = new ScreenSaverInhibitor(this);

    timeUpAlert = new AccessibleAlert(this);
    timeUpAlert->setObjectName(QStringLiteral("timeUpAlert"));
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_centred && !event->spontaneous()) {
        m_centred = true;
        centreOnPrimaryScreen();
    }
}

void TForm1::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The icon's image files and the boxes' face are not needed for the
    // first frame: they follow right after it, and then what the start-up
    // freed goes back.
    if (!m_iconSet) {
        m_iconSet = true;
        QTimer::singleShot(0, this, [this] {
            setWindowIcon(appIcon());
            preferCutFacesInBoxes();
            returnFreedHeap();
        });
    }
}

void TForm1::centreOnPrimaryScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    move(centredKeepingCornerIn(screen->geometry(), outerSize()));
}
