// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include "abouttext.h"
#include "accessiblealert.h"
#include "accessibility.h"
#include "appdirectory.h"
#include "application.h"
#include "boxplacement.h"
#include "controlstate.h"
#include "normalplacekeeper.h"
#include "cueplayer.h"
#include "displaylabel.h"
#include "regionalsettings.h"
#include "screensaverinhibitor.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>

// Runs the countdown window: menu commands and the timeouts of tmr1 go to Countdown, which reads
// and changes its state through the accessors here, so the controls themselves hold that state. A
// start arrives by way of the hidden Button1, and a timeout runs one tick, after which the device
// is readied if another cue is due. The constructor's order matters: setUpFullScreen needs the
// sizeKeeper that setUpWindow makes, and its handlers use the N1 from createActions.
TForm1::TForm1(QWidget *parent)
    : QWidget(parent)
{
    Accessibility::install();
    setUpWindow();
    createDisplay();
    createLines();
    createHiddenControls();
    createActions();
    setUpFullScreen();
    FormCreate();
}

void TForm1::FormCreate()
{
    // The leading :: picks the free function; without it the member of the same name would merely
    // read back the hint being set.
    setApplicationDirectory(::applicationDirectory());
    m_timeFormat = regionalTimeFormat();
}

QString TForm1::applicationDirectory() const
{
    return ControlState::hint(this);
}

void TForm1::setApplicationDirectory(const QString &directory)
{
    ControlState::setHint(this, directory);
}

// Once the native window exists this needs placeKeeper, made in setUpFullScreen. A 984 by 690
// client area with a 30 pixel caption and 1 pixel on the other sides gives 986 by 721.
QSize TForm1::outerSize() const
{
    // The window knows its current frame; the widget's cache may still hold
    // the one from before the border changed.
    if (windowHandle())
        return size().grownBy(placeKeeper->currentFrame());
    return frameGeometry().size();
}

// Gives -1 until a count is set, the tag createDisplay puts on lbl1.
int TForm1::remainingCount() const
{
    return ControlState::tag(lbl1);
}

void TForm1::setRemainingCount(int count)
{
    ControlState::setTag(lbl1, count);
}

QString TForm1::chosenDuration() const
{
    return ControlState::hint(lbl1);
}

void TForm1::setChosenDuration(const QString &seconds)
{
    ControlState::setHint(lbl1, seconds);
}

QString TForm1::largeNumber() const
{
    return lbl1->text();
}

void TForm1::setLargeNumber(const QString &text)
{
    Accessibility::setAnnouncedText(lbl1, text);
}

void TForm1::setShadowNumber(const QString &text)
{
    // The shadow is marked decorative, so its text bypasses the announcing helper.
    lbl5->setText(text);
}

void TForm1::setClockLine(const QString &text)
{
    Accessibility::setAnnouncedText(lbl2, text);
}

bool TForm1::isTimerOn() const
{
    return tmr1->isActive();
}

void TForm1::setTimerOn(bool on)
{
    // Starting a running timer begins its 1000 ms interval anew.
    if (on)
        tmr1->start();
    else
        tmr1->stop();
}

void TForm1::setKeepScreenAwake(bool awake)
{
    if (awake)
        screenSaver->inhibit(QStringLiteral("倒计时进行中"));
    else
        screenSaver->release();
}

void TForm1::withdrawEndAnnouncement()
{
    timeUpAlert->withdraw();
}

void TForm1::invokeOptions()
{
    N5->trigger();
}

SoundMode TForm1::soundMode() const
{
    // rb1 stays null until the options panel is built, which counts as LastTenSeconds.
    return rb1 && rb1->isChecked() ? SoundMode::Always : SoundMode::LastTenSeconds;
}

void TForm1::playCue(const QString &fileName)
{
    try {
        // Plain joining works because the directory keeps its trailing separator.
        mp1->setFileName(applicationDirectory() + fileName);
        mp1->open();
        mp1->play();
    } catch (...) {
        // The exception ends here, so a cue that fails does not cut short the caller's tick.
        Application::reportCurrentException();
    }
}

void TForm1::Button1Click()
{
    // A sound device that failed to start may have come up since.
    mp1->retryDevice();
    // The first Tick's cue finds the device open, as every later one does.
    if (!Countdown::start(*this).isEmpty())
        mp1->prepareDevice(std::chrono::milliseconds(tmr1->remainingTime()));
}

void TForm1::N3Click()
{
    Button1->click();
}

void TForm1::N4Click()
{
    Countdown::stop(*this);
}

void TForm1::N6Click()
{
    OwnedMessageBox about(QMessageBox::Information, QStringLiteral("关于本程序"), aboutText(), this);
    about.setWindowModality(Qt::ApplicationModal);
    // exec runs its own event loop, so tmr1 keeps ticking while the box is open.
    about.exec();
}

void TForm1::N8Click()
{
    close();
}

void TForm1::tmr1Timer()
{
    const Countdown::TickOutcome outcome = Countdown::tick(*this, m_timeFormat);
    if (outcome.ended)
        timeUpAlert->announce(QStringLiteral("时间到"));
    // Opening a sound device can take milliseconds: the next Tick's cue
    // finds it open.
    if (!outcome.nextCue.isEmpty())
        mp1->prepareDevice(std::chrono::milliseconds(tmr1->remainingTime()));
}

void TForm1::changeEvent(QEvent *event)
{
    // The next tick passes the new format on to the clock line.
    if (event->type() == QEvent::LocaleChange)
        m_timeFormat = regionalTimeFormat();
    QWidget::changeEvent(event);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Closing the main window ends the program, even with boxes still open.
    event->accept();
    QCoreApplication::quit();
}
