// SPDX-License-Identifier: MIT
#include "fontsubstitutes.h"

#include <QFont>
#include <QStringList>

void registerFontSubstitutes()
{
    // The monospaced Noto face keeps half-width Latin text and fixed-width
    // digits, so the help line and the large number keep their designed widths.
    QFont::insertSubstitutions(QStringLiteral("宋体"), {
        QStringLiteral("SimSun"),
        QStringLiteral("Noto Sans Mono CJK SC"),
        QStringLiteral("Noto Serif CJK SC"),
        QStringLiteral("WenQuanYi Zen Hei Mono"),
    });
    QFont::insertSubstitutions(QStringLiteral("黑体"), {
        QStringLiteral("SimHei"),
        QStringLiteral("Noto Sans Mono CJK SC"),
        QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("WenQuanYi Zen Hei Mono"),
    });
}
