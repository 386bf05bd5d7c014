// SPDX-License-Identifier: MIT
#include "abouttext.h"

#include <QStringList>

// Assembles the about text from a fixed list of lines, with each empty item giving a blank line
// between paragraphs.
QString aboutText()
{
    const QStringList lines{
        QStringLiteral("感谢您使用本程序！"),
        QString(),
        QStringLiteral("Tambrisk 绿色免费版1.0.11.04"),
        QStringLiteral("可用于教学、演讲倒计时、比赛倒计时、活动倒计时等。       "),
        QStringLiteral("完全免费，欢迎传播！"),
        QString(),
        QStringLiteral("作者：Tambrisk 开发组"),
        QStringLiteral("定制开发：请在项目主页的问题区留言，说明您的需求。"),
        QString(),
        QString(42, u'-'),
        QStringLiteral("本程序按 MIT 许可证发布，可自由使用、复制和传播。"),
        QStringLiteral("本程序不附带任何担保，使用风险由使用者自行承担。"),
        QStringLiteral("问题反馈：请在项目主页提交问题报告。"),
        QStringLiteral("建议与改进：欢迎在项目主页提交修改。"),
    };
    // The separator goes only between items, so the 14 lines get 13 breaks and none trails.
    return lines.join(u'\n');
}
