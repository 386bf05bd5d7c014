// SPDX-License-Identifier: MIT
// The cues of the real window through its real player, on SDL's dummy
// sound driver.
#include "Unit1.h"
#include "displaylabel.h"
#include "applicationtestmain.h"
#include "apperror.h"
#include "appsetup.h"
#include "controlstate.h"
#include "cueplayer.h"
#include "errorbox.h"
#include "formfixture.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

#include <memory>

class TestTickCues : public QObject, private FormFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cuesFollowCountAndMode();
    void badCueIsReportedAndTickCompletes_data();
    void badCueIsReportedAndTickCompletes();
    void repeatingFailureShowsOneBox();
    void stopLeavesSoundingCueAlone();
    void longEndCueIsCutOffByNextCountdown();

private:
    void startCountdown(int seconds);
    QString cuePath(const QString &name) const { return cues->filePath(name); }
};

void TestTickCues::init()
{
    QVERIFY(setUpForm());
}

void TestTickCues::cleanup()
{
    tearDownForm();
}

void TestTickCues::startCountdown(int seconds)
{
    ControlState::setHint(form->lbl1, QString::number(seconds));
    form->Button1->click();
    QVERIFY(form->tmr1->isActive());
}

void TestTickCues::cuesFollowCountAndMode()
{
    form->rb1->setChecked(true);
    startCountdown(11);
    form->tmr1Timer();
    QCOMPARE(form->mp1->fileName(), cuePath("1.wav"));
    form->tmr1Timer();
    QCOMPARE(form->mp1->fileName(), cuePath("2.wav"));

    // The mode is read at every Tick.
    form->rb2->setChecked(true);
    form->tmr1Timer();
    QCOMPARE(form->mp1->fileName(), cuePath("1.wav"));

    while (form->tmr1->isActive())
        form->tmr1Timer();
    QCOMPARE(form->lbl1->text(), "0");
    QCOMPARE(form->mp1->fileName(), cuePath("3.wav"));
    QVERIFY(form->mp1->isOpen());
    QVERIFY(visibleMessageBoxes().isEmpty());
}

void TestTickCues::badCueIsReportedAndTickCompletes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("empty") << "empty";
    QTest::newRow("corrupt") << "corrupt";
    QTest::newRow("directory") << "directory";
#ifndef Q_OS_WIN
    QTest::newRow("fifo") << "fifo";
#endif
}

void TestTickCues::badCueIsReportedAndTickCompletes()
{
    QFETCH(QString, kind);
    const QString path = cuePath("1.wav");
    QFile::remove(path);
    if (kind == "empty") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == "corrupt") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("RIFF\x10\0\0\0WAVEjunkjunkjunk", 24);
    } else if (kind == "directory") {
        QVERIFY(QDir().mkdir(path));
    }
#ifndef Q_OS_WIN
    else if (kind == "fifo") {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
#endif

    CuePlayer probe;
    probe.setFileName(path);
    QString expected;
    try {
        probe.open();
    } catch (const AppError &error) {
        expected = messageWithPeriod(error.message());
    }
    QVERIFY(!expected.isEmpty());

    startCountdown(1);
    form->tmr1Timer();
    // Reported, and the rest of the Tick still ran.
    QCOMPARE(visibleMessageBoxes().size(), 1);
    QCOMPARE(visibleMessageBoxes().first()->text(), expected);
    QCOMPARE(form->lbl1->text(), "1");
    QCOMPARE(form->remainingCount(), 0);

    form->tmr1Timer();
    QCOMPARE(form->lbl1->text(), "0");
    QVERIFY(!form->tmr1->isActive());
    QCOMPARE(form->remainingCount(), -1);
    // The end cue is fine and sounds.
    QCOMPARE(form->mp1->fileName(), cuePath("3.wav"));
    QVERIFY(form->mp1->isOpen());
}

void TestTickCues::repeatingFailureShowsOneBox()
{
    QFile::remove(cuePath("1.wav"));
    form->rb1->setChecked(true);
    startCountdown(30);
    for (int i = 0; i < 5; ++i)
        form->tmr1Timer();
    QCOMPARE(form->lbl1->text(), "26");
    QCOMPARE(visibleMessageBoxes().size(), 1);
}

void TestTickCues::stopLeavesSoundingCueAlone()
{
    startCountdown(0);
    form->tmr1Timer();
    QCOMPARE(form->mp1->fileName(), cuePath("3.wav"));
    QVERIFY(form->mp1->isSounding());

    QTest::keyClick(form.get(), Qt::Key_F2);
    QCOMPARE(form->lbl1->text(), "0000");
    QVERIFY(form->mp1->isOpen());
    QVERIFY(form->mp1->isSounding());
}

void TestTickCues::longEndCueIsCutOffByNextCountdown()
{
    startCountdown(0);
    form->tmr1Timer();
    QVERIFY(form->mp1->isSounding());

    form->rb1->setChecked(true);
    startCountdown(20);
    form->tmr1Timer();
    QCOMPARE(form->mp1->fileName(), cuePath("1.wav"));
    // The 50 ms tick replaced the 5 s end cue, so the sound soon ends.
    QTRY_VERIFY(!form->mp1->isSounding());
}

TAMBRISK_TEST_MAIN(TestTickCues, setUpApplication)
#include "tst_tickcues.moc"
