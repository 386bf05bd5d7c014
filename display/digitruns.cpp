// SPDX-License-Identifier: MIT
#include "digitruns.h"

#include <algorithm>

namespace {

bool mayJoinDigits(QChar character)
{
    return isDigitOrSymbol(character) || character == u' ';
}

void append(QList<TextRun> &runs, qsizetype start, qsizetype end, bool digits)
{
    if (end == start)
        return;
    // Joins neighbours of the same kind: "a, b" is cut in three, but its ", " holds no digit, so
    // one run of length 4 results.
    if (!runs.isEmpty() && runs.last().digits == digits)
        runs.last().length += end - start;
    else
        runs.append({start, end - start, digits});
}

} // namespace

bool isDigitOrSymbol(QChar character)
{
    return character.unicode() < 0x80 && (character.isDigit() || character.isPunct() || character.isSymbol());
}

// For "at 10:30" the runs are "at" (start 0, length 2) and " 10:30" (start 2, length 6, digits).
QList<TextRun> digitRuns(const QString &text)
{
    QList<TextRun> runs;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && mayJoinDigits(text[end]))
            ++end;
        // Leaves the marked character to the next pass; if it was the only one, end falls back to
        // start and the branch for other text takes it.
        if (end > start && end < text.size() && text[end].isMark())
            --end;
        if (end > start) {
            const bool digits = std::any_of(text.cbegin() + start, text.cbegin() + end,
                                            [](QChar character) { return character.isDigit(); });
            append(runs, start, end, digits);
        } else {
            // Anything else up to where digits may start again, with the
            // character before a combining mark.
            end = start + 1;
            while (end < text.size() && (!mayJoinDigits(text[end]) || (end + 1 < text.size() && text[end + 1].isMark())))
                ++end;
            append(runs, start, end, false);
        }
        // Both branches leave end past start, so the loop always advances.
        start = end;
    }
    return runs;
}
