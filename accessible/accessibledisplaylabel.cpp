// SPDX-License-Identifier: MIT
#include "accessibledisplaylabel.h"

#include "displaylabel.h"

#include <QFontMetricsF>

AccessibleDisplayLabel::AccessibleDisplayLabel(DisplayLabel *label)
    : QAccessibleWidget(label, QAccessible::StaticText)
{
}

DisplayLabel *AccessibleDisplayLabel::label() const
{
    return static_cast<DisplayLabel *>(widget());
}

void *AccessibleDisplayLabel::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString AccessibleDisplayLabel::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
        return label()->text();
    return QAccessibleWidget::text(kind);
}

void AccessibleDisplayLabel::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString AccessibleDisplayLabel::text(int startOffset, int endOffset) const
{
    return label()->text().mid(startOffset, endOffset - startOffset);
}

int AccessibleDisplayLabel::characterCount() const
{
    return static_cast<int>(label()->text().size());
}

// The label centres its one line and starts it at its top.
QRect AccessibleDisplayLabel::characterRect(int offset) const
{
    const QString text = label()->text();
    if (offset < 0 || offset >= text.size())
        return {};
    const QFontMetricsF metrics(label()->font());
    const qreal left = (label()->width() - metrics.horizontalAdvance(text)) / 2 + metrics.horizontalAdvance(text.left(offset));
    const QRectF character(left, 0, metrics.horizontalAdvance(text.mid(offset, 1)), label()->sizeHint().height());
    return QRect(label()->mapToGlobal(character.topLeft().toPoint()), character.size().toSize());
}

int AccessibleDisplayLabel::offsetAtPoint(const QPoint &point) const
{
    for (int offset = 0, count = characterCount(); offset < count; ++offset) {
        if (characterRect(offset).contains(point))
            return offset;
    }
    return -1;
}

QString AccessibleDisplayLabel::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
