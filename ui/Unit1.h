// SPDX-License-Identifier: MIT
#pragma once

#include "clocktext.h"
#include "countdown.h"
#include "displayarea.h"

#include <QPointer>
#include <QScreen>
#include <QWidget>

class AccessibleAlert;
class CuePlayer;
class DisplayLabel;
class HatchShape;
class NormalPlaceKeeper;
class NormalSizeKeeper;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimer;
class ScreenSaverInhibitor;
class WindowStateRequests;

// The timer's one window. It owns every control, and the controls hold the
// countdown's state: the remaining count and the chosen duration on lbl1,
// "running" as the state of tmr1. Everything else reaches that state
// through the window's operations below.
class TForm1 : public QWidget, public CountdownWindow
{
    Q_OBJECT

public:
    // The design's client area, in device-independent pixels.
    static constexpr QSize designSize{984, 690};
    // The window's title, as its caption bar shows it.
    static QString caption();
    // A single fixed border with a caption bar and its buttons.
    static constexpr Qt::WindowFlags borderedWindowFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                                           | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

    explicit TForm1(QWidget *parent = nullptr);

    // The executable's directory with its trailing separator, where the
    // cues are found.
    QString applicationDirectory() const;
    void setApplicationDirectory(const QString &directory);

    // The window's size with its border and caption bar.
    QSize outerSize() const;

    // CountdownWindow
    int remainingCount() const override;
    void setRemainingCount(int count) override;
    QString chosenDuration() const override;
    // What Start counts down from, as the options panel's OK leaves it.
    void setChosenDuration(const QString &seconds);
    QString largeNumber() const override;
    void setLargeNumber(const QString &text) override;
    void setShadowNumber(const QString &text) override;
    void setClockLine(const QString &text) override;
    bool isTimerOn() const override;
    void setTimerOn(bool on) override;
    void setKeepScreenAwake(bool awake) override;
    void withdrawEndAnnouncement() override;
    void invokeOptions() override;
    SoundMode soundMode() const override;
    void playCue(const QString &fileName) override;

    // Handlers, named after the control and its event.
    void FormCreate();
    void Button1Click();
    void N1Click();
    void N3Click();
    void N4Click();
    void N5Click();
    void Button2Click();
    void Button3Click();
    void N6Click();
    void N8Click();
    void tmr1Timer();

    // Display area and its contents, bottom to top.
    DisplayArea *pnl1 = nullptr;
    DisplayLabel *lbl5 = nullptr;
    DisplayLabel *lbl1 = nullptr;
    HatchShape *shp1 = nullptr;
    DisplayLabel *lbl2 = nullptr;
    DisplayLabel *lbl3 = nullptr;
    QPushButton *Button1 = nullptr;
    CuePlayer *mp1 = nullptr;
    QTimer *tmr1 = nullptr;
    // Keeps the screen awake while tmr1 runs.
    ScreenSaverInhibitor *screenSaver = nullptr;
    // Tells a screen reader that the countdown has ended.
    AccessibleAlert *timeUpAlert = nullptr;

    // The options panel, built with its controls when first asked for, so
    // that the start runs none of their code; the controls below stay null
    // until then, and the sound mode is the panel's default.
    QWidget *optionsPanel();

    // Options panel and its contents, bottom to top.
    QWidget *pnl2 = nullptr;
    QLabel *pnl3 = nullptr;
    HatchShape *shp2 = nullptr;
    QLabel *lbl4 = nullptr;
    QComboBox *cbb1 = nullptr;
    QRadioButton *rb1 = nullptr;
    QRadioButton *rb2 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    // Tells a screen reader that the panel is shown.
    AccessibleAlert *optionsAlert = nullptr;

    // The popup menu, null until the first right click builds it.
    QMenu *pm1 = nullptr;
    QAction *N3 = nullptr;
    QAction *N4 = nullptr;
    QAction *N5 = nullptr;
    QAction *N2 = nullptr;
    QAction *N1 = nullptr;
    QAction *N6 = nullptr;
    QAction *N7 = nullptr;
    QAction *N8 = nullptr;

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setUpWindow();
    void createDisplay();
    void createLines();
    void createHiddenControls();
    void createOptionsPanel();
    void placeOptionsPanel();
    void setUpFullScreen();
    bool isLaidOutForFullScreen() const;
    void followCheckMark();
    void enterFullScreen();
    void leaveFullScreen();
    void placeDisplayForFullScreen();
    void placeDisplayForBorderedWindow();
    void createActions();
    void createMenu();
    void centreOnPrimaryScreen();
    void hideOptionsPanel();

    NormalSizeKeeper *sizeKeeper = nullptr;
    NormalPlaceKeeper *placeKeeper = nullptr;
    WindowStateRequests *stateRequests = nullptr;
    TimeFormat m_timeFormat;
    bool m_centred = false;
    bool m_iconSet = false;
    bool m_displayAwaitsSize = false;   // F4 changed the state, the size is still to come
    QPointer<QScreen> m_fullScreenScreen;   // the screen full screen was entered on
};
