// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

#include <optional>

// The durations the options list offers, matched by their text.
struct Preset
{
    QString text;
    int seconds;
};

inline const QList<Preset> presets{
    {QStringLiteral("倒计时30秒"), 30},     {QStringLiteral("倒计时60秒"), 60},
    {QStringLiteral("倒计时2分钟"), 120},   {QStringLiteral("倒计时3分钟"), 180},
    {QStringLiteral("倒计时5分钟"), 300},   {QStringLiteral("倒计时10分钟"), 600},
    {QStringLiteral("倒计时20分钟"), 1200}, {QStringLiteral("倒计时30分钟"), 1800},
    {QStringLiteral("倒计时45分钟"), 2700}, {QStringLiteral("倒计时60分钟"), 3600},
};

// The last item: asks for the seconds in an input box.
inline const QString customPreset = QStringLiteral("自定义时间");

inline std::optional<int> presetSeconds(const QString &text)
{
    for (const Preset &preset : presets) {
        if (preset.text == text)
            return preset.seconds;
    }
    return std::nullopt;
}
