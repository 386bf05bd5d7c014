// SPDX-License-Identifier: MIT
#include "glyphmetrics.h"

#include <QFontMetricsF>

// Measures a character the first time it is asked for and builds widths, ink and placements from
// the stored result. Setting another font empties both caches, since their values hold for one
// font only.
void GlyphMetrics::setFont(const QFont &font)
{
    // A default font equals the initial m_font, so the zero ascent and descent show that nothing
    // was measured yet.
    if (font == m_font && (m_ascent > 0 || m_descent > 0))
        return;
    m_font = font;
    const QFontMetricsF metrics(font);
    m_ascent = metrics.ascent();
    m_descent = metrics.descent();
    m_measured.clear();
    m_digitsInk = QRectF();
}

// The reference points into the hash, where a later insertion may move entries: use it before
// measuring another character.
const PlacedCharacter &GlyphMetrics::measured(QChar character)
{
    auto found = m_measured.find(character);
    if (found != m_measured.end())
        return *found;
    const QFontMetricsF metrics(m_font);
    const QString text(character);
    return *m_measured.insert(character,
                              {character, QPointF(), metrics.tightBoundingRect(text), metrics.horizontalAdvance(text)});
}

PlacedCharacter GlyphMetrics::placed(QChar character, const QPointF &origin)
{
    const PlacedCharacter &atZero = measured(character);
    return {character, origin, atZero.ink.translated(origin), atZero.advance};
}

qreal GlyphMetrics::width(const QString &text)
{
    qreal total = 0;
    for (QChar character : text)
        total += measured(character).advance;
    return total;
}

QRectF GlyphMetrics::inkRect(const QString &text)
{
    QRectF ink;
    qreal pen = 0;
    for (QChar character : text) {
        const PlacedCharacter &atZero = measured(character);
        // With advances of 10 and 12, the third character's ink moves right by 22.
        ink |= atZero.ink.translated(pen, 0);
        pen += atZero.advance;
    }
    return ink;
}

QRectF GlyphMetrics::digitsInk()
{
    // Null until first asked for after a font change.
    if (m_digitsInk.isNull()) {
        for (char16_t digit = u'0'; digit <= u'9'; ++digit)
            m_digitsInk |= measured(QChar(digit)).ink;
    }
    return m_digitsInk;
}
