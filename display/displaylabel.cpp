// SPDX-License-Identifier: MIT
#include "displaylabel.h"

#include "devicepixels.h"
#include "digitruns.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QRect withMargin(const QRectF &ink)
{
    // The margin is added first and the result rounded outward to whole pixels: ink from 3.4 to
    // 9.2 becomes 1.4 to 11.2 and then covers 1 to 12.
    return ink.adjusted(-antialiasMargin, -antialiasMargin, antialiasMargin, antialiasMargin).toAlignedRect();
}

// Qt lays such a text out by its characters' advances alone: the fonts
// have no kerning or ligatures between digits and punctuation, and nothing
// in it is shaped or reordered.
bool needsNoShaping(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), isDigitOrSymbol);
}

} // namespace

DisplayLabel::DisplayLabel(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    m_metrics.setFont(font());
    layOut();
}

// Must run again whenever the text, font or layout direction changes the outcome. On the character
// path the shaped line is emptied, since m_glyphs then does the measuring.
void DisplayLabel::layOut()
{
    m_byCharacters = needsNoShaping(m_text);
    m_shaped.setText(m_byCharacters ? QString() : m_text, font(), layoutDirection());
}

void DisplayLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    const bool byCharacters = m_byCharacters && needsNoShaping(text);
    if (!byCharacters) {
        const QRect before = withMargin(inkRect());
        m_text = text;
        layOut();
        update(QRegion(before) + withMargin(inkRect()));
        return;
    }
    const QList<PlacedCharacter> before = placedCharacters();
    m_text = text;
    const QList<PlacedCharacter> after = placedCharacters();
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
        m_metrics.setFont(font());
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        layOut();
    QWidget::changeEvent(event);
}

qreal DisplayLabel::characterHeight() const
{
    return font().pixelSize() > 0 ? font().pixelSize() : m_metrics.ascent() + m_metrics.descent();
}

QSize DisplayLabel::sizeHint() const
{
    return QSize(static_cast<int>(std::ceil(textWidth())), static_cast<int>(std::ceil(characterHeight())));
}

qreal DisplayLabel::baseline() const
{
    const qreal lineHeight = m_metrics.ascent() + m_metrics.descent();
    return lineHeight > 0 ? characterHeight() * m_metrics.ascent() / lineHeight : 0;
}

qreal DisplayLabel::textWidth() const
{
    return m_byCharacters ? m_metrics.width(m_text) : m_shaped.width();
}

QPointF DisplayLabel::textOrigin() const
{
    if (m_byCharacters)
        return QPointF((width() - textWidth()) / 2, baseline());
    // Centred by what it draws: a shaped line's last mark may have ink
    // past its advance. On 1/64 pixel, as Qt places text drawn from a
    // point, so that its glyphs round alike at any pixel ratio.
    const auto [left, right] = m_shaped.drawnSpan();
    const qreal x = (width() - (right - left)) / 2 - left;
    return QPointF(std::trunc(x * 64) / 64, baseline());
}

QRectF DisplayLabel::inkRect() const
{
    if (m_text.isEmpty())
        return {};
    return (m_byCharacters ? m_metrics.inkRect(m_text) : m_shaped.inkRect()).translated(textOrigin());
}

QRectF DisplayLabel::characterRect(qsizetype offset) const
{
    if (offset < 0 || offset >= m_text.size())
        return {};
    qreal left = 0;
    qreal right = 0;
    if (m_byCharacters) {
        const PlacedCharacter placed = placedCharacters().at(offset);
        left = placed.origin.x();
        right = left + placed.advance;
    } else {
        const auto [from, to] = m_shaped.characterSpan(offset);
        left = textOrigin().x() + from;
        right = textOrigin().x() + to;
    }
    return QRectF(left, 0, right - left, characterHeight());
}

QList<PlacedCharacter> DisplayLabel::placedCharacters(const QString &text) const
{
    if (!needsNoShaping(text))
        return {};
    const QPointF start((width() - m_metrics.width(text)) / 2, baseline());
    // As QFixed::fromReal: toward zero, in 1/64 pixel.
    qreal pen = std::trunc(start.x() * 64) / 64;
    QList<PlacedCharacter> placed;
    placed.reserve(text.size());
    for (QChar character : text) {
        placed.append(m_metrics.placed(character, QPointF(pen, start.y())));
        pen += placed.last().advance;
    }
    return placed;
}

void DisplayLabel::paintLayer(QPainter &painter) const
{
    painter.setFont(font());
    painter.setPen(colour());
    if (m_byCharacters)
        painter.drawText(textOrigin(), m_text);
    else
        m_shaped.draw(painter, textOrigin());
}

// Reached only outside a DisplayArea, whose event filter swallows the paint events of its labels.
void DisplayLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintLayer(painter);
}
