// SPDX-License-Identifier: MIT
// The options panel driven with real keys and clicks.
#include "Unit1.h"
#include "applicationtestmain.h"
#include "appsetup.h"
#include "formfixture.h"
#include "cueplayer.h"
#include "displaylabel.h"
#include "hatchshape.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <memory>

// How an input box is left: Ok presses Return, Cancel presses Escape and Close closes the window.
// It is declared as a metatype so that customDuration's table can have a column of it.
enum class Answer { Ok, Cancel, Close };
Q_DECLARE_METATYPE(Answer)

namespace {

// Answers the input box once it is open: types the text, then leaves it.
// It keeps what it saw, to be checked once the box has returned: a check
// in the timer's lambda would end only the lambda and leave the box open.
// Going out of scope takes back an answer for a box that never opened.
class InputBoxAnswer : public QObject
{
public:
    InputBoxAnswer(const QString &text, Answer answer)
    {
        // The click on OK does not return while the box is open, so the answer has to come from
        // the box's own event loop, where this zero timer fires. Passing this as the context drops
        // the timer if the object is destroyed first.
        QTimer::singleShot(0, this, [this, text, answer] { answerOpenBox(text, answer); });
    }

    bool opened = false;
    QString title;
    QString textBefore;

private:
    void answerOpenBox(const QString &text, Answer answer)
    {
        QWidget *box = QApplication::activeModalWidget();
        auto *edit = box ? box->findChild<QLineEdit *>(QStringLiteral("inputBoxEdit")) : nullptr;
        if (!edit) {
            // Some other box: closed, so that the test fails instead of waiting.
            if (box)
                box->close();
            // opened stays false, which clickOkAnsweringInputBox() reports as a failure.
            return;
        }
        opened = true;
        title = box->windowTitle();
        // Read before the typing below, or it would hold the typed text instead of what the box
        // offered at first.
        textBefore = edit->text();
        QTest::keyClicks(edit, text);
        if (answer == Answer::Close)
            box->close();
        else
            QTest::keyClick(edit, answer == Answer::Ok ? Qt::Key_Return : Qt::Key_Escape);
    }
};

} // namespace

// Drives the form through key and mouse events and then reads its public widgets. init() sets the
// form up anew for each test and data row, so none depends on a selection or countdown left by
// another. Ticks are made by calling tmr1Timer() directly, so a test need not wait for real
// seconds to pass.
class TestOptions : public QObject, private FormFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void panelDesign();
    void panelControlPlaces_data();
    void panelControlPlaces();
    void presetList();
    void listPopupOnlyWhenOpened();
    void tabOrder();
    void optionsCentreWithoutTakingFocus();
    void presetStartsCountdown();
    void okWithNothingSelectedShowsPanelAgain();
    void customDuration_data();
    void customDuration();
    void customNegativeDuringRunKeepsTimer();
    void cancelKeepsEverythingButTheSoundMode();
    void functionKeysWorkFromTheList();

private:
    void openOptions();
    void pick(const QString &item);
    void clickOk();
    void clickOkAnsweringInputBox(const QString &text, Answer answer = Answer::Ok);
};

void TestOptions::init()
{
    QVERIFY(setUpForm());
}

void TestOptions::cleanup()
{
    tearDownForm();
}

// A failed check in this helper, as in pick(), leaves the helper alone: the calling test is marked
// failed but runs on.
void TestOptions::openOptions()
{
    QTest::keyClick(form.get(), Qt::Key_F3);
    QVERIFY(form->pnl2->isVisible());
}

// Chooses an item of the list with the keyboard, as a user without a mouse would.
void TestOptions::pick(const QString &item)
{
    // findText() gives -1 for a missing item, and the loop below would then press nothing and
    // leave the first item chosen.
    const int index = form->cbb1->findText(item);
    QVERIFY(index >= 0);
    form->cbb1->setFocus();
    // Home gives a known start whatever was selected before, even nothing. "倒计时5分钟" has index 4,
    // so Home and four Downs reach it.
    QTest::keyClick(form->cbb1, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(form->cbb1, Qt::Key_Down);
    QCOMPARE(form->cbb1->currentText(), item);
}

void TestOptions::clickOk()
{
    QTest::mouseClick(form->Button2, Qt::LeftButton);
}

void TestOptions::clickOkAnsweringInputBox(const QString &text, Answer answer)
{
    // Must exist before the click, since clickOk() comes back only after the box has closed. What
    // it recorded is checked afterwards.
    InputBoxAnswer answering(text, answer);
    clickOk();
    QVERIFY2(answering.opened, "OK opened no input box");
    QCOMPARE(answering.title, "自定义时间");
    QCOMPARE(answering.textBefore, QString());
}

void TestOptions::panelDesign()
{
    openOptions();
    QCOMPARE(form->pnl2->size(), QSize(329, 177));
    QCOMPARE(form->pnl2->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(form->pnl3->palette().color(QPalette::Window), QColor(0, 128, 255));
    QCOMPARE(form->pnl3->text(), "倒计时选项设定");
    QCOMPARE(form->pnl3->font().pixelSize(), 14);
    QVERIFY(form->pnl3->font().bold());
    QCOMPARE(form->pnl3->focusPolicy(), Qt::NoFocus);
    QCOMPARE(form->shp2->brush().style(), Qt::DiagCrossPattern);
    QCOMPARE(form->shp2->brush().color(), QColor(234, 234, 234));
    QCOMPARE(form->shp2->pen().color(), QColor(Qt::white));
    QCOMPARE(form->lbl4->pos(), QPoint(28, 57));
    QCOMPARE(form->lbl4->text(), "请选择倒计时时间");
    QCOMPARE(form->lbl4->font(), form->font());
    QCOMPARE(form->rb1->text(), "始终声音提示");
    QCOMPARE(form->rb2->text(), "最后10秒声音提示");
    QVERIFY(form->rb2->isChecked());
    QCOMPARE(form->Button2->text(), "确定");
    QCOMPARE(form->Button3->text(), "取消");
    for (QWidget *w : QList<QWidget *>{form->cbb1, form->rb1, form->rb2, form->Button2, form->Button3})
        QCOMPARE(w->font().pixelSize(), 12);
}

void TestOptions::panelControlPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // The title bar and the hatched area fill the panel exactly: 32 + 145 = 177, the height
    // checked in panelDesign().
    QTest::newRow("pnl3") << "pnl3" << QRect(0, 0, 329, 32);
    QTest::newRow("shp2") << "shp2" << QRect(0, 32, 329, 145);
    QTest::newRow("cbb1") << "cbb1" << QRect(132, 52, 145, 20);
    QTest::newRow("rb1") << "rb1" << QRect(132, 82, 102, 17);
    QTest::newRow("rb2") << "rb2" << QRect(132, 103, 129, 17);
    QTest::newRow("Button2") << "Button2" << QRect(132, 128, 75, 25);
    QTest::newRow("Button3") << "Button3" << QRect(216, 128, 75, 25);
}

void TestOptions::panelControlPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    openOptions();
    auto *control = form->pnl2->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
}

void TestOptions::presetList()
{
    openOptions();
    QStringList items;
    for (int i = 0; i < form->cbb1->count(); ++i)
        items << form->cbb1->itemText(i);
    // The order matters beyond looks: presetStartsCountdown() matches its seconds to these items
    // by index, and the custom entry has to stay after the ten presets.
    QCOMPARE(items, (QStringList{"倒计时30秒", "倒计时60秒", "倒计时2分钟", "倒计时3分钟", "倒计时5分钟",
                                 "倒计时10分钟", "倒计时20分钟", "倒计时30分钟", "倒计时45分钟", "倒计时60分钟",
                                 "自定义时间"}));
    // Nothing is preselected, the state that okWithNothingSelectedShowsPanelAgain() starts from.
    QCOMPARE(form->cbb1->currentIndex(), -1);
    QVERIFY(!form->cbb1->isEditable());
}

// The hidden panel's list holds no popup that Qt would not build for a
// list given the same items (Qt 6.8 builds one as items come, 6.4 not
// until it opens); opened, the popup shows the items in the list's own font.
void TestOptions::listPopupOnlyWhenOpened()
{
    form->optionsPanel();
    QComboBox plainList;
    for (int i = 0; i < form->cbb1->count(); ++i)
        plainList.addItem(form->cbb1->itemText(i));
    // Looked up with findChild() because view() would itself build the popup. The casts compare
    // whether a popup exists, not which one it is.
    QCOMPARE(bool(form->cbb1->findChild<QAbstractItemView *>()), bool(plainList.findChild<QAbstractItemView *>()));
    openOptions();
    form->cbb1->showPopup();
    QAbstractItemView *list = form->cbb1->view();
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->font(), form->cbb1->font());
    QCOMPARE(QFontInfo(list->font()).pixelSize(), 12);
    form->cbb1->hidePopup();
}

void TestOptions::tabOrder()
{
    openOptions();
    form->cbb1->setFocus();
    QStringList order{form->focusWidget()->objectName()};
    // Four Tabs over three other stops come round to the list again, which proves that the focus
    // stays within the panel.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
        order << form->focusWidget()->objectName();
    }
    // The radio group is reached at its checked button.
    QCOMPARE(order, (QStringList{"cbb1", "rb2", "Button2", "Button3", "cbb1"}));
    // Tab skips the unchecked rb1, so its place between the list and rb2 is read from the focus
    // chain instead.
    QVERIFY(form->cbb1->nextInFocusChain() == form->rb1);
    QVERIFY(form->rb1->nextInFocusChain() == form->rb2);

    QTest::mouseClick(form->rb1, Qt::LeftButton);
    form->cbb1->setFocus();
    QTest::keyClick(form->cbb1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->rb1);
}

void TestOptions::optionsCentreWithoutTakingFocus()
{
    QWidget *focus = QApplication::focusWidget();
    openOptions();
    // Both halves are integer divisions: 329 / 2 is 164, so an outer width of 1000 would put the
    // panel at 500 - 164 = 336.
    QCOMPARE(form->pnl2->x(), form->outerSize().width() / 2 - 329 / 2);
    QCOMPARE(form->pnl2->y(), 177);
    QCOMPARE(QApplication::focusWidget(), focus);
}

void TestOptions::presetStartsCountdown()
{
    openOptions();
    pick("倒计时5分钟");
    clickOk();
    QCOMPARE(form->chosenDuration(), "300");
    QVERIFY(!form->pnl2->isVisible());
    QVERIFY(form->tmr1->isActive());
    // The first tick shows the full 300, not 299: the count goes down after it is shown.
    form->tmr1Timer();
    QCOMPARE(form->lbl1->text(), "300");
    QCOMPARE(form->lbl2->text(), "0:05:00");

    // Every preset gives its seconds.
    const QList<int> seconds{30, 60, 120, 180, 300, 600, 1200, 1800, 2700, 3600};
    // Ten durations against eleven items: the loop ends before the custom entry, whose input box
    // nobody would answer here. No countdown is stopped between rounds, so this also covers OK
    // replacing a running count.
    for (int i = 0; i < seconds.size(); ++i) {
        openOptions();
        pick(form->cbb1->itemText(i));
        clickOk();
        QCOMPARE(form->chosenDuration(), QString::number(seconds.at(i)));
        // No tick has been made since OK, so the whole duration is still left.
        QCOMPARE(form->remainingCount(), seconds.at(i));
    }
}

void TestOptions::okWithNothingSelectedShowsPanelAgain()
{
    openOptions();
    clickOk();
    QCOMPARE(form->chosenDuration(), "-1");
    QVERIFY(form->pnl2->isVisible());
    QVERIFY(!form->tmr1->isActive());
}

void TestOptions::customDuration_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("duration");   // empty: nothing may change
    QTest::addColumn<bool>("runs");
    QTest::addColumn<QString>("error");

    QTest::newRow("90") << "90" << Answer::Ok << "90" << true << "";
    // Zero is a valid duration: the countdown starts, and its first tick shows 0 and ends it.
    QTest::newRow("0 ticks once") << "0" << Answer::Ok << "0" << true << "";
    // A negative number parses, so there is no error and it is kept as the duration, but no
    // countdown starts and the panel is shown again.
    QTest::newRow("-5 asks again") << "-5" << Answer::Ok << "-5" << false << "";
    QTest::newRow("blank before") << " 90" << Answer::Ok << "90" << true << "";
    // The dollar sign marks hexadecimal: 5 * 16 + 10 = 90.
    QTest::newRow("hex") << "$5A" << Answer::Ok << "90" << true << "";
    // Blanks are accepted before the number but not after it, and the message quotes the text with
    // its blank.
    QTest::newRow("blank after") << "90 " << Answer::Ok << "" << false << "'90 ' is not a valid integer value.";
    QTest::newRow("abc") << "abc" << Answer::Ok << "" << false << "'abc' is not a valid integer value.";
    // Leaving the box without Return gives an empty text, so the typed 90 is lost and the message
    // quotes ''.
    QTest::newRow("cancel") << "90" << Answer::Cancel << "" << false << "'' is not a valid integer value.";
    QTest::newRow("closed") << "90" << Answer::Close << "" << false << "'' is not a valid integer value.";
}

void TestOptions::customDuration()
{
    QFETCH(QString, typed);
    QFETCH(Answer, answer);
    QFETCH(QString, duration);
    QFETCH(bool, runs);
    QFETCH(QString, error);

    openOptions();
    pick("自定义时间");
    clickOkAnsweringInputBox(typed, answer);

    QCOMPARE(form->tmr1->isActive(), runs);
    if (error.isEmpty()) {
        QVERIFY(visibleMessageBoxes().isEmpty());
        QCOMPARE(form->chosenDuration(), duration);
        QCOMPARE(form->pnl2->isVisible(), !runs);
    } else {
        QCOMPARE(visibleMessageBoxes().size(), 1);
        QCOMPARE(visibleMessageBoxes().first()->text(), error);
        // Empty and -1 are the values from before a first choice: the rejected text has reached
        // neither the duration nor the count.
        QCOMPARE(form->chosenDuration(), QString());
        QCOMPARE(form->remainingCount(), -1);
        QVERIFY(form->pnl2->isVisible());
    }
    if (duration == "0") {
        form->tmr1Timer();
        QCOMPARE(form->lbl1->text(), "0");
        QVERIFY(!form->tmr1->isActive());
        QCOMPARE(form->mp1->fileName(), cues->filePath("3.wav"));
    }
}

// An accepted negative duration replaces the count but does not stop a timer that is already
// running, unlike the "-5 asks again" row, where none was.
void TestOptions::customNegativeDuringRunKeepsTimer()
{
    openOptions();
    pick("倒计时30秒");
    clickOk();
    form->tmr1Timer();

    // The panel opens during the run; the count goes on until OK.
    openOptions();
    form->tmr1Timer();
    QCOMPARE(form->lbl1->text(), "29");

    pick("自定义时间");
    clickOkAnsweringInputBox("-5");
    QVERIFY(form->pnl2->isVisible());
    QVERIFY(form->tmr1->isActive());
    form->tmr1Timer();
    form->tmr1Timer();
    // The two ticks show -5 and then -6. The clock label gives the same value without its sign.
    QCOMPARE(form->lbl1->text(), "-6");
    QCOMPARE(form->lbl2->text(), "0:00:06");
}

void TestOptions::cancelKeepsEverythingButTheSoundMode()
{
    openOptions();
    pick("倒计时30秒");
    clickOk();
    form->tmr1Timer();
    // The default rb2 sounds in the last 10 seconds, so the tick at 30 opens no cue. This is the
    // silent state that the tick at 29 is compared with.
    QVERIFY(!form->mp1->isOpen());

    openOptions();
    pick("倒计时2分钟");
    QTest::mouseClick(form->rb1, Qt::LeftButton);
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    QVERIFY(!form->pnl2->isVisible());
    QCOMPARE(form->cbb1->currentText(), "倒计时2分钟");
    // Cancel leaves the new selection visible in the list, yet the running countdown keeps its 30
    // seconds.
    QCOMPARE(form->chosenDuration(), "30");
    QVERIFY(form->rb1->isChecked());

    // From the next Tick every second sounds.
    form->tmr1Timer();
    QCOMPARE(form->lbl1->text(), "29");
    QCOMPARE(form->mp1->fileName(), cues->filePath("1.wav"));
}

void TestOptions::functionKeysWorkFromTheList()
{
    openOptions();
    pick("倒计时60秒");
    QCOMPARE(QApplication::focusWidget(), form->cbb1);
    // F4 belongs to the window, not to the list's popup.
    QTest::keyClick(form->cbb1, Qt::Key_F4);
    // A combo box opens its popup on F4 by itself, so both are checked: the window's action ran
    // and the list stayed closed.
    QVERIFY(form->N1->isChecked());
    QVERIFY(!form->cbb1->view()->isVisible());
    QTest::keyClick(form->cbb1, Qt::Key_F1);
    QVERIFY(form->pnl2->isVisible());
    // The 60 seconds were picked but not confirmed with OK, and F1 neither starts them nor closes
    // the panel.
    QVERIFY(!form->tmr1->isActive());
}

TAMBRISK_TEST_MAIN(TestOptions, setUpApplication)
#include "tst_options.moc"
