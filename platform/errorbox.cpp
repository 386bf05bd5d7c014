// SPDX-License-Identifier: MIT
#include "errorbox.h"

#include <QGuiApplication>
#include <QMessageBox>

QString messageWithPeriod(const QString &message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

QMessageBox *showErrorBox(const QString &message)
{
    auto *box = new QMessageBox(QMessageBox::Critical, QGuiApplication::applicationDisplayName(),
                                messageWithPeriod(message), QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    return box;
}
