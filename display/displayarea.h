// SPDX-License-Identifier: MIT
#pragma once

#include "glyphcoverage.h"
#include "hatchcompositor.h"

#include <QTimer>
#include <QWidget>

class DisplayLabel;
class QImage;
class QPainter;
class QRegion;

// A panel that draws its DisplayLabel and HatchShape children itself, in
// their stacking order, in one pass over the damaged pixels: the texts from
// the cached coverage of their characters and the hatches blended straight
// into the window's buffer, and every fill in bands small enough that Qt keeps it on
// this thread instead of handing it to its thread pool. The children remain
// controls of their own, with their text, colour, font, place and anchors;
// only their own paint events are left out. The pixels are those each child
// would draw with QPainter.
class DisplayArea : public QWidget
{
    Q_OBJECT

public:
    explicit DisplayArea(QWidget *parent = nullptr);

signals:
    // The characters of coming counts are rendered; the scratch images
    // they were drawn in have been freed.
    void textsRendered();

protected:
    void childEvent(QChildEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QWidget *> layers() const;
    // Draws the layer straight into the image, when it can.
    bool blend(QImage &image, const QRegion &clip, QPainter &painter, QWidget *layer);
    void drawText(QImage &image, const QRegion &clip, const QPainter &painter, const DisplayLabel &label);
    void paintInBands(QPainter &painter, QWidget *layer, const QRect &damaged) const;

    GlyphCoverage m_texts;
    QTimer m_pendingTexts;
    HatchCompositor m_hatches;
};
