// SPDX-License-Identifier: MIT
#pragma once

#include <QBrush>
#include <QPen>
#include <QWidget>

// A rectangle filled with a brush and drawn with a pen. A hatch brush leaves
// its gaps transparent, so whatever lies beneath shows through.
class HatchShape : public QWidget
{
    Q_OBJECT

public:
    HatchShape(const QBrush &brush, const QPen &pen, QWidget *parent = nullptr);

    QBrush brush() const { return m_brush; }
    QPen pen() const { return m_pen; }

    // Draws the shape with QPainter, in its own coordinates.
    void paintLayer(QPainter &painter) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QBrush m_brush;
    QPen m_pen;
};
