// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

// ASCII digits, punctuation and symbols: what every face standing in for
// the designed one draws, alone and without shaping.
bool isDigitOrSymbol(QChar character);

struct TextRun
{
    qsizetype start = 0;
    qsizetype length = 0;
    // Digits with the punctuation, symbols and spaces around them.
    bool digits = false;
};

// A text cut into runs of digits and runs of everything else, in logical
// order. Qt shapes digits in the run of the script beside them, so with
// the face that script takes; shaped by themselves they keep the face
// they were asked for, as a clock line's time keeps the designed face
// beside a morning or afternoon text in another script. A combining mark
// stays with the character it marks.
QList<TextRun> digitRuns(const QString &text);
