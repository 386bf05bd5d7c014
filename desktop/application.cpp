// SPDX-License-Identifier: MIT
#include "application.h"

#include "apperror.h"
#include "errorbox.h"
#include "regionalsettings.h"

#include <exception>

// Routes exceptions thrown during event delivery to one error box, under a title shared by the
// whole process.
QString Application::s_title;

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    forwardRegionalSettingsChanges(*this);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentException();
        // The event counts as handled, although its handler was cut short.
        return true;
    }
}

void Application::reportCurrentException()
{
    try {
        // Rethrows the exception being handled to sort it by type; with none active this would
        // terminate the program. AppError must come before its base std::exception, or its full
        // message would be lost to what().
        throw;
    } catch (const AppError &error) {
        showErrorBox(title(), error.message());
    } catch (const std::exception &error) {
        showErrorBox(title(), QString::fromUtf8(error.what()));
    } catch (...) {
        showErrorBox(title(), QStringLiteral("Unknown error"));
    }
}

QString Application::title()
{
    return s_title;
}

void Application::setTitle(const QString &title)
{
    s_title = title;
}
