// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPointF>

class QPainter;

// Pre-rendered characters of one font and colour. Qt rasterises glyphs this
// large anew on every paint; a count shown every second reuses the same ten
// digits, so they are drawn once and then only copied.
class GlyphCache
{
public:
    // Whether a font is large enough to be worth caching.
    static bool suits(const QFont &font);

    // Draws the text with its baseline starting at origin, as drawText would.
    void draw(QPainter &painter, const QPointF &origin, const QString &text, const QFont &font,
              const QColor &colour);

private:
    struct Glyph
    {
        QImage image;      // at the painter's device pixel ratio
        QPoint offset;     // of the image's top left from the pen position
        qreal advance = 0;
    };

    const Glyph &glyph(QChar character);
    void reset(const QFont &font, const QColor &colour, qreal devicePixelRatio);

    QFont m_font;
    QColor m_colour;
    qreal m_devicePixelRatio = 0;
    QHash<QChar, Glyph> m_glyphs;
};
