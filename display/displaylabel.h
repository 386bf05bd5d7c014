// SPDX-License-Identifier: MIT
#pragma once

#include "glyphcache.h"

#include <QWidget>

// A label that draws its text on one line, centred horizontally and at the
// top, clipped to its bounds. The font's line box is scaled into the
// character height (the font's pixel size), so a font with tall ascenders
// still puts its digits inside a label that is one character height high.
// Without a background of its own it is transparent. Inside a DisplayArea
// the area draws it, in one pass with its siblings.
class DisplayLabel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit DisplayLabel(const QString &text, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    // Repaints only where the old or the new text has ink, and there only
    // the characters that changed: a new count every second then costs its
    // changed digits, not the whole display beneath them.
    void setText(const QString &text);

    // One line of text, one character height high.
    QSize sizeHint() const override;

    // Where the text's baseline lies below the label's top.
    qreal baseline() const;
    // Where the text's ink lies, in the label's coordinates.
    QRectF inkRect() const;
    // Where the ink of any digit lies, with its baseline starting at 0, 0.
    QRectF digitsInk() const { return m_glyphs.digitsInk(); }
    QColor colour() const { return palette().color(QPalette::WindowText); }

    struct GlyphOrigin
    {
        QChar character;
        QPointF origin;   // on the baseline, in the label's coordinates
        QRectF ink;       // in the label's coordinates
    };
    // Where drawing the text puts each of its characters: Qt places the text
    // on 1/64 pixel and each character after the advances before it.
    QList<GlyphOrigin> glyphOrigins() const { return glyphOrigins(m_text); }
    // Where the label would put the characters of that text.
    QList<GlyphOrigin> glyphOrigins(const QString &text) const;

    // Draws the text with QPainter, in the label's coordinates.
    void paintLayer(QPainter &painter) const;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    qreal characterHeight() const;
    QPointF textOrigin(const QString &text) const;

    QString m_text;
    // Measuring only fills it, so it may change in const functions.
    mutable GlyphCache m_glyphs;
};
