// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// A control's own integer tag and never-shown hint text, kept as properties
// of the control so that state can live where the window keeps it.
namespace ControlState {

inline int tag(const QObject *control)
{
    return control->property("tag").toInt();
}

inline void setTag(QObject *control, int value)
{
    control->setProperty("tag", value);
}

inline QString hint(const QObject *control)
{
    return control->property("hint").toString();
}

inline void setHint(QObject *control, const QString &value)
{
    control->setProperty("hint", value);
}

} // namespace ControlState
