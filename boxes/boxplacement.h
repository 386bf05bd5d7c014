// SPDX-License-Identifier: MIT
#pragma once

#include <QMessageBox>

class QScreen;

// Places the window, frame included, in the middle of the screen.
void centreOnScreen(QWidget *window, const QScreen *screen);

// A message box that belongs to a window, so that compositors which place
// windows themselves put it over that window, yet where the platform lets
// the program choose, it opens in the middle of the screen as a box of no
// window does.
class OwnedMessageBox : public QMessageBox
{
    Q_OBJECT

public:
    OwnedMessageBox(Icon icon, const QString &title, const QString &text, QWidget *owner);

protected:
    void showEvent(QShowEvent *event) override;
};
