// SPDX-License-Identifier: MIT
#include "glyphcache.h"

#include <QFontMetricsF>

// Measures characters on first request and keeps the results until the font changes, when all of
// them are dropped together. Widths and ink of whole texts are then summed from the cached
// characters. A font equal to the current one is skipped only once an ascent or descent is known,
// so that a default font is still measured the first time.
void GlyphCache::setFont(const QFont &font)
{
    if (font == m_font && (m_ascent > 0 || m_descent > 0))
        return;
    m_font = font;
    const QFontMetricsF metrics(font);
    m_ascent = metrics.ascent();
    m_descent = metrics.descent();
    m_glyphs.clear();
    m_digitsInk = QRectF();
}

GlyphCache::Glyph &GlyphCache::glyph(QChar character)
{
    auto found = m_glyphs.find(character);
    if (found != m_glyphs.end())
        return *found;
    const QFontMetricsF metrics(m_font);
    const QString text(character);
    // The reference holds only until another character is inserted, which may move the entries.
    return *m_glyphs.insert(character, {metrics.tightBoundingRect(text), metrics.horizontalAdvance(text)});
}

qreal GlyphCache::width(const QString &text)
{
    qreal total = 0;
    for (QChar character : text)
        total += glyph(character).advance;
    return total;
}

QRectF GlyphCache::inkRect(const QString &text)
{
    QRectF ink;
    qreal pen = 0;
    for (QChar character : text) {
        // Each character's ink starts from its own origin, so it is shifted by the advances before
        // it.
        const Glyph &cached = glyph(character);
        ink |= cached.ink.translated(pen, 0);
        pen += cached.advance;
    }
    return ink;
}

QRectF GlyphCache::digitsInk()
{
    // Computed on first use after a font change, which resets it to null.
    if (m_digitsInk.isNull()) {
        for (char16_t digit = u'0'; digit <= u'9'; ++digit)
            m_digitsInk |= glyph(QChar(digit)).ink;
    }
    return m_digitsInk;
}
