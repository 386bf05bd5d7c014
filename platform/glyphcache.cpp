// SPDX-License-Identifier: MIT
#include "glyphcache.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// Below this Qt's own glyph cache serves for drawing.
constexpr int largeFontPixels = 100;
// Antialiasing may touch the pixel beside a glyph's exact outline.
constexpr int inkMargin = 2;

} // namespace

void GlyphCache::setFont(const QFont &font)
{
    // Both metrics are 0 until a font has been measured, so a first font equal to the default
    // m_font is not skipped.
    if (font == m_font && (m_ascent > 0 || m_descent > 0))
        return;
    m_font = font;
    // A font sized in points has pixel size -1 and so is left to Qt, however large it is.
    m_prerendered = font.pixelSize() >= largeFontPixels;
    const QFontMetricsF metrics(font);
    m_ascent = metrics.ascent();
    m_descent = metrics.descent();
    m_glyphs.clear();
}

// The reference points into m_glyphs and holds only until another character is inserted.
GlyphCache::Glyph &GlyphCache::glyph(QChar character)
{
    auto found = m_glyphs.find(character);
    if (found != m_glyphs.end())
        return *found;
    const QFontMetricsF metrics(m_font);
    const QString text(character);
    return *m_glyphs.insert(character, {metrics.tightBoundingRect(text), metrics.horizontalAdvance(text), {}});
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
        const Glyph &cached = glyph(character);
        // The pen adds up the advances before this character: with advances of 60, the third
        // character's ink moves right by 120.
        ink |= cached.ink.translated(pen, 0);
        pen += cached.advance;
    }
    return ink;
}

const QImage &GlyphCache::image(QChar character, const QColor &colour, qreal devicePixelRatio)
{
    // The images have colour and ratio baked in, so a change of either drops them all; ink and
    // advance depend on the font alone and stay.
    if (colour != m_imageColour || devicePixelRatio != m_imageRatio) {
        for (Glyph &cached : m_glyphs)
            cached.image = QImage();
        m_imageColour = colour;
        m_imageRatio = devicePixelRatio;
    }
    Glyph &cached = glyph(character);
    if (cached.image.isNull()) {
        const QRect area = cached.ink.toAlignedRect().adjusted(-inkMargin, -inkMargin, inkMargin, inkMargin);
        cached.image = QImage((QSizeF(area.size()) * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
        // Set before the painter opens, so that it draws in logical units: an area 64 wide at
        // ratio 1.5 has 96 pixels.
        cached.image.setDevicePixelRatio(devicePixelRatio);
        cached.image.fill(Qt::transparent);
        QPainter painter(&cached.image);
        painter.setFont(m_font);
        painter.setPen(colour);
        // Puts the area's corner at the image's 0, 0: for a corner at 3, -100 the baseline starts
        // at -3, 100.
        painter.drawText(-QPointF(area.topLeft()), QString(character));
    }
    return cached.image;
}

void GlyphCache::draw(QPainter &painter, const QPointF &origin, const QString &text, const QColor &colour)
{
    if (!m_prerendered) {
        painter.setFont(m_font);
        painter.setPen(colour);
        painter.drawText(origin, text);
        return;
    }
    // Whole pixels, so that each copy is a plain blend.
    const qreal ratio = painter.device()->devicePixelRatioF();
    qreal pen = std::round(origin.x());
    const int baseline = qRound(origin.y());
    for (QChar character : text) {
        const Glyph &cached = glyph(character);
        // Must match the area image() renders, margin included, or the glyph shifts.
        const QPoint topLeft = cached.ink.toAlignedRect().topLeft() - QPoint(inkMargin, inkMargin);
        // Only the drawn position is rounded; pen keeps its fraction, so advances of 60.4 from 0
        // give 0, 60, 121 without drifting.
        painter.drawImage(QPoint(qRound(pen), baseline) + topLeft, image(character, colour, ratio));
        pen += cached.advance;
    }
}
