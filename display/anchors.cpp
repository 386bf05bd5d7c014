// SPDX-License-Identifier: MIT
#include "anchors.h"

#include <QEvent>
#include <QMargins>
#include <QObject>
#include <QWidget>

namespace {

// Lives as the child's QObject child, so it goes with the child.
class AnchorKeeper : public QObject
{
public:
    AnchorKeeper(QWidget *child, Qt::Edges edges)
        : QObject(child)
        , m_child(child)
        , m_edges(edges)
        , m_parentSize(child->parentWidget()->size())
    {
        record(m_parentSize);
        child->parentWidget()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == m_child->parentWidget())
            follow(m_child->parentWidget()->size());
        return false;
    }

private:
    // Distances to the parent's sides as they stand now. A child moved by
    // hand since the last resize gets its new place recorded, so the
    // anchors keep that place from then on.
    void record(const QSize &parentSize)
    {
        m_placed = m_child->geometry();
        m_margins = QMargins(m_placed.left(), m_placed.top(), parentSize.width() - m_placed.right() - 1,
                             parentSize.height() - m_placed.bottom() - 1);
    }

    void follow(const QSize &parentSize)
    {
        if (m_child->geometry() != m_placed)
            record(m_parentSize);
        m_parentSize = parentSize;

        QRect r = m_placed;
        if (m_edges & Qt::RightEdge) {
            const int rightEdge = parentSize.width() - m_margins.right();
            const int leftEdge = (m_edges & Qt::LeftEdge) ? m_margins.left() : rightEdge - m_placed.width();
            r.setLeft(leftEdge);
            r.setRight(rightEdge - 1);
        }
        if (m_edges & Qt::BottomEdge) {
            const int bottomEdge = parentSize.height() - m_margins.bottom();
            const int topEdge = (m_edges & Qt::TopEdge) ? m_margins.top() : bottomEdge - m_placed.height();
            r.setTop(topEdge);
            r.setBottom(bottomEdge - 1);
        }
        m_child->setGeometry(r);
        m_placed = m_child->geometry();
    }

    QWidget *m_child;
    Qt::Edges m_edges;
    QSize m_parentSize;
    QMargins m_margins;
    QRect m_placed;
};

} // namespace

void anchor(QWidget *child, Qt::Edges edges)
{
    new AnchorKeeper(child, edges);
}
