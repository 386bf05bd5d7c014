// SPDX-License-Identifier: MIT
// The command actions: one set, shared by the popup menu and the window,
// so their function keys work whether or not the menu was ever opened. The
// menu itself is built on the first right click.
#include "Unit1.h"

#include "guarded.h"
#include "keysbeforeactivation.h"
#include "latekeyrepeats.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

namespace {

QAction *makeAction(TForm1 *window, const QString &name, const QString &caption, void (TForm1::*handler)(),
                    const QKeySequence &key = {})
{
    auto *action = new QAction(caption, window);
    action->setObjectName(name);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, window, guarded(window, handler));
    window->addAction(action);
    return action;
}

QAction *makeSeparator(QWidget *window, const QString &name)
{
    auto *separator = new QAction(window);
    separator->setObjectName(name);
    separator->setSeparator(true);
    return separator;
}

} // namespace

void TForm1::createActions()
{
    // Before LateKeyRepeats: the filter installed last sees a key first,
    // and a late repeat is no key of its own.
    new KeysBeforeActivation(this);
    N3 = makeAction(this, QStringLiteral("N3"), QStringLiteral("开始"), &TForm1::N3Click, Qt::Key_F1);
    N4 = makeAction(this, QStringLiteral("N4"), QStringLiteral("停止"), &TForm1::N4Click, Qt::Key_F2);
    N5 = makeAction(this, QStringLiteral("N5"), QStringLiteral("倒计时选项设定"), &TForm1::N5Click, Qt::Key_F3);
    N2 = makeSeparator(this, QStringLiteral("N2"));
    N1 = makeAction(this, QStringLiteral("N1"), QStringLiteral("全屏幕"), &TForm1::N1Click, Qt::Key_F4);
    N1->setCheckable(true);
    // A held F4 toggles once: each repeat would ask the window manager
    // again before it has answered.
    N1->setAutoRepeat(false);
    new LateKeyRepeats(N1);
    N6 = makeAction(this, QStringLiteral("N6"), QStringLiteral("关于本程序"), &TForm1::N6Click, Qt::Key_F5);
    N7 = makeSeparator(this, QStringLiteral("N7"));
    N8 = makeAction(this, QStringLiteral("N8"), QStringLiteral("退出程序"), &TForm1::N8Click);
}

void TForm1::createMenu()
{
    pm1 = new QMenu(this);
    pm1->setObjectName(QStringLiteral("pm1"));
    pm1->addActions({N3, N4, N5, N2, N1, N6, N7, N8});
}

void TForm1::contextMenuEvent(QContextMenuEvent *event)
{
    if (!pm1)
        createMenu();
    pm1->popup(event->globalPos());
}
