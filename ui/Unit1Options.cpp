// SPDX-License-Identifier: MIT
// The options panel: hidden until the Options command shows it over the
// display area, where the duration and the sound mode are chosen. It is
// built on the first Options command.
#include "Unit1.h"

#include "accessiblealert.h"
#include "accessibility.h"
#include "design.h"
#include "displaylabel.h"
#include "guarded.h"
#include "hatchshape.h"
#include "inputbox.h"
#include "integerconversion.h"
#include "presets.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QColor titleBlue(0, 128, 255);
const QColor hatchGrey(234, 234, 234);

template<typename Control>
Control *place(Control *control, const QString &name, const QRect &geometry)
{
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

QRadioButton *makeRadioButton(QWidget *panel, const QString &name, const QString &caption, const QRect &geometry)
{
    auto *button = place(new QRadioButton(caption, panel), name, geometry);
    setColour(button, QPalette::WindowText, Qt::black);
    setColour(button, QPalette::ButtonText, Qt::black);
    return button;
}

// Tab reaches a group of radio buttons at its checked one, as dialogs do;
// the arrow keys move within the group.
void tabToCheckedOnly(QRadioButton *button)
{
    const auto follow = [button](bool checked) { button->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus); };
    follow(button->isChecked());
    QObject::connect(button, &QRadioButton::toggled, button, follow);
}

QPushButton *makeButton(QWidget *panel, const QString &name, const QString &caption, const QRect &geometry)
{
    auto *button = place(new QPushButton(caption, panel), name, geometry);
    // Return clicks a focused button, as Space does; outside a dialog Qt
    // leaves Return to auto-default buttons only.
    button->setAutoDefault(true);
    return button;
}

} // namespace

QWidget *TForm1::optionsPanel()
{
    if (!pnl2)
        createOptionsPanel();
    return pnl2;
}

void TForm1::createOptionsPanel()
{
    pnl2 = place(new QWidget(this), QStringLiteral("pnl2"), {248, 177, 329, 177});
    setBackground(pnl2, Qt::white);
    // The list, the radio buttons and the buttons take their font from the
    // panel as they are made: a font given to the list afterwards would
    // build its popup at once, while the panel is still hidden.
    pnl2->setFont(designFont(QStringLiteral("宋体"), 12));
    pnl2->hide();

    pnl3 = place(new QLabel(QStringLiteral("倒计时选项设定"), pnl2), QStringLiteral("pnl3"), {0, 0, 329, 32});
    pnl3->setAlignment(Qt::AlignCenter);
    pnl3->setFont(designFont(QStringLiteral("宋体"), 14, true));
    setBackground(pnl3, titleBlue);

    shp2 = place(new HatchShape(QBrush(hatchGrey, Qt::DiagCrossPattern), QPen(Qt::white), pnl2),
                 QStringLiteral("shp2"), {0, 32, 329, 145});
    Accessibility::setDecorative(shp2);

    lbl4 = place(new QLabel(QStringLiteral("请选择倒计时时间"), pnl2), QStringLiteral("lbl4"), {});
    lbl4->setFont(font());
    setBackground(lbl4, Qt::white);
    setColour(lbl4, QPalette::WindowText, Qt::black);
    lbl4->setGeometry(QRect(QPoint(28, 57), lbl4->sizeHint()));

    cbb1 = place(new QComboBox(pnl2), QStringLiteral("cbb1"), {132, 52, 145, 20});
    for (const Preset &preset : presets)
        cbb1->addItem(preset.text);
    cbb1->addItem(customPreset);
    cbb1->setCurrentIndex(-1);
    // Links the prompt to the list for screen readers; with no "&" in its
    // text it adds no shortcut.
    lbl4->setBuddy(cbb1);

    rb1 = makeRadioButton(pnl2, QStringLiteral("rb1"), QStringLiteral("始终声音提示"), {132, 82, 102, 17});
    rb2 = makeRadioButton(pnl2, QStringLiteral("rb2"), QStringLiteral("最后10秒声音提示"), {132, 103, 129, 17});
    rb2->setChecked(true);
    tabToCheckedOnly(rb1);
    tabToCheckedOnly(rb2);
    Button2 = makeButton(pnl2, QStringLiteral("Button2"), QStringLiteral("确定"), {132, 128, 75, 25});
    connect(Button2, &QPushButton::clicked, this, guarded(this, &TForm1::Button2Click));
    Button3 = makeButton(pnl2, QStringLiteral("Button3"), QStringLiteral("取消"), {216, 128, 75, 25});
    connect(Button3, &QPushButton::clicked, this, guarded(this, &TForm1::Button3Click));

    setTabOrder(cbb1, rb1);
    setTabOrder(rb1, rb2);
    setTabOrder(rb2, Button2);
    setTabOrder(Button2, Button3);

    optionsAlert = new AccessibleAlert(this);
    optionsAlert->setObjectName(QStringLiteral("optionsAlert"));
}

void TForm1::N5Click()
{
    optionsPanel();
    placeOptionsPanel();
    pnl2->show();
    // The focus stays where it was, so a screen reader hears of the panel
    // only when told.
    optionsAlert->announce(pnl3->text());
}

void TForm1::placeOptionsPanel()
{
    // Centred on the outer width, border included; the top stays.
    pnl2->move(outerSize().width() / 2 - pnl2->width() / 2, 177);
}

void TForm1::Button2Click()
{
    const QString choice = cbb1->currentText();
    if (const std::optional<int> seconds = presetSeconds(choice))
        setRemainingCount(*seconds);
    if (choice == customPreset)
        setRemainingCount(textToInteger(inputBox(customPreset, QStringLiteral("倒计时多少秒？"), this)));

    setChosenDuration(QString::number(remainingCount()));
    hideOptionsPanel();
    Button1->click();
}

void TForm1::Button3Click()
{
    hideOptionsPanel();
}

void TForm1::hideOptionsPanel()
{
    pnl2->hide();
    optionsAlert->withdraw();
    // No shown control is left to take the focus, so Qt would leave it on
    // the hidden button; the window takes the keyboard back instead.
    if (pnl2->isAncestorOf(focusWidget()))
        setFocus(Qt::OtherFocusReason);
}
