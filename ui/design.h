// SPDX-License-Identifier: MIT
#pragma once

#include "fontsubstitutes.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

// Fonts are given by their character height in pixels, as designed, and
// ask for the installed face that stands in for the designed family.
inline QFont designFont(const QString &family, int characterHeight, bool bold = false)
{
    QFont font;
    font.setFamilies(installedStandIns(family));
    font.setPixelSize(characterHeight);
    font.setBold(bold);
    return font;
}

inline void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

inline void setBackground(QWidget *widget, const QColor &colour)
{
    setColour(widget, QPalette::Window, colour);
    widget->setAutoFillBackground(true);
}
