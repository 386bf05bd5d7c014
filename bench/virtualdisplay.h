// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>
#include <QString>

// An X server of its own (Xvfb) for the figures taken on the xcb platform
// when the session has no display; it ends with the object.
class VirtualDisplay
{
public:
    VirtualDisplay();
    ~VirtualDisplay();

    // Empty until the server is up; then ":<number>".
    QString name() const { return m_name; }
    QString error() const { return m_error; }

private:
    QProcess m_server;
    QString m_name;
    QString m_error;
};
