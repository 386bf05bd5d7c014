// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

// Fonts are given by their character height in pixels, as designed.
inline QFont designFont(const QString &family, int characterHeight, bool bold = false)
{
    QFont font(family);
    // Pixels, unlike points, do not vary with the font DPI.
    font.setPixelSize(characterHeight);
    font.setBold(bold);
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
