// SPDX-License-Identifier: MIT
#pragma once

#include "placedcharacter.h"

#include <QFont>
#include <QHash>
#include <QRectF>

// Measures one line of text in one font, character by character, keeping
// what it learns. Qt does not reliably keep the font engine of glyphs this
// large, so measuring a count every second would otherwise load the same
// ten digits again and again.
class GlyphMetrics
{
public:
    void setFont(const QFont &font);

    qreal ascent() const { return m_ascent; }
    qreal descent() const { return m_descent; }
    // The character with its origin on the baseline at origin.
    PlacedCharacter placed(QChar character, const QPointF &origin);
    qreal width(const QString &text);
    // Where the text's ink lies, with its baseline starting at 0, 0.
    QRectF inkRect(const QString &text);
    // Where the ink of any digit lies, with its baseline starting at 0, 0.
    QRectF digitsInk();

private:
    // Placed at 0, 0.
    const PlacedCharacter &measured(QChar character);

    QFont m_font;
    qreal m_ascent = 0;
    qreal m_descent = 0;
    QHash<QChar, PlacedCharacter> m_measured;
    QRectF m_digitsInk;
};
