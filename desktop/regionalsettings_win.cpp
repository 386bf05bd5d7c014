// SPDX-License-Identifier: MIT
#include "regionalsettings.h"

#include "localetimeformat.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QWidget>

#include <cwchar>
#include <iterator>

#include <windows.h>

namespace {

// Windows broadcasts WM_SETTINGCHANGE with "intl" to every top-level window
// when the regional settings change; Qt 6 reads the new values when asked
// but tells no widget. One broadcast reaches each of the program's windows,
// so the windows hear of it once, after the broadcast.
class RegionalSettingsFilter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message != WM_SETTINGCHANGE || !msg->lParam
            || std::wcscmp(reinterpret_cast<const wchar_t *>(msg->lParam), L"intl") != 0)
            return false;
        if (!m_pending) {
            m_pending = true;
            QMetaObject::invokeMethod(qApp, [this] { announce(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void announce()
    {
        m_pending = false;
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            QEvent change(QEvent::LocaleChange);
            QCoreApplication::sendEvent(window, &change);
        }
    }

    bool m_pending = false;
};

} // namespace

TimeFormat regionalTimeFormat()
{
    const QLocale locale;
    TimeFormat format = timeFormatFromLocale(locale);
    // Windows keeps the time separator as a setting of its own (sTime),
    // which the clock line prints; only the system's locale has it.
    wchar_t separator[8] = {};
    if (locale == QLocale::system()
        && GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STIME, separator, int(std::size(separator))) > 1)
        format.separator = QChar(separator[0]);
    return format;
}

void forwardRegionalSettingsChanges(QCoreApplication &application)
{
    static RegionalSettingsFilter filter;
    application.installNativeEventFilter(&filter);
}
