// SPDX-License-Identifier: MIT
#include "displaylabel.h"
#include "windowpixels.h"

#include <QScreen>
#include <QTest>

namespace {

// A black window holding one large yellow label, as the display does.
struct TestDisplay
{
    TestDisplay()
    {
        window.resize(700, 260);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Qt::black);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        label.setGeometry(window.rect());
        QFont font(QStringLiteral("Noto Sans Mono CJK SC"));
        font.setPixelSize(200);
        font.setBold(true);
        label.setFont(font);
        palette.setColor(QPalette::WindowText, Qt::yellow);
        label.setPalette(palette);
    }

    // What is on screen now, as the last repaints left it.
    QImage onScreen() const
    {
        return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The same window painted afresh.
    QImage repainted() { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QWidget window;
    DisplayLabel label{QString(), &window};
};

} // namespace

class TestDisplayLabel : public QObject
{
    Q_OBJECT

private slots:
    void newTextLeavesNoTrace_data();
    void newTextLeavesNoTrace();
    void inkRectHoldsTheDrawing();
};

void TestDisplayLabel::newTextLeavesNoTrace_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("shorter") << "0379" << "1";
    QTest::newRow("longer") << "9" << "100000";
    QTest::newRow("sign") << "-5" << "0";
    QTest::newRow("emptied") << "0000" << "";
    // Shaped texts: a marker of Han characters beyond the Basic
    // Multilingual Plane, and one of joined right-to-left letters that
    // moves to the front.
    QTest::newRow("surrogate pairs") << "1 \U00020B9F\U00029E3D" << "1 \U00029E3D\U00020B9F";
    QTest::newRow("right to left") << "0 \u0634\u0627\u0645" << "\u0635\u0628\u062D 0";
}

void TestDisplayLabel::newTextLeavesNoTrace()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    TestDisplay display;
    display.label.setText(before);
    display.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&display.window));

    display.label.setText(after);
    QCoreApplication::processEvents();
    QCOMPARE(display.onScreen(), display.repainted());
}

void TestDisplayLabel::inkRectHoldsTheDrawing()
{
    TestDisplay display;
    display.label.setText(QStringLiteral("0379"));
    const QRect drawn = nonBlackPixels(display.repainted());
    QVERIFY(!drawn.isEmpty());
    QVERIFY(display.label.inkRect().adjusted(-2, -2, 2, 2).contains(QRectF(drawn)));
}

QTEST_MAIN(TestDisplayLabel)
#include "tst_displaylabel.moc"
