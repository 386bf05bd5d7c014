// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QWidget;

// A window's shortcuts match only once Qt takes the window as active. On
// Wayland Qt applies the compositor's "activated" later than the keyboard
// focus it came with, and on a busy machine keys typed right after the
// window got the keyboard come in before: they reach the window and match
// none of its shortcuts. This hands such a key to the window's action of
// that shortcut.
class KeysBeforeActivation : public QObject
{
    Q_OBJECT

public:
    explicit KeysBeforeActivation(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
};
