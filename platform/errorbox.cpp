// SPDX-License-Identifier: MIT
#include "errorbox.h"

#include "application.h"
#include "boxplacement.h"

#include <QApplication>
#include <QMessageBox>

QString messageWithPeriod(const QString &message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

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

QMessageBox *showErrorBox(const QString &message)
{
    // A failure that repeats every second must not pile up boxes: one box
    // stands for it until the user closes it.
    const QString text = messageWithPeriod(message);
    if (QMessageBox *shown = visibleErrorBox(text))
        return shown;

    auto *box = new OwnedMessageBox(QMessageBox::Critical, Application::title(), text, mainWindow());
    box->setObjectName(errorBoxName);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    return box;
}
