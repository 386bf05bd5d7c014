// SPDX-License-Identifier: MIT
#include "hatchshape.h"

#include <QPainter>

HatchShape::HatchShape(const QBrush &brush, const QPen &pen, QWidget *parent)
    : QWidget(parent)
    , m_brush(brush)
    , m_pen(pen)
{
}

void HatchShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintLayer(painter);
}

// Serves both paintEvent() and HatchCompositor::sampleTile(), and leaves its painter settings
// changed for the caller to restore.
void HatchShape::paintLayer(QPainter &painter) const
{
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.fillRect(rect(), m_brush);
    if (m_pen.style() != Qt::NoPen) {
        painter.setPen(m_pen);
        painter.setBrush(Qt::NoBrush);
        // A stroke straddles its path, so half its width keeps it inside: a pen of 4 is inset by
        // 2.
        const qreal inset = m_pen.widthF() / 2;
        painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
}
