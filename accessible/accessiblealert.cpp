// SPDX-License-Identifier: MIT
#include "accessiblealert.h"

#include <QAccessible>

AccessibleAlert::AccessibleAlert(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    hide();
}

void AccessibleAlert::announce(const QString &message)
{
    if (!QAccessible::isActive())
        return;
    setAccessibleName(message);
    // Becoming shown is what reaches AT-SPI: its bridge drops alert events,
    // and Orca speaks a notification that appears. The alert event itself
    // serves bridges that pass it on, as UI Automation's does.
    hide();
    show();
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void AccessibleAlert::withdraw()
{
    hide();
}
