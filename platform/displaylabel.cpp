// SPDX-License-Identifier: MIT
#include "displaylabel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

qreal characterHeight(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : QFontMetricsF(font).height();
}

} // namespace

DisplayLabel::DisplayLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWordWrap(false);
}

QSize DisplayLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))),
                 static_cast<int>(std::ceil(characterHeight(font()))));
}

QSize DisplayLabel::minimumSizeHint() const
{
    return sizeHint();
}

qreal DisplayLabel::baseline() const
{
    const QFontMetricsF metrics(font());
    const qreal lineHeight = metrics.ascent() + metrics.descent();
    return lineHeight > 0 ? characterHeight(font()) * metrics.ascent() / lineHeight : 0;
}

void DisplayLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const qreal textWidth = QFontMetricsF(font()).horizontalAdvance(text());
    painter.drawText(QPointF((width() - textWidth) / 2, baseline()), text());
}
