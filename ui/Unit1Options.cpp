// SPDX-License-Identifier: MIT
// The options panel: hidden until the Options command shows it over the
// display area.
#include "Unit1.h"

#include "design.h"

#include <QRadioButton>

namespace {

QRadioButton *makeRadioButton(QWidget *panel, const QString &name, const QString &caption, const QRect &place)
{
    auto *button = new QRadioButton(caption, panel);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setFont(designFont(QStringLiteral("宋体"), 12));
    setColour(button, QPalette::WindowText, Qt::black);
    return button;
}

} // namespace

void TForm1::createOptionsPanel()
{
    pnl2 = new QWidget(this);
    pnl2->setObjectName(QStringLiteral("pnl2"));
    pnl2->setGeometry(248, 177, 329, 177);
    setBackground(pnl2, Qt::white);
    pnl2->hide();

    rb1 = makeRadioButton(pnl2, QStringLiteral("rb1"), QStringLiteral("始终声音提示"), {132, 82, 102, 17});
    rb2 = makeRadioButton(pnl2, QStringLiteral("rb2"), QStringLiteral("最后10秒声音提示"), {132, 103, 129, 17});
    rb2->setChecked(true);
}
