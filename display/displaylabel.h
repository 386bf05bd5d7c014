// SPDX-License-Identifier: MIT
#pragma once

#include "glyphmetrics.h"
#include "placedcharacter.h"
#include "shapedline.h"

#include <QWidget>

// A label that draws its text on one line, centred horizontally and at the
// top, clipped to its bounds. The font's line box is scaled into the
// character height (the font's pixel size), so a font with tall ascenders
// still puts its digits inside a label that is one character height high.
// Without a background of its own it is transparent. Inside a DisplayArea
// the area draws it, in one pass with its siblings. A text of digits and
// punctuation alone, as a count or a plain clock line, is laid out
// character by character from cached measurements; any other text, such as
// a clock line with a morning or afternoon text in its own script, is
// measured and drawn as Qt shapes it, its digits apart, and centred by
// where it draws.
class DisplayLabel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit DisplayLabel(const QString &text, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    // Repaints only where the old or the new text has ink, and there only
    // the characters that changed: a new count every second then costs its
    // changed digits, not the whole display beneath them. A shaped text is
    // repainted whole.
    void setText(const QString &text);
    bool isLaidOutByCharacters() const { return m_byCharacters; }

    // One line of text, one character height high.
    QSize sizeHint() const override;

    // Where the text's baseline lies below the label's top.
    qreal baseline() const;
    // Where the text's ink lies, in the label's coordinates.
    QRectF inkRect() const;
    // Where the ink of any digit lies, with its baseline starting at 0, 0.
    QRectF digitsInk() const { return m_metrics.digitsInk(); }
    QColor colour() const { return palette().color(QPalette::WindowText); }

    // Where drawing a text laid out by its characters puts each of them, in
    // the label's coordinates: Qt places the text on 1/64 pixel and each
    // character after the advances before it. Empty for a shaped text.
    QList<PlacedCharacter> placedCharacters() const { return placedCharacters(m_text); }
    // Where the label would put the characters of that text.
    QList<PlacedCharacter> placedCharacters(const QString &text) const;
    // Where the character at offset is drawn, one character height high
    // from the label's top, in the label's coordinates: from its origin to
    // its advance, or the cluster a shaped text draws it in.
    QRectF characterRect(qsizetype offset) const;

    // Draws the text with QPainter, in the label's coordinates.
    void paintLayer(QPainter &painter) const;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layOut();
    qreal characterHeight() const;
    qreal textWidth() const;
    QPointF textOrigin() const;

    QString m_text;
    bool m_byCharacters = true;
    ShapedLine m_shaped;
    // Measuring only fills it, so it may change in const functions.
    mutable GlyphMetrics m_metrics;
};
