// SPDX-License-Identifier: MIT
#include "inputbox.h"

#include "boxkeyboard.h"
#include "boxplacement.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds a modal question on the stack, fills it with a label, a line edit and two buttons, and
// blocks in exec() until it is answered. The helpers parent what they create to the dialog, so its
// destructor frees them when inputBox() returns. The buttons end exec() through accept() and
// reject(), and that result decides whether the typed text is read.
constexpr int maximumTextLength = 255;

// Own buttons rather than standard ones, whose texts follow the translations.
QDialogButtonBox *createButtons(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QLineEdit *createEdit(QDialog *dialog)
{
    auto *edit = new QLineEdit(dialog);
    edit->setObjectName(QStringLiteral("inputBoxEdit"));
    edit->setMaxLength(maximumTextLength);
    return edit;
}

} // namespace

QString inputBox(const QString &title, const QString &prompt, QWidget *parent)
{
    QDialog dialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    dialog.setWindowTitle(title);
    dialog.setWindowModality(Qt::ApplicationModal);
    giveBoxTheKeyboard(&dialog);

    auto *label = new QLabel(prompt, &dialog);
    // Keeps a prompt that holds something like "<b>" from being shown as rich text.
    label->setTextFormat(Qt::PlainText);
    QLineEdit *edit = createEdit(&dialog);
    // Names the field for screen readers.
    label->setBuddy(edit);

    auto *layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(label);
    layout->addWidget(edit);
    // The contents must be complete before centreOnScreen(), which sizes the dialog to them and
    // works out the position from that size.
    layout->addWidget(createButtons(&dialog));

    // A moved window keeps its place, so QDialog does not centre it over
    // the parent.
    centreOnScreen(&dialog, parent ? parent->window()->screen() : QGuiApplication::primaryScreen());
    return dialog.exec() == QDialog::Accepted ? edit->text() : QString();
}
