// SPDX-License-Identifier: MIT
#pragma once

#include "Unit1.h"
#include "applicationtestmain.h"
#include "cuefixture.h"

#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <memory>
#include <optional>

// A shown and active main window whose cues come from a test folder, since
// the program's real folder holds none while the tests run.
class FormFixture
{
protected:
    // Fresh cues for every test, which may spoil them.
    bool setUpForm()
    {
        cues = std::make_unique<CueDirectory>();
        if (!cues->isValid())
            return false;
        form = std::make_unique<TForm1>();
        form->setApplicationDirectory(cues->withSeparator());
        form->show();
        form->activateWindow();
        return QTest::qWaitForWindowActive(form.get());
    }

    // The window as the program starts in another locale, which stays the
    // default until tearDownForm().
    bool setUpFormIn(const QLocale &locale)
    {
        tearDownForm();
        startLocale = QLocale();
        QLocale::setDefault(locale);
        return setUpForm();
    }

    void tearDownForm()
    {
        closeMessageBoxes();
        form.reset();
        cues.reset();
        if (startLocale) {
            QLocale::setDefault(*startLocale);
            startLocale.reset();
        }
    }

    // A countdown of the given seconds, started as the start button does.
    void startCountdown(int seconds)
    {
        form->setChosenDuration(QString::number(seconds));
        form->Button1->click();
        QVERIFY(form->tmr1->isActive());
    }

    // The sound mode chosen as in the options panel, which is built for it
    // as the Options command would.
    void chooseSoundMode(SoundMode mode)
    {
        form->optionsPanel();
        (mode == SoundMode::Always ? form->rb1 : form->rb2)->setChecked(true);
    }

    // The ways a running countdown of one second comes to an end, as
    // rows of a test's data and as what brings each about.
    static void addEndingRows()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("the countdown ends") << "end";
        QTest::newRow("stop") << "stop";
        QTest::newRow("the program ends") << "exit";
    }

    void endCountdown(const QString &ending)
    {
        if (ending == "end")
            form->tmr1Timer();
        else if (ending == "stop")
            QTest::keyClick(form.get(), Qt::Key_F2);
        else
            tearDownForm();
    }

    std::unique_ptr<CueDirectory> cues;
    std::unique_ptr<TForm1> form;
    std::optional<QLocale> startLocale;
};
