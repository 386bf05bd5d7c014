// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <stdexcept>

// The program's own failures: a message meant for the user's error box.
// The message is kept whole; what() has it in UTF-8, cut at a NUL if the
// text holds one.
class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};
