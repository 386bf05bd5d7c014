// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// The text for a fault report: every UTF-16 unit outside printable ASCII
// as \uXXXX, so that NULs, surrogates and blanks all show.
inline QByteArray printable(const QString &text)
{
    QByteArray shown;
    for (QChar c : text) {
        if (c.unicode() > u' ' && c.unicode() < 0x7f)
            shown += char(c.unicode());
        else
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0')).toLatin1();
    }
    return shown;
}
