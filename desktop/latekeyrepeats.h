// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <optional>

class QAction;

// X11 sends a held key's repeats as a release and a press of the same
// time, and Qt tells them from new presses by looking for that press as it
// takes the release in. On a busy machine the press has often not come in
// by then: the release counts as the key's end and the repeat as a new
// press. This catches those late repeats of the key of an action that
// takes no repeats, by the time the press shares with the release before.
class LateKeyRepeats : public QObject
{
    Q_OBJECT

public:
    explicit LateKeyRepeats(QAction *action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *m_action;
    std::optional<quint64> m_releasedAt;
};
