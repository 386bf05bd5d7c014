// SPDX-License-Identifier: MIT
#include "glyphcache.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// Below this Qt's own glyph cache serves.
constexpr int largeFontPixels = 100;
// Antialiasing may touch the pixel beside the glyph's exact outline.
constexpr int inkMargin = 2;

} // namespace

bool GlyphCache::suits(const QFont &font)
{
    return font.pixelSize() >= largeFontPixels;
}

void GlyphCache::reset(const QFont &font, const QColor &colour, qreal devicePixelRatio)
{
    m_font = font;
    m_colour = colour;
    m_devicePixelRatio = devicePixelRatio;
    m_glyphs.clear();
}

const GlyphCache::Glyph &GlyphCache::glyph(QChar character)
{
    auto found = m_glyphs.constFind(character);
    if (found != m_glyphs.constEnd())
        return *found;

    const QFontMetricsF metrics(m_font);
    const QString text(character);
    const QRect ink = metrics.tightBoundingRect(text).toAlignedRect().adjusted(-inkMargin, -inkMargin, inkMargin,
                                                                                inkMargin);
    Glyph glyph;
    glyph.offset = ink.topLeft();
    glyph.advance = metrics.horizontalAdvance(text);
    glyph.image = QImage((QSizeF(ink.size()) * m_devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    glyph.image.setDevicePixelRatio(m_devicePixelRatio);
    glyph.image.fill(Qt::transparent);
    QPainter painter(&glyph.image);
    painter.setFont(m_font);
    painter.setPen(m_colour);
    painter.drawText(-QPointF(ink.topLeft()), text);
    painter.end();
    return *m_glyphs.insert(character, glyph);
}

void GlyphCache::draw(QPainter &painter, const QPointF &origin, const QString &text, const QFont &font,
                      const QColor &colour)
{
    const qreal devicePixelRatio = painter.device()->devicePixelRatioF();
    if (font != m_font || colour != m_colour || devicePixelRatio != m_devicePixelRatio)
        reset(font, colour, devicePixelRatio);
    // Whole pixels, so that each copy is a plain blend.
    qreal pen = std::round(origin.x());
    const int baseline = qRound(origin.y());
    for (QChar character : text) {
        const Glyph &cached = glyph(character);
        painter.drawImage(QPoint(qRound(pen), baseline) + cached.offset, cached.image);
        pen += cached.advance;
    }
}
