// SPDX-License-Identifier: MIT
#include "displaylabel.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace {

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
    m_glyphs.setFont(font());
}

void DisplayLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    const QList<GlyphOrigin> before = glyphOrigins();
    m_text = text;
    const QList<GlyphOrigin> after = glyphOrigins();
    // A character drawn at the same place as before needs no repaint: a
    // count of the same length mostly changes its last digit only.
    QRegion changed;
    for (qsizetype i = 0; i < qMax(before.size(), after.size()); ++i) {
        const bool kept = i < before.size() && i < after.size() && before[i].character == after[i].character
                          && before[i].origin == after[i].origin;
        if (kept)
            continue;
        if (i < before.size())
            changed += withMargin(before[i].ink);
        if (i < after.size())
            changed += withMargin(after[i].ink);
    }
    update(changed);
}

void DisplayLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        m_glyphs.setFont(font());
    QWidget::changeEvent(event);
}

qreal DisplayLabel::characterHeight() const
{
    return font().pixelSize() > 0 ? font().pixelSize() : m_glyphs.ascent() + m_glyphs.descent();
}

QSize DisplayLabel::sizeHint() const
{
    return QSize(static_cast<int>(std::ceil(m_glyphs.width(m_text))), static_cast<int>(std::ceil(characterHeight())));
}

qreal DisplayLabel::baseline() const
{
    const qreal lineHeight = m_glyphs.ascent() + m_glyphs.descent();
    return lineHeight > 0 ? characterHeight() * m_glyphs.ascent() / lineHeight : 0;
}

QPointF DisplayLabel::textOrigin(const QString &text) const
{
    return QPointF((width() - m_glyphs.width(text)) / 2, baseline());
}

QRectF DisplayLabel::inkRect() const
{
    if (m_text.isEmpty())
        return {};
    return m_glyphs.inkRect(m_text).translated(textOrigin(m_text));
}

QList<DisplayLabel::GlyphOrigin> DisplayLabel::glyphOrigins(const QString &text) const
{
    const QPointF start = textOrigin(text);
    // As QFixed::fromReal: toward zero, in 1/64 pixel.
    qreal pen = std::trunc(start.x() * 64) / 64;
    QList<GlyphOrigin> origins;
    origins.reserve(text.size());
    for (QChar character : text) {
        const QPointF origin(pen, start.y());
        origins.append({character, origin, m_glyphs.inkRect(character).translated(origin)});
        pen += m_glyphs.advance(character);
    }
    return origins;
}

void DisplayLabel::paintLayer(QPainter &painter) const
{
    painter.setFont(font());
    painter.setPen(colour());
    painter.drawText(textOrigin(m_text), m_text);
}

void DisplayLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintLayer(painter);
}
