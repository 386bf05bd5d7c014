// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QHash>
#include <QRectF>

// Measures one line of text in one font, character by character, keeping
// what it learns. Qt does not reliably keep the font engine of glyphs this
// large, so measuring a count every second would otherwise load the same
// ten digits again and again.
class GlyphCache
{
public:
    void setFont(const QFont &font);

    qreal ascent() const { return m_ascent; }
    qreal descent() const { return m_descent; }
    qreal advance(QChar character) { return glyph(character).advance; }
    // Where the character's ink lies, with its baseline starting at 0, 0.
    QRectF inkRect(QChar character) { return glyph(character).ink; }
    qreal width(const QString &text);
    // Where the text's ink lies, with its baseline starting at 0, 0.
    QRectF inkRect(const QString &text);
    // Where the ink of any digit lies, with its baseline starting at 0, 0.
    QRectF digitsInk();

private:
    struct Glyph
    {
        QRectF ink;
        qreal advance = 0;
    };

    Glyph &glyph(QChar character);

    QFont m_font;
    qreal m_ascent = 0;
    qreal m_descent = 0;
    QHash<QChar, Glyph> m_glyphs;
    QRectF m_digitsInk;
};
