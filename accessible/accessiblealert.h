// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

// A message for assistive technology only: it takes no room, draws nothing
// and takes no input, so the window looks the same. Screen readers speak it
// when it appears, unasked.
class AccessibleAlert : public QWidget
{
    Q_OBJECT

public:
    explicit AccessibleAlert(QWidget *parent);

    // Does nothing while no assistive technology listens.
    void announce(const QString &message);
    // Takes an announced message back.
    void withdraw();
};
