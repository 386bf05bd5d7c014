// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class QWidget;
class SwayIpc;
struct SwayIpcMessage;

// Picks a box's container out of sway's window events: one that this
// process makes after the box was shown and that carries the box's title.
// sway tells the container's creation before its title, so the title may
// come in a later event.
class SwayBoxMatch
{
public:
    SwayBoxMatch(qint64 pid, const QString &title);

    // The id of the box's container once an event names it.
    std::optional<qint64> follow(const QJsonObject &event);

private:
    qint64 m_pid;
    QString m_title;
    QSet<qint64> m_newContainers;
};

// sway gives no window that opens over a full-screen one the keyboard,
// not even a box that belongs to it, but lets it be focused afterwards:
// while the box is shown, this waits for its container and asks sway to
// focus it.
class SwayBoxFocus : public QObject
{
    Q_OBJECT

public:
    SwayBoxFocus(QWidget *box, const QString &socketPath);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start();
    void stop();
    void handle(const SwayIpcMessage &message);

    QWidget *m_box;
    QString m_socketPath;
    SwayIpc *m_ipc = nullptr;
    std::optional<SwayBoxMatch> m_match;
};
