// SPDX-License-Identifier: MIT
#include "anchors.h"

#include <QTest>
#include <QWidget>

// Checks where a child widget ends up when its parent is resized after anchor() was given a set of
// edges. The table in followsParent_data() feeds followsParent() one edge set and the expected
// rectangle per row, while the last test changes the child's place between anchoring and resizing.
// Each test builds its own parent, which owns the child, and shows it before the resize under
// test, because Qt holds back the resize event of a hidden widget until it is shown.
class TestAnchors : public QObject
{
    Q_OBJECT

private slots:
    void followsParent_data();
    void followsParent();
    void childMovedByHandKeepsItsNewPlace();
};

void TestAnchors::followsParent_data()
{
    QTest::addColumn<Qt::Edges>("edges");
    QTest::addColumn<QRect>("expected");

    // A 100 x 50 child at 10, 20 in a 200 x 100 parent that grows by 40 x 30.
    QTest::newRow("left, top: stays") << Qt::Edges(Qt::LeftEdge | Qt::TopEdge) << QRect(10, 20, 100, 50);
    QTest::newRow("all four: stretches") << Qt::Edges(Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge)
                                         << QRect(10, 20, 140, 80);
    QTest::newRow("top, right: moves right") << Qt::Edges(Qt::TopEdge | Qt::RightEdge) << QRect(50, 20, 100, 50);
    // Without the top edge the child goes down by the 30 of growth, from y 20 to 50, and keeps its
    // height; left and right together widen it by 40.
    QTest::newRow("left, right, bottom") << Qt::Edges(Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge)
                                         << QRect(10, 50, 140, 50);
}

void TestAnchors::followsParent()
{
    QFETCH(Qt::Edges, edges);
    QFETCH(QRect, expected);
    QWidget parent;
    parent.resize(200, 100);
    auto *child = new QWidget(&parent);
    child->setGeometry(10, 20, 100, 50);
    anchor(child, edges);
    parent.show();

    parent.resize(240, 130);
    QCOMPARE(child->geometry(), expected);
    // Shrinking back must restore the exact start rectangle, so rounding or added-up offsets would
    // show here.
    parent.resize(200, 100);
    QCOMPARE(child->geometry(), QRect(10, 20, 100, 50));
}

void TestAnchors::childMovedByHandKeepsItsNewPlace()
{
    QWidget parent;
    parent.resize(200, 100);
    auto *child = new QWidget(&parent);
    child->setGeometry(10, 20, 100, 50);
    anchor(child, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    parent.show();

    // The move changes the gap below the child from 30 to 45. After growth, 130 - 45 - 5 gives the
    // height 80; margins remembered from anchor() would put the child back at y 20.
    child->move(10, 5);
    parent.resize(240, 130);
    QCOMPARE(child->geometry(), QRect(10, 5, 140, 80));
}

QTEST_MAIN(TestAnchors)
#include "tst_anchors.moc"
