// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QRectF>

class QPainter;

// Measures and draws one line of text in one font, character by character,
// keeping what it learns. Qt neither keeps glyphs this large nor, reliably,
// their font engine, so measuring or drawing a count every second would
// otherwise load the same ten digits again and again. Large fonts are drawn
// from pre-rendered characters; small ones by Qt, which keeps those itself.
class GlyphCache
{
public:
    void setFont(const QFont &font);

    qreal ascent() const { return m_ascent; }
    qreal descent() const { return m_descent; }
    qreal width(const QString &text);
    // Where the text's ink lies, with its baseline starting at 0, 0.
    QRectF inkRect(const QString &text);
    // Draws the text with its baseline starting at origin.
    void draw(QPainter &painter, const QPointF &origin, const QString &text, const QColor &colour);

private:
    struct Glyph
    {
        QRectF ink;
        qreal advance = 0;
        QImage image;   // rendered on first draw, large fonts only
    };

    Glyph &glyph(QChar character);
    const QImage &image(QChar character, const QColor &colour, qreal devicePixelRatio);

    QFont m_font;
    bool m_prerendered = false;
    qreal m_ascent = 0;
    qreal m_descent = 0;
    QColor m_imageColour;
    qreal m_imageRatio = 0;
    QHash<QChar, Glyph> m_glyphs;
};
