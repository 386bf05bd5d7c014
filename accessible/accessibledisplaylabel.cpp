// SPDX-License-Identifier: MIT
#include "accessibledisplaylabel.h"

#include "displaylabel.h"

// Offers a label's text both as its accessible name and as a text interface addressed by character
// offsets. Nothing is cached: each query reads the label again, so offsets hold only as long as
// its text stays the same.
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
    // The cast picks the right base: with two base classes, this as a plain void pointer need not
    // point at the text interface.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString AccessibleDisplayLabel::text(QAccessible::Text kind) const
{
    // A name set on the widget itself takes precedence over the label's text.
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
    // The end offset is exclusive: 2 to 5 yields the three characters 2, 3 and 4.
    return label()->text().mid(startOffset, endOffset - startOffset);
}

int AccessibleDisplayLabel::characterCount() const
{
    return static_cast<int>(label()->text().size());
}

// Where the label draws the character, on whole pixels: the rectangles of
// neighbouring characters meet without overlapping.
QRect AccessibleDisplayLabel::characterRect(int offset) const
{
    const QRectF character = label()->characterRect(offset);
    if (character.isNull())
        return {};
    const QPoint origin = label()->mapToGlobal(QPoint());
    const QPoint topLeft(qRound(character.left()), qRound(character.top()));
    const QPoint end(qRound(character.right()), qRound(character.bottom()));
    // QRect includes its bottom right corner, hence the one pixel less: edges at 10 and 18 cover
    // pixels 10 to 17.
    return QRect(topLeft + origin, end + origin - QPoint(1, 1));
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
