// SPDX-License-Identifier: MIT
#include "errorbox.h"

#include "messagewithperiod.h"

#include <QApplication>
#include <QMessageBox>

namespace {

const QString errorBoxName = QStringLiteral("errorBox");

QMessageBox *visibleErrorBox(const QString &text)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(window);
        if (box && box->objectName() == errorBoxName && box->isVisible() && box->text() == text)
            return box;
    }
    return nullptr;
}

} // namespace

QMessageBox *showErrorBox(const QString &title, const QString &message)
{
    // A failure that repeats every second must not pile up boxes: one box
    // stands for it until the user closes it.
    const QString text = messageWithPeriod(message);
    if (QMessageBox *shown = visibleErrorBox(text))
        return shown;

    auto *box = new QMessageBox(QMessageBox::Critical, title, text, QMessageBox::Ok);
    box->setObjectName(errorBoxName);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    return box;
}
