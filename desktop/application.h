// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>

// The application object. A failure that escapes any handler ends up in one
// place, reportCurrentException(), which shows it in the error box; the
// program then goes on.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);

    // Catches what an event handler of our own widgets throws, so that no
    // exception ever travels back into Qt's event loop.
    bool notify(QObject *receiver, QEvent *event) override;

    // To be called from a catch block.
    static void reportCurrentException();

    // The application's title: the error box's title. Kept apart from Qt's
    // display name, which Qt would append to every window caption.
    static QString title();
    static void setTitle(const QString &title);

private:
    static QString s_title;
};
