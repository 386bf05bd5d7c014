// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

// A label that draws its text on one line, centred horizontally and at the
// top, clipped to its bounds. The font's line box is scaled into the
// character height (the font's pixel size), so a font with tall ascenders
// still puts its digits inside a label that is one character height high.
class DisplayLabel : public QLabel
{
    Q_OBJECT

public:
    explicit DisplayLabel(const QString &text, QWidget *parent = nullptr);

    // One line of text, one character height high.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Where the text's baseline lies below the label's top.
    qreal baseline() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
