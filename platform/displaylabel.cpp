// SPDX-License-Identifier: MIT
#include "displaylabel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

qreal characterHeight(const QFont &font)
{
    // A font sized in points reports a pixel size of -1, so its measured line height stands in.
    return font.pixelSize() > 0 ? font.pixelSize() : QFontMetricsF(font).height();
}

// Antialiasing may touch the pixel beside the glyphs' exact outline.
constexpr qreal antialiasMargin = 2;

QRect withMargin(const QRectF &ink)
{
    return ink.adjusted(-antialiasMargin, -antialiasMargin, antialiasMargin, antialiasMargin).toAlignedRect();
}

} // namespace

DisplayLabel::DisplayLabel(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
}

void DisplayLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    // Measured before m_text changes: the text is centred, so a new width shifts the glyphs, and
    // both old and new ink need repainting.
    const QRectF before = inkRect();
    m_text = text;
    update(withMargin(before.united(inkRect())));
}

QSize DisplayLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(m_text))),
                 static_cast<int>(std::ceil(characterHeight(font()))));
}

qreal DisplayLabel::baseline() const
{
    const QFontMetricsF metrics(font());
    const qreal lineHeight = metrics.ascent() + metrics.descent();
    // With a character height of 100, ascent 90 and descent 30, the baseline lies at 100 * 90 /
    // 120 = 75. The check avoids dividing by zero.
    return lineHeight > 0 ? characterHeight(font()) * metrics.ascent() / lineHeight : 0;
}

QPointF DisplayLabel::textOrigin() const
{
    const qreal textWidth = QFontMetricsF(font()).horizontalAdvance(m_text);
    // Text wider than the label gets a negative x: 260 in a width of 200 starts at -30.
    return QPointF((width() - textWidth) / 2, baseline());
}

QRectF DisplayLabel::inkRect() const
{
    if (m_text.isEmpty())
        return {};
    // The tight rectangle is relative to the baseline's start, so it moves to the origin that
    // paintEvent() draws from.
    return QFontMetricsF(font()).tightBoundingRect(m_text).translated(textOrigin());
}

void DisplayLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor colour = palette().color(QPalette::WindowText);
    if (GlyphCache::suits(font())) {
        m_glyphs.draw(painter, textOrigin(), m_text, font(), colour);
        return;
    }
    painter.setFont(font());
    painter.setPen(colour);
    painter.drawText(textOrigin(), m_text);
}
