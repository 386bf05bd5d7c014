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

// For a fixed text of the window, whose characters the first stand-in holds
// (the cut faces are cut to the window's texts): with no further faces to
// fall back on, Qt lists no installed fonts for it before its first frame.
inline QFont fixedTextFont(const QString &family, int characterHeight, bool bold = false)
{
    QFont font = designFont(family, characterHeight, bold);
    font.setFamilies(font.families().mid(0, 1));
    return font;
}

inline void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    // Changing a copy leaves the widget's other colour roles as they were.
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

inline void setBackground(QWidget *widget, const QColor &colour)
{
    setColour(widget, QPalette::Window, colour);
    // Without this a plain child widget paints no background, and its parent shows through.
    widget->setAutoFillBackground(true);
}
