// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <stdexcept>

// The program's own failures: a message meant for the user's error box.
// what() holds the message in UTF-8.
class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }

    QString message() const { return QString::fromUtf8(what()); }
};
