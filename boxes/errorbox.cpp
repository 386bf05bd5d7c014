// SPDX-License-Identifier: MIT
#include "errorbox.h"

#include "boxplacement.h"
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

// The program's own window: the one shown top-level window that is
// neither a box nor a menu.
QWidget *mainWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->windowType() == Qt::Window && window->isVisible())
            return window;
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

    auto *box = new OwnedMessageBox(QMessageBox::Critical, title, text, mainWindow());
    box->setObjectName(errorBoxName);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    return box;
}
